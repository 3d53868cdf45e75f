"""Every model, its materials and its textures missing, empty, cut in half or
holding the wrong data: the importer's complaint or the texture's name in a
dialog, and the scene drawn without what failed."""
import re
import sys

import broken_content
from broken_content import Case, shown

MODELS = ["resources/models/Car/RetroCar.fbx", "resources/models/FinishLine/Finish_Line.obj",
          "resources/models/StreetLight/StreetLightV2.obj", "resources/models/coin/Coin.fbx",
          "resources/models/coin/CoinFar.fbx"]
MATERIALS = ["resources/models/FinishLine/Finish_Line.mtl", "resources/models/StreetLight/StreetLightV2.mtl"]
TEXTURES = ["resources/models/Car/RetroCarPaint.png", "resources/models/Car/RetroCarGlass.png",
            "resources/models/Car/RetroCarTyre.png", "resources/models/FinishLine/FinishLine.png",
            "resources/models/coin/Coin.png"]
MODEL_ERROR = "Error loading mesh model: .+"


def unable_to_open(path):
    # The importer names the file as it was opened.
    return 'Error loading mesh model: Unable to open file "%s"\\.' % re.escape(path)


# The coin's two materials (gold and emblem) and the far coin's gold share one
# picture; every other picture has one material.
MATERIALS_SHARING = {"resources/models/coin/Coin.png": 3}


def texture_error(path):
    # The picture loader's message, then the model's; once for every material that uses the picture.
    pair = "Error: Cannot load image %s\nError loading mesh texture: %s" % (shown(path), shown(path))
    return "\n".join([pair] * MATERIALS_SHARING.get(path, 1))


# Cut in half: the FBX files end inside a bracket and the street light's
# material library in the middle of a number; the finish line's OBJ ends in a
# normal short of its last number, the street light's OBJ and the finish line's
# library cleanly between two lines, and all three still load, only smaller.
CUT_MID_NUMBER = 'Error loading mesh model: Cannot parse string "" as a real number: .+'
CUT = {
    "resources/models/Car/RetroCar.fbx": MODEL_ERROR,
    "resources/models/coin/Coin.fbx": MODEL_ERROR,
    "resources/models/coin/CoinFar.fbx": MODEL_ERROR,
    "resources/models/FinishLine/Finish_Line.obj": "",
    "resources/models/StreetLight/StreetLightV2.obj": "",
    "resources/models/FinishLine/Finish_Line.mtl": "",
    "resources/models/StreetLight/StreetLightV2.mtl": CUT_MID_NUMBER,
}

CASES = []
for path in MODELS:
    text_kind = "text" if path.endswith(".fbx") else "png"
    CASES += [
        (path, "missing", unable_to_open(path)),
        (path, "empty", MODEL_ERROR),
        (path, "truncated", CUT[path]),
        (path, text_kind, MODEL_ERROR),
    ]
for path in MATERIALS:
    CASES += [
        # Without its material library an OBJ still loads, with plain materials.
        (path, "missing", ""),
        (path, "empty", ""),
        (path, "truncated", CUT[path]),
        (path, "png", MODEL_ERROR),
    ]
for path in TEXTURES:
    CASES += [(path, kind, texture_error(path)) for kind in ("missing", "empty", "truncated", "text")]

if __name__ == "__main__":
    broken_content.main(sys.argv[1], [Case(*case) for case in CASES])
