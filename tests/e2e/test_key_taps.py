"""Instant taps reach the real game: xdotool presses and releases the key in
one go, so both land between two frames, and the game still acts on each tap
once. Three taps of H give night, day, night; each effect is waited for with a
generous deadline, never a fixed pause.

Then the same game under the French BEPO layout, where every letter sits away
from its US place: the key labelled H still switches to night, and the key in
the US H place (labelled C there) does nothing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from rainlap_e2e import Game, fail, key, mean_brightness, private_display, quit_with_escape, screenshot

GROUND = "800x150+0+450"  # the road and grass below the horizon in the first view
DEADLINE = 60.0


class Watch:
    def __init__(self, window, folder):
        self.window = window
        self.folder = folder
        self.shots = 0

    def ground(self):
        self.shots += 1
        return mean_brightness(screenshot(self.window, os.path.join(self.folder, "%03d.png" % self.shots)), GROUND)

    def until(self, label, accept):
        """Reads the ground until `accept(brightness)` holds; fails at the deadline."""
        start = time.time()
        seen = []
        while time.time() < start + DEADLINE:
            seen.append(self.ground())
            if accept(seen[-1]):
                print("%s: ground %.3f after %.1f s" % (label, seen[-1], time.time() - start))
                return seen[-1]
            time.sleep(0.2)
        fail("%s: not seen within %.0f s (ground brightness %s)" % (label, DEADLINE,
                                                                     ", ".join("%.3f" % b for b in seen[-5:])))


def started(game, folder):
    if not game.start_up():
        fail("the game did not start: %s" % "; ".join(game.problems))
    watch = Watch(game.window, folder)
    # The window shows before the first frame; the day is there once the ground is lit.
    day = watch.until("the first frames", lambda b: b > 0.15)
    return watch, max(day, watch.ground())


def three_taps(game, folder):
    watch, day = started(game, folder)
    states = []
    for tap in range(3):
        key("h")
        if tap % 2 == 0:
            night = watch.until("night after tap %d of H" % (tap + 1), lambda b: b < 0.8 * day)
            states.append("night")
        else:
            day = watch.until("day after tap %d of H" % (tap + 1), lambda b: b > 1.2 * night)
            states.append("day")
    print("taps of H gave: %s" % ", ".join(states))
    quit_with_escape(game)


def keys_by_label(game, folder):
    watch, day = started(game, folder)
    key("c")  # in the US place of H
    # A tap acts in the next frame and shows in the one it draws: after ten, a
    # switch would be on screen however slow the frames are.
    game.wait_frames(10)
    if watch.ground() < 0.8 * day:
        fail("under BEPO the key in H's US place switched to night")
    key("h")
    watch.until("night after the key labelled H under BEPO", lambda b: b < 0.8 * day)
    print("under BEPO: the key labelled H switches, the one in its US place does not")
    quit_with_escape(game)


def main(build_dir):
    folder = tempfile.mkdtemp(prefix="rainlap-taps-")
    try:
        for layout, check in ((["us"], three_taps), (["fr", "-variant", "bepo"], keys_by_label)):
            subprocess.run(["setxkbmap", "-layout"] + layout, check=True)
            query = subprocess.run(["setxkbmap", "-query"], capture_output=True, text=True, check=True).stdout
            if not re.search(r"^layout:\s+%s$" % layout[0], query, re.M):
                fail("the X server did not take the %s layout:\n%s" % (layout[0], query))
            game = Game(build_dir)
            try:
                check(game, folder)
            finally:
                game.kill()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
