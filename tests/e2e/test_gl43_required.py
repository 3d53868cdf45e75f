"""With Mesa capped below OpenGL 4.3 the game says so in one dialog and on
standard error, draws no frame, and ends with code 1 once the dialog is
answered."""
import sys

from rainlap_e2e import Game, fail, private_display

CAPTION = "OpenGL 4.3 Not Supported"


def main(build_dir):
    game = Game(build_dir, {"MESA_GL_VERSION_OVERRIDE": "3.3"})
    try:
        code = game.answer_dialogs_until_exit()
        _, err = game.output()
        expected = (CAPTION + ": OpenGL 4.3 is not supported! Please download latest GPU "
                    "drivers and check your graphics card capability!")
        if game.dialogs != [CAPTION]:
            fail("dialogs %r, expected one %r" % (game.dialogs, CAPTION))
        if expected not in err:
            fail("standard error lacks the not-supported line: %r" % err)
        if game.frame_count():
            fail("%d frames drawn without OpenGL 4.3" % game.frame_count())
        if code != 1:
            fail("exit code %s, expected 1" % code)
    finally:
        game.kill()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
