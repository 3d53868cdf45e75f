"""The pause menu's Controls page on the real game, through the real
keyboard path: the pause bound to Q there is in force at once (Q leaves the
page, resumes and pauses again, P no longer pauses), Escape while the page
waits for a key cancels the wait instead of quitting, and the binding is kept
in settings.toml, so the next start pauses on Q too.

The player's folders point into a temporary one, so the game keeps nothing in
the files of whoever runs the test."""
import os
import re
import sys

from laps import Run, in_a_home
from rainlap_e2e import EFFECT, coins_in, fail, home_env, key, quit_with_escape, read_text, reads_as, wait_for
from test_pause_menu import PINK, shows_paused

# The page's title, smaller and higher than the menu's, cropped as close.
CONTROLS_TITLE = "360x66+240+80"
# Down from the first line, Steer left, to the Pause line.
DOWN_TO_PAUSE = 8


def shows_controls(path):
    return any(reads_as(read_text(path, CONTROLS_TITLE, PINK, fuzz), "Controls") for fuzz in ("15%", "6%"))


def pause_bound(settings):
    if not os.path.exists(settings):
        return False
    with open(settings) as f:
        return re.search(r'^pause = \["Q"\]$', f.read(), re.MULTILINE) is not None


def tap(run, name, frames=2):
    key(name)
    run.game.wait_frames(frames)


def drive(runs, shots_dir, home):
    settings = os.path.join(home, "config", "rainlap", "settings.toml")
    run = Run(sys.argv[1], shots_dir, home_env(home))
    runs.append(run)
    wait_for(lambda: isinstance(coins_in(run.shot("start")), int), EFFECT, "the coin count", 0.2, run.game)
    key("p")
    wait_for(lambda: shows_paused(run.shot("paused")), EFFECT, "'Paused' after P", 0.2, run.game)
    tap(run, "Up")
    key("Return")
    wait_for(lambda: shows_controls(run.shot("page")), EFFECT, "the Controls page", 0.2, run.game)
    for _ in range(DOWN_TO_PAUSE):
        tap(run, "Down")
    tap(run, "Return")
    tap(run, "q", 3)
    wait_for(lambda: pause_bound(settings), EFFECT, "pause = [\"Q\"] in settings.toml", 0.2, run.game)

    # Waiting again on the same line: Escape cancels, and the game goes on.
    tap(run, "Return")
    tap(run, "Escape", 3)
    if run.game.proc.poll() is not None:
        fail("Escape while the page waited for a key ended the game")
    if not shows_controls(run.shot("cancelled")):
        fail("the page is gone after Escape cancelled the wait")

    # Q is the pause key now: back to the menu, out of it, and in again.
    key("q")
    wait_for(lambda: shows_paused(run.shot("menu-again")), EFFECT, "the menu after Q on the page", 0.2, run.game)
    key("q")
    wait_for(lambda: not shows_paused(run.shot("resumed")), EFFECT, "the race after Q", 0.2, run.game)
    tap(run, "p", 3)
    if shows_paused(run.shot("after-p")):
        fail("P still pauses with the pause bound to Q")
    key("q")
    wait_for(lambda: shows_paused(run.shot("paused-by-q")), EFFECT, "'Paused' after Q", 0.2, run.game)
    quit_with_escape(run.game)

    run = Run(sys.argv[1], shots_dir, home_env(home), run.count)
    runs.append(run)
    wait_for(lambda: isinstance(coins_in(run.shot("second-start")), int), EFFECT, "the coin count", 0.2, run.game)
    key("q")
    wait_for(lambda: shows_paused(run.shot("second-paused")), EFFECT, "'Paused' after Q at the next start", 0.2,
             run.game)
    quit_with_escape(run.game)
    if not pause_bound(settings):
        fail("the binding was not kept")


if __name__ == "__main__":
    in_a_home(sys.argv[1], "controls-page", drive)
