"""Every shader file missing, empty, cut in half or holding a picture's bytes:
the game says which file failed and how, and runs on without that stage."""
import re
import sys

import broken_content
from broken_content import Case, shown

# In the order the game loads them: program by program, vertex stage first.
SHADERS = [name + ext for name in ("mainShader", "textShader", "tilePathShader", "particleShader",
                                   "textOutlineShader", "terrainShader", "basicLightShader",
                                   "textImageShader", "ghostShader")
           for ext in (".vert", ".frag")]
LIBRARY = "lighting.glsl"
# The halves of these files still compile: each cut falls between whole
# declarations, and the program then lacks the stage's main.
HALF_COMPILES = ("particleShader.frag", "basicLightShader.vert")


def path(name):
    return "resources/shaders/" + name


def stage(name):
    return "vertex" if name.endswith(".vert") else "fragment"


def link_error(name):
    return (r"Error: Error! Shader program wasn't linked! The linker returned: error: %s shader lacks `main'"
            % stage(name))


def compile_error(name):
    return (r"Error: Error in %s shader! %s Shader file not compiled\.  The compiler returned:.*"
            % (stage(name), shown(path(name))))


def cases(content):
    table = []
    for name in SHADERS:
        table += [
            (path(name), "missing", "Error: Cannot load shader " + shown(path(name))),
            (path(name), "empty", compile_error(name)),
            (path(name), "truncated", link_error(name) if name in HALF_COMPILES else compile_error(name)),
            (path(name), "png", compile_error(name)),
        ]
    # The library only reaches the shaders that include it; without its
    # functions (or, cut, with an #if left open) each of them fails to compile,
    # and says so under its own name.
    includers = [name for name in SHADERS
                 if re.search(rb'^\s*#include\s+"%s"' % LIBRARY.encode(), content.read(path(name)), re.M)]
    for kind in ("missing", "empty", "truncated", "png"):
        table.append((path(LIBRARY), kind, "\n".join(compile_error(n) for n in includers)))
    return [Case(*case) for case in table]


if __name__ == "__main__":
    broken_content.main(sys.argv[1], cases)
