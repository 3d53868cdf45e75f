"""The real game starts its window, plays the effect on 1 and on F1 (captured
through SDL's disk audio driver), and ends with code 0 on Escape."""
import os
import shutil
import sys
import tempfile
import time

from rainlap_e2e import Game, fail, key, private_display, wait_window


def nonzero_bytes(path, start, end=None):
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read() if end is None else f.read(end - start)
    return sum(1 for b in data if b not in (0,))


def main(build_dir):
    audio_file = os.path.join(tempfile.mkdtemp(), "mixed.raw")
    game = Game(build_dir, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio_file,
                            "SDL_DISKAUDIODELAY": "5"})
    try:
        wait_window("OpenGL Template", game=game)
        time.sleep(1.5)
        before = os.path.getsize(audio_file) if os.path.exists(audio_file) else 0
        if before and nonzero_bytes(audio_file, 0) != 0:
            fail("audio output was not silent before the key press")
        key("1")
        time.sleep(1.5)
        if not os.path.exists(audio_file) or nonzero_bytes(audio_file, before) == 0:
            fail("no effect samples in the mixed output after pressing 1")
        time.sleep(1.5)  # the effect is well under a second long
        quiet = os.path.getsize(audio_file)
        time.sleep(0.5)
        before = os.path.getsize(audio_file)
        if nonzero_bytes(audio_file, quiet, before) != 0:
            fail("the effect of 1 did not end")
        key("F1")
        time.sleep(1.5)
        if nonzero_bytes(audio_file, before) == 0:
            fail("no effect samples in the mixed output after pressing F1")
        key("Escape")
        code = game.wait_exit(30)
        if code != 0:
            fail("exit code %s after Escape, expected 0" % code)
    finally:
        game.kill()
        shutil.rmtree(os.path.dirname(audio_file), ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
