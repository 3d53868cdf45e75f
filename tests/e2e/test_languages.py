"""The real game in German and in Russian, as a player chooses them: LANGUAGE
over a locale that names no language (LANG=C.UTF-8), where gettext alone would
honour LANGUAGE only with a locale of that language installed, and this
machine need not have one. The race's coin line and the pause menu's title and
chosen line read in that language, by OCR with tesseract's model of it
(tesseract-ocr-deu, tesseract-ocr-rus). One short start each: the count, a
pause, Escape; nothing said on standard error.

The player's folders point into a temporary one, so the game keeps nothing in
the files of whoever runs the test."""
import os
import shutil
import sys
import tempfile

from rainlap_e2e import (EFFECT, Game, WaitFailed, coins_in, fail, key, private_display, quit_with_escape,
                         read_text, reads_as, screenshot, wait_for)

PINK, YELLOW = "rgb(255,115,217)", "rgb(255,230,25)"
# The title cropped close, as tests/e2e/test_pause_menu.py does. The menu's
# lines whole, between the title and the keys: only the chosen one is yellow,
# wherever it stands in the list.
TITLE_LINE = "360x80+220+90"
MENU_LINES = "800x270+0+190"
# (LANGUAGE, tesseract's model, the menu's title, its Resume line)
LANGUAGES = [("de", "deu", "Pause", "Weiter"), ("ru", "rus", "Пауза", "Продолжить")]


def play(build_dir, folder, code, model, title, resume):
    game = Game(build_dir, {"LANGUAGE": code, "LANG": "C.UTF-8"})
    shots = []

    def shot(label):
        shots.append(screenshot(game.window, os.path.join(folder, "%s-%02d-%s.png" % (code, len(shots), label))))
        return shots[-1]

    try:
        if not game.start_up():
            fail("%s: %s" % (code, "; ".join(game.problems)))
        wait_for(lambda: isinstance(coins_in(shot("race"), model), int), EFFECT, "the %s coin count" % code, 0.2,
                 game)
        key("p")
        # The frozen picture repeats a misreading, so the title is read with its fill taken loosely and closely.
        paused = wait_for(lambda: (lambda s: s if any(reads_as(read_text(s, TITLE_LINE, PINK, fuzz, model), title)
                                                      for fuzz in ("15%", "6%")) else None)(shot("paused")),
                          EFFECT, "the title %r" % title, 0.2, game)
        chosen = [read_text(paused, MENU_LINES, YELLOW, fuzz, model) for fuzz in ("15%", "6%")]
        if not any(resume.lower() in line.lower() for line in chosen):
            fail("%s: the chosen line reads %r, expected %r" % (code, chosen, resume))
        if not isinstance(coins_in(paused, model), int):
            fail("%s: the count reads %r over the menu" % (code, coins_in(paused, model)))
        quit_with_escape(game)
        err = game.output()[1]
        if err.strip():
            fail("%s: the game said on standard error:\n%s" % (code, err))
        print("%s: the count, %r and %r read in its language" % (code, title, resume))
    finally:
        game.kill()


def main(build_dir):
    folder = tempfile.mkdtemp(prefix="rainlap-languages-")
    ok = False
    try:
        for case in LANGUAGES:
            play(build_dir, folder, *case)
        ok = True
        print("1 passed, 0 failed")
    except WaitFailed as e:
        fail(str(e))
    finally:
        if not ok:
            kept = os.path.join(build_dir, "test-output", "e2e-languages")
            shutil.rmtree(kept, ignore_errors=True)
            shutil.copytree(folder, kept)
            print("screenshots kept in", kept)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
