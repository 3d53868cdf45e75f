"""Every picture of the scene missing, empty, cut in half or holding the wrong
data: the game names the picture it cannot read and draws on without it."""
import sys

import broken_content
from broken_content import Case, shown

SKY = ["resources/skyboxes/duskmoor1/flipped/duskmoor1_%s.jpg" % face
       for face in ("rt", "lf", "up", "dn", "bk", "ft")]
JPEGS = ["resources/textures/Terrain/grassfloor01.jpg", "resources/textures/Terrain/dirtpile01.jpg"]
PNGS = ["resources/textures/Terrain/map.png", "resources/textures/road.png", "resources/textures/floaty.png",
        "resources/textures/rainDriplet.png"]


def cannot_load(path):
    return "Error: Cannot load image " + shown(path)


CASES = []
for path in SKY + JPEGS:
    CASES += [
        (path, "missing", cannot_load(path)),
        (path, "empty", cannot_load(path)),
        # The decoder fills in what is missing from a cut JPEG: a picture, no message.
        (path, "truncated", ""),
        # A PNG under a .jpg name is read by its content; a sky face of another
        # size or depth than the other faces cannot join the cube map.
        (path, "png", "Error: Cube map face differs in size or depth from the others " + shown(path)
         if path in SKY else ""),
    ]
for path in PNGS:
    CASES += [(path, kind, cannot_load(path)) for kind in ("missing", "empty", "truncated", "text")]

if __name__ == "__main__":
    broken_content.main(sys.argv[1], [Case(*case) for case in CASES])
