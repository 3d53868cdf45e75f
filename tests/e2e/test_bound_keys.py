"""The player's keys from settings.toml reach the real game: with the pause
bound to Q, Q pauses and resumes through the real keyboard path and P no
longer does; the game leaves the file as the player wrote it.

The player's folders point into a temporary one, so the game keeps nothing in
the files of whoever runs the test."""
import os
import sys

from laps import Run, in_a_home
from rainlap_e2e import EFFECT, coins_in, fail, home_env, key, quit_with_escape, wait_for
from test_pause_menu import shows_paused

SETTINGS = "[keys]\npause = [\"Q\"]\n"


def drive(runs, shots_dir, home):
    settings = os.path.join(home, "config", "rainlap", "settings.toml")
    os.makedirs(os.path.dirname(settings))
    with open(settings, "w") as f:
        f.write(SETTINGS)
    run = Run(sys.argv[1], shots_dir, home_env(home))
    runs.append(run)
    wait_for(lambda: isinstance(coins_in(run.shot("start")), int), EFFECT, "the coin count", 0.2, run.game)
    # P first: had it paused, the frames drawn after it would show the menu.
    key("p")
    run.game.wait_frames(3)
    if shows_paused(run.shot("after-p")):
        fail("P paused the game with the pause bound to Q")
    key("q")
    wait_for(lambda: shows_paused(run.shot("pausing")), EFFECT, "'Paused' after Q", 0.2, run.game)
    key("q")
    wait_for(lambda: not shows_paused(run.shot("resumed")), EFFECT, "the menu to go after Q", 0.2, run.game)
    quit_with_escape(run.game)
    with open(settings) as f:
        if f.read() != SETTINGS:
            fail("the game rewrote the settings the player wrote")


if __name__ == "__main__":
    in_a_home(sys.argv[1], "keys", drive)
