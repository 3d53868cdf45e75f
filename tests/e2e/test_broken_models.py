"""Every model, its materials and its textures missing, empty, cut in half or
holding the wrong data: the importer's complaint or the texture's name in a
dialog, and the scene drawn without what failed."""
import re
import sys

import broken_content
from broken_content import Case, shown

MODELS = ["resources/models/Car/RetroCar.fbx", "resources/models/FinishLine/Finish_Line.obj",
          "resources/models/StreetLight/StreetLightV2.obj", "resources/models/coin/Coin.fbx"]
MATERIALS = ["resources/models/FinishLine/Finish_Line.mtl", "resources/models/StreetLight/StreetLightV2.mtl"]
TEXTURES = ["resources/models/Car/RetroCarPaint.png", "resources/models/Car/RetroCarGlass.png",
            "resources/models/Car/RetroCarTyre.png", "resources/models/FinishLine/FinishLine.png",
            "resources/models/coin/Coin.png"]
MODEL_ERROR = "Error loading mesh model: .+"


def unable_to_open(path):
    # The importer names the file as it was opened.
    return 'Error loading mesh model: Unable to open file "%s"\\.' % re.escape(path)


def texture_error(path):
    # The picture loader's message, then the model's; once for every material that uses the picture.
    pair = "Error: Cannot load image %s\nError loading mesh texture: %s" % (shown(path), shown(path))
    return "%s(\n%s)*" % (pair, pair)


CASES = []
for path in MODELS:
    text_kind = "text" if path.endswith(".fbx") else "png"
    CASES += [
        (path, "missing", unable_to_open(path)),
        (path, "empty", MODEL_ERROR),
        # An OBJ cut between two lines is still a model, only a smaller one.
        (path, "truncated", MODEL_ERROR if path.endswith(".fbx") else "(%s)?" % MODEL_ERROR),
        (path, text_kind, MODEL_ERROR),
    ]
for path in MATERIALS:
    CASES += [
        # Without its material library an OBJ still loads, with plain materials.
        (path, "missing", ""),
        (path, "empty", ""),
        (path, "truncated", "(%s)?" % MODEL_ERROR),
        (path, "png", MODEL_ERROR),
    ]
for path in TEXTURES:
    CASES += [(path, kind, texture_error(path)) for kind in ("missing", "empty", "truncated", "text")]

if __name__ == "__main__":
    broken_content.main(sys.argv[1], [Case(*case) for case in CASES])
