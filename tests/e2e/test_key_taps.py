"""Instant taps reach the real game: xdotool presses and releases the key in
one go, so both land between two frames, and the game still acts on each tap
once. Three taps of H give night, day, night; each effect is waited for with a
generous deadline, never a fixed pause.

Then the same game under the French BEPO layout, where every letter sits away
from its US place: the key labelled H still switches to night, and the key in
the US H place (labelled C there) does nothing.

Last under the Russian layout, where no key carries a Latin letter: there the
letters are the keys in their US places. The key in the US H place (Cyrillic
er) switches to night and back, and the one in the US V place (Cyrillic em)
steps to the view from high above."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import XK, display as xdisplay

from rainlap_e2e import Game, fail, horizon, key, mean_brightness, private_display, quit_with_escape, screenshot

XK.load_keysym_group("cyrillic")  # python-xlib knows only the Latin and special keysyms by name otherwise

GROUND = "800x150+0+450"  # the road and grass below the horizon in the first view
DEADLINE = 60.0
# The follow camera glides to its place within about 30 frames. Once there, the
# view from high above shows the ground beginning at half the height it begins
# at behind the car or higher up, even at a few frames a second; behind the
# car that height drifts by up to a sixth over as many frames as the course
# turns. One picture after the glide tells the two apart, where waiting for a
# drift to go far enough would not.
SETTLE_FRAMES = 30
HIGH_ABOVE = 0.7  # at most this share of the height behind the car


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
        # Night and day are told apart by one line, a little below the first
        # day's ground: night's ground, lit here and there by lamps, once read
        # 1.4 times its darkest, where a bound above the night's reading took
        # it for the day.
        if tap % 2 == 0:
            watch.until("night after tap %d of H" % (tap + 1), lambda b: b < 0.8 * day)
            states.append("night")
        else:
            watch.until("day after tap %d of H" % (tap + 1), lambda b: b > 0.8 * day)
            states.append("day")
        # The next tap must land between frames after the one that showed this
        # tap's effect: two taps between the same two frames are one press.
        game.wait_frames(2)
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


def keys_by_place(game, folder):
    watch, day = started(game, folder)
    key("Cyrillic_er")
    watch.until("night after the key in H's US place under ru", lambda b: b < 0.8 * day)
    game.wait_frames(2)
    key("Cyrillic_er")
    watch.until("day again after the same key", lambda b: b > 0.8 * day)
    game.wait_frames(SETTLE_FRAMES)
    behind = horizon(screenshot(game.window, os.path.join(folder, "ru-behind.png")))
    key("Cyrillic_em")
    game.wait_frames(SETTLE_FRAMES)
    high = horizon(screenshot(game.window, os.path.join(folder, "ru-high-above.png")))
    print("under ru: the ground begins at %d px after the key in V's US place, at %d px behind the car" % (high, behind))
    if high > HIGH_ABOVE * behind:
        fail("under ru the key in V's US place did not bring the view from high above")
    print("under ru: the keys in the US places of H and V switch night and day and the view")
    quit_with_escape(game)


def keycode(keysym):
    """The X key code that carries `keysym` in the layout in use, 0 for none."""
    x = xdisplay.Display()
    try:
        return x.keysym_to_keycode(XK.string_to_keysym(keysym))
    finally:
        x.close()


def main(build_dir):
    folder = tempfile.mkdtemp(prefix="rainlap-taps-")
    try:
        us_places = {}
        for layout, check in ((["us"], three_taps), (["fr", "-variant", "bepo"], keys_by_label), (["ru"], keys_by_place)):
            subprocess.run(["setxkbmap", "-layout"] + layout, check=True)
            query = subprocess.run(["setxkbmap", "-query"], capture_output=True, text=True, check=True).stdout
            if not re.search(r"^layout:\s+%s$" % layout[0], query, re.M):
                fail("the X server did not take the %s layout:\n%s" % (layout[0], query))
            if layout == ["us"]:
                us_places = {name: keycode(name) for name in ("h", "v")}
            if layout[0] == "fr":
                # The test below presses c for the key in H's US place, and h for the one labelled H.
                if keycode("c") != us_places["h"] or keycode("h") in (0, us_places["h"]):
                    fail("under BEPO c is not in the US place of h, or h is not elsewhere (c %d, h %d, US h %d)"
                         % (keycode("c"), keycode("h"), us_places["h"]))
            if layout == ["ru"]:
                places = {"h": keycode("Cyrillic_er"), "v": keycode("Cyrillic_em")}
                if keycode("h") != 0 or keycode("v") != 0 or places != us_places:
                    fail("under ru a key still carries h or v, or er and em are not in the US places of h and v "
                         "(%s, US %s)" % (places, us_places))
            game = Game(build_dir)
            try:
                check(game, folder)
            finally:
                game.kill()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
