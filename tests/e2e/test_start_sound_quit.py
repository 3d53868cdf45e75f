"""The real game starts its window, plays the effect on 1 and on F1 (captured
through SDL's disk audio driver), the effect ends, and Escape ends the game
with code 0."""
import os
import shutil
import sys
import tempfile
import wave

from rainlap_e2e import Game, MixedAudio, fail, key, private_display, quit_with_escape


def main(build_dir):
    with wave.open(os.path.join(build_dir, "resources", "Audio", "Boing.wav")) as w:
        seconds = w.getnframes() / w.getframerate()
    audio = MixedAudio(tempfile.mkdtemp())
    game = Game(build_dir, audio.env())
    try:
        if not game.start_up():
            fail("; ".join(game.problems))
        if game.dialogs:
            fail("dialogs with all content in place: %r" % game.dialogs)
        start, end = audio.after_key(game, "1", seconds)
        if audio.loud_bytes(0, start):
            fail("audio output was not silent before the key press")
        if not audio.loud_bytes(start, end):
            fail("no effect samples in the mixed output after pressing 1")
        # The span after the key holds all of the effect: what follows is silence.
        audio.wait_until(end + MixedAudio.BYTES_PER_SECOND // 2, game)
        if audio.loud_bytes(end, end + MixedAudio.BYTES_PER_SECOND // 2):
            fail("the effect of 1 did not end")
        start, end = audio.after_key(game, "F1", seconds)
        if not audio.loud_bytes(start, end):
            fail("no effect samples in the mixed output after pressing F1")
        quit_with_escape(game)
    finally:
        game.kill()
        shutil.rmtree(os.path.dirname(audio.path), ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
