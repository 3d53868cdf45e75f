"""With Mesa capped below OpenGL 4.3 the game says so and ends with code 1."""
import sys
import time

from rainlap_e2e import Game, fail, key, private_display, wait_window


def main(build_dir):
    game = Game(build_dir, {"MESA_GL_VERSION_OVERRIDE": "3.3"})
    try:
        dialog = wait_window("OpenGL 4.3 Not Supported", game=game)
        time.sleep(0.5)
        key("Return", dialog)
        code = game.wait_exit(30)
        _, err = game.output()
        expected = ("OpenGL 4.3 Not Supported: OpenGL 4.3 is not supported! Please download latest GPU "
                    "drivers and check your graphics card capability!")
        if expected not in err:
            fail("standard error lacks the not-supported line: %r" % err)
        if code != 1:
            fail("exit code %s, expected 1" % code)
    finally:
        game.kill()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
