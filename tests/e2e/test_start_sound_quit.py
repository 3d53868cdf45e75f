"""The real game starts its window, plays the effect on 1 (captured through
SDL's disk audio driver), and ends with code 0 on Escape."""
import os
import sys
import tempfile
import time

from rainlap_e2e import Game, fail, key, wait_window


def nonzero_bytes(path, start):
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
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
        key("Escape")
        code = game.wait_exit(30)
        if code != 0:
            fail("exit code %s after Escape, expected 0" % code)
    finally:
        game.kill()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
