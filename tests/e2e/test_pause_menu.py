"""P pauses the real game: the picture freezes with the menu over it, no coin
is collected however long the pause lasts, and P again lets the race go on.
Escape still quits from the menu.

How long the pause lasts is counted in the game's own frames (Mesa's log of
their durations), never on the wall clock: it lasts until the frames drawn
during it add up to more game time than the car needs to reach the first coin
from the start line, so had anything moved, a coin would have been taken.

The player's folders point into a temporary one, so the game keeps nothing in
the files of whoever runs the test."""
import os
import shutil
import sys
import tempfile

from rainlap_e2e import (EFFECT, Game, WaitFailed, coins_in, difference, fail, home_env, key, private_display,
                         quit_with_escape, read_text, reads_as, screenshot, wait_for)

WHITE, PINK, YELLOW = "rgb(255,255,255)", "rgb(255,115,217)", "rgb(255,230,25)"
COINS_LINE = "300x80+0+0"
# "Paused", cropped close: a pink floating ring behind the title would pass
# for its fill beside the letters and turn the reading into "Baused".
TITLE_LINE = "360x80+220+90"
RESUME_LINE = "800x46+0+408"     # the eighth and last line, chosen when the menu opens
# From the start line (10) to the first coin's reach (50 - 1.5) at 10 units a
# second of game time, with room to spare.
PAUSE_GAME_MS = 6000.0


def shows_paused(path):
    """The title line reads "Paused", with its fill taken loosely or closely:
    the picture behind the menu is frozen, so one reading's mistake would repeat."""
    return any(reads_as(read_text(path, TITLE_LINE, PINK, fuzz), "Paused") for fuzz in ("15%", "6%"))


class Shots:
    def __init__(self, window, folder):
        self.window = window
        self.folder = folder
        self.count = 0

    def take(self, label):
        self.count += 1
        return screenshot(self.window, os.path.join(self.folder, "%03d-%s.png" % (self.count, label)))


def main(build_dir):
    folder = tempfile.mkdtemp(prefix="rainlap-pause-")
    home = os.path.join(folder, "home")
    os.makedirs(home)
    env = home_env(home)
    game = Game(build_dir, env)
    ok = False
    try:
        if not game.start_up():
            fail("; ".join(game.problems))
        shots = Shots(game.window, folder)
        wait_for(lambda: isinstance(coins_in(shots.take("start")), int), EFFECT, "the coin count", 0.2, game)

        key("p")
        paused = wait_for(lambda: (lambda s: s if shows_paused(s) else None)(shots.take("pausing")),
                          EFFECT, "'Paused'", 0.2, game)
        # By its fill: every line has the outline, only the chosen one is yellow.
        resume = [read_text(paused, RESUME_LINE, YELLOW, fuzz) for fuzz in ("15%", "6%")]
        if not any("resume" in r.lower() for r in resume):
            fail("the chosen line's yellow fill reads %r, expected Resume" % resume)
        count = coins_in(paused)
        if not isinstance(count, int):
            fail("the count read %r while paused" % count)

        # Frames go on while paused, all of them the same picture.
        game.wait_frames(2)  # any frame under way when P was taken is over
        first = shots.take("frozen")
        start = len(game.frame_times())
        wait_for(lambda: sum(game.frame_times()[start:]) >= PAUSE_GAME_MS, EFFECT + PAUSE_GAME_MS / 1000.0 * 20,
                 "%.0f s of frames while paused" % (PAUSE_GAME_MS / 1000.0), 0.2, game)
        later = shots.take("still-frozen")
        drawn = len(game.frame_times()) - start
        if difference(first, later) != 0.0:
            fail("the picture changed over %d frames while paused" % drawn)
        if coins_in(later) != count:
            fail("the count went from %r to %r while paused" % (count, coins_in(later)))
        print("paused: %d frames, %.1f s of them, the same picture, %d coins" %
              (drawn, sum(game.frame_times()[start:]) / 1000.0, count))

        # P again: the menu goes, the picture moves and the race goes on until the next coin.
        key("p")
        gone = wait_for(lambda: (lambda s: s if not shows_paused(s) else None)(shots.take("resumed")),
                        EFFECT, "the menu to go", 0.2, game)
        game.wait_frames(3)
        if difference(gone, shots.take("moving")) == 0.0:
            fail("the picture stands still after the pause")
        wait_for(lambda: (lambda n: isinstance(n, int) and n > count)(coins_in(shots.take("next-coin"))),
                 EFFECT + PAUSE_GAME_MS / 1000.0 * 20, "Coins: %d" % (count + 1), 0.2, game)
        print("resumed: the picture moves and the count goes on past %d" % count)

        # Escape quits from the menu as from the race.
        key("p")
        wait_for(lambda: shows_paused(shots.take("paused-again")), EFFECT, "'Paused' again", 0.2, game)
        quit_with_escape(game)
        ok = True
        print("1 passed, 0 failed")
    except WaitFailed as e:
        fail(str(e))
    finally:
        game.kill()
        if not ok:
            kept = os.path.join(build_dir, "test-output", "e2e-pause")
            shutil.rmtree(kept, ignore_errors=True)
            shutil.copytree(folder, kept, ignore=shutil.ignore_patterns("home"))
            print("screenshots kept in", kept)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
