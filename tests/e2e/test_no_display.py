"""Where no window can be opened the game says why before its old message:
with no display at all, the line names SDL's reason and the variables to
check; on a display without OpenGL (an X server without GLX), the line says
the display offers no OpenGL. Either way the old GLEW message stays, no frame
is drawn and the exit code is 1."""
import os
import subprocess
import sys

from rainlap_e2e import START_UP, Game, fail, private_display

OLD_MESSAGE = "Couldn't initialize GLEW!"


def no_display(build_dir):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["SDL_AUDIODRIVER"] = "dummy"
    env.pop("SDL_VIDEODRIVER", None)
    done = subprocess.run(["./rainlap"], cwd=build_dir, env=env, capture_output=True, text=True,
                          timeout=START_UP)
    lines = done.stderr.splitlines()
    cause = [i for i, line in enumerate(lines) if line.startswith("No window system could be reached (SDL: ")]
    old = [i for i, line in enumerate(lines) if OLD_MESSAGE in line]
    if len(cause) != 1 or "DISPLAY" not in lines[cause[0]] or "WAYLAND_DISPLAY" not in lines[cause[0]]:
        fail("no display: expected one line naming the cause and DISPLAY / WAYLAND_DISPLAY, got %r" % done.stderr)
    if not old or old[0] < cause[0]:
        fail("no display: the old message should follow the cause: %r" % done.stderr)
    if done.returncode != 1:
        fail("no display: exit code %s, expected 1" % done.returncode)


def no_opengl(build_dir):
    with private_display(options=["-extension", "GLX"]):
        game = Game(build_dir)
        try:
            code = game.answer_dialogs_until_exit()
            _, err = game.output()
            frames = game.frame_count()
        finally:
            game.kill()
    lines = err.splitlines()
    cause = [i for i, line in enumerate(lines) if line.startswith("The display offers no OpenGL (SDL: ")]
    old = [i for i, line in enumerate(lines) if OLD_MESSAGE in line]
    if len(cause) != 1 or "GLX" not in lines[cause[0]]:
        fail("no GLX: expected one line saying the display offers no OpenGL, got %r" % err)
    if not old or old[0] < cause[0]:
        fail("no GLX: the old message should follow the cause: %r" % err)
    if frames:
        fail("no GLX: %d frames drawn" % frames)
    if code != 1:
        fail("no GLX: exit code %s, expected 1" % code)


def main(build_dir):
    no_display(build_dir)
    no_opengl(build_dir)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
