"""Three whole laps of the real game in one run, read off the screen.

Lap 1, hands off: the score is every coin within reach of the centre line. On
the way: H to night and back (the ground darkens, then brightens), the focus
moved to another window and back (nothing moves meanwhile, and the coins just
ahead are still collected afterwards: the pause was not one long frame), V
through the four follow views and the free view back to the first, and the
free view turned by the mouse and flown with W and S.
Lap 2, Left held: the coins within reach of the left limit; on the way A and D
fly the free view sideways. Lap 3, Right held: the coins of the right limit.
Each lap ends on the end screen, and R starts the next one at "Coins: 0".

Distances along the course are told from the clock (the car moves 10 units a
second whatever the frame rate); checks that cost CPU are made where no coin
within reach is near, and the schedule leaves a margin of tens of units."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from broken_content import message_lines
from rainlap_e2e import (MAIN_WINDOW, Game, claim_cpu, colour_fraction, difference, fail, focus, hold,
                         key, mean_brightness, private_display, pixels, read_text, screenshot, viewable,
                         wait_window)

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPEED = 10.0           # units a second
RESTART_DISTANCE = 10.0
LATE = 25.0

WHITE, GREEN, CYAN, YELLOW = "rgb(255,255,255)", "rgb(0,255,0)", "rgb(102,255,255)", "rgb(255,230,25)"
COINS_LINE = "300x80+0+0"
TITLE_LINE = "800x150+0+60"
SCORE_LINE = "800x110+0+240"
HINT_LINE = "800x80+0+380"
GROUND = "800x150+0+450"
WHOLE = "800x600+0+0"


def coin_table():
    """(distance, lateral offset) of every coin, and the reach across the road,
    as the game's coin controller states them."""
    with open(os.path.join(SOURCE_DIR, "src", "gameplay", "CoinController.cpp")) as f:
        source = f.read()
    coins = []
    for distances, offsets in re.findall(r"AddRun\(table,\s*\{([^}]*)\},\s*\{([^}]*)\}\)", source):
        ds = [float(x.strip().rstrip("f")) for x in distances.split(",")]
        os_ = [float(x.strip().rstrip("f")) for x in offsets.split(",")]
        coins += [(d, os_[i] if len(os_) > 1 else os_[0]) for i, d in enumerate(ds)]
    with open(os.path.join(SOURCE_DIR, "src", "gameplay", "CoinController.h")) as f:
        reach = float(re.search(r"kReachAcross\s*=\s*([0-9.]+)f", f.read()).group(1))
    return coins, reach


class Run:
    """The game with a clock on the car: distance() is where the car is now."""

    def __init__(self, build_dir, shots_dir):
        self.game = Game(build_dir, frame_log=True)
        self.shots_dir = shots_dir
        self.count = 0
        self.window = wait_window(MAIN_WINDOW, game=self.game)
        end = time.time() + 60
        while colour_fraction(self.shot("start"), COINS_LINE, WHITE) < 0.02:
            if time.time() > end or self.game.proc.poll() is not None:
                fail("the game never drew its coin count")
            time.sleep(0.2)
        self.start(0.0)

    def start(self, distance, at=None):
        self.origin = (at or time.time()) - distance / SPEED

    def distance(self):
        return (time.time() - self.origin) * SPEED

    def pause_clock(self, seconds):
        self.origin += seconds

    def wait_until(self, distance):
        # A few units late is fine: every stretch planned here is clear of coins for longer.
        delay = (distance - self.distance()) / SPEED
        if delay < -LATE / SPEED:
            fail("the checks fell behind the car: at %.0f, wanted to be at %.0f" % (self.distance(), distance))
        time.sleep(max(0.0, delay))

    def shot(self, label):
        self.count += 1
        return screenshot(self.window, os.path.join(self.shots_dir, "%03d-%s.png" % (self.count, label)))

    def coins_shown(self, label):
        text = read_text(self.shot(label), COINS_LINE, WHITE)
        m = re.fullmatch(r"Coins: ?(\d+)", text)
        return int(m.group(1)) if m else text

    def frame_summary(self):
        times = sorted(t for t in self.game.frame_times() if t < 2000.0)
        if not times:
            return "no frame log"
        return "%d frames, median %.0f ms, longest %.0f ms" % (len(times), times[len(times) // 2], times[-1])

    def slow_frames(self):
        # A pause shows up as one gap of seconds; frames over 300 ms step past a coin's 3-unit window.
        slow = [t for t in self.game.frame_times() if 300.0 <= t < 2000.0]
        return "%d frames of 300 ms or more%s" % (len(slow), " (longest %.0f ms)" % max(slow) if slow else "")


def check_changes(label, before, after, at_least):
    d = difference(before, after)
    if d < at_least:
        fail("%s: the picture hardly changed (difference %.4f, wanted %.4f or more)" % (label, d, at_least))
    return d


def day_and_night(run):
    """H darkens the ground, H again brings the day back."""
    day = mean_brightness(run.shot("day"), GROUND)
    hold("h")
    time.sleep(0.6)
    night = mean_brightness(run.shot("night"), GROUND)
    hold("h")
    time.sleep(0.6)
    day_again = mean_brightness(run.shot("day-again"), GROUND)
    if not night < 0.8 * day:
        fail("night is not darker: ground %.3f by day, %.3f at night" % (day, night))
    if not day_again > 0.9 * day:
        fail("the day did not come back: ground %.3f, then %.3f" % (day, day_again))


def pause_by_focus(run, seconds=8.0):
    """Another window takes the focus: the game stops where it is; it goes on
    when it gets the focus back."""
    other = subprocess.Popen(["xmessage", "-geometry", "+850+650", "elsewhere"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        elsewhere = wait_window("xmessage")
        while not viewable(elsewhere):
            time.sleep(0.05)
        focus(elsewhere)
        left = time.time()
        time.sleep(1.0)
        still_a = run.shot("paused-a")
        shown = run.coins_shown("paused-count")
        time.sleep(max(0.0, seconds - (time.time() - left)))
        still_b = run.shot("paused-b")
        if difference(still_a, still_b) != 0.0:
            fail("the game kept drawing without the focus")
        focus(run.window)
        run.pause_clock(time.time() - left)
    finally:
        other.kill()
        other.wait()
    time.sleep(1.0)
    check_changes("after the focus came back", still_b, run.shot("resumed"), 0.002)
    return shown


def sky(path):
    """Share of a band across the picture, just below the coin count, that is
    dusk sky (bluer than it is green); the view from high above shows none."""
    band = pixels(path, "800x40+0+90", 100, 5)
    cells = [cell for row in band for cell in row]
    return sum(1 for r, g, b in cells if b > g + 10) / len(cells)


# (press V at, screenshot at) in units along the course: time for the follow
# camera, which glides a tenth of the way a frame, to come round into each
# view, and every screenshot clear of the floating rings at 450 and 600.
VIEW_SCHEDULE = [(None, 365), (370, 385), (390, 410), (415, 435), (440, 455), (460, 500), (505, 525)]


def cycle_views(run):
    """V steps through the four follow views and the free view to the first
    view, and once more to the second: high above the car."""
    shots = []
    for i, (press, at) in enumerate(VIEW_SCHEDULE):
        if press is not None:
            run.wait_until(press)
            hold("v")
        run.wait_until(at)
        shots.append(run.shot("view-%d" % (i % 5)))
    for _ in range(4):  # round to the first view again
        hold("v")
        time.sleep(0.3)
    return shots


def check_views(shots):
    """Every press changes the picture, and the fifth brings back the first
    view: the sixth, like the first, climbs high above the car."""
    for i in range(5):
        check_changes("view %d to view %d" % (i, (i + 1) % 5), shots[i], shots[i + 1], 0.02)
    skies = [sky(shot) for shot in shots]
    if not (skies[0] > 0.5 and skies[1] < 0.05):
        fail("the first two views are not behind the car and high above it (sky %s)" % skies[:2])
    if not (skies[5] > 0.5 and skies[6] < 0.05):
        fail("the fifth V did not return to the first view: sky %.2f after it, %.2f after the sixth"
             % (skies[5], skies[6]))


def enter_free_view(run):
    for _ in range(4):
        hold("v")
        time.sleep(0.4)
    time.sleep(1.0)
    return run.shot("free")


def free_view_turn_and_fly(run):
    """In the free view the mouse turns the camera (and the same move back
    turns it back) and W and S fly it."""
    start = enter_free_view(run)
    time.sleep(0.6)
    still = run.shot("free-still")
    noise = difference(start, still)
    enough = max(0.02, 3 * noise)
    # Relative moves, as a mouse makes them: the game reads the pointer through
    # SDL's global state, which follows raw motion, and XTEST's absolute moves make none.
    subprocess.run(["xdotool", "mousemove_relative", "--", "80", "0"], check=True)
    time.sleep(0.8)
    turned = run.shot("free-turned")
    turn = check_changes("mouse turn", still, turned, enough)
    subprocess.run(["xdotool", "mousemove_relative", "--", "-80", "0"], check=True)
    time.sleep(0.8)
    back = run.shot("free-turned-back")
    if not difference(still, back) < turn / 2:
        fail("turning the mouse back did not turn the view back (%.4f from the start, the turn %.4f)"
             % (difference(still, back), turn))
    hold("w", 0.4)
    time.sleep(0.4)
    forward = run.shot("free-w")
    check_changes("W in the free view", back, forward, enough)
    hold("s", 0.4)
    time.sleep(0.4)
    check_changes("S in the free view", forward, run.shot("free-s"), enough)
    hold("v")


def free_view_sideways(run):
    """A and D fly the free view sideways (they also steer; the caller restores the steering)."""
    before = enter_free_view(run)
    hold("d", 0.4)
    time.sleep(0.4)
    right = run.shot("free-d")
    check_changes("D in the free view", before, right, 0.02)
    hold("a", 0.8)
    time.sleep(0.4)
    check_changes("A in the free view", right, run.shot("free-a"), 0.02)
    hold("v")


def finish(run, expected, label, lap_end):
    """Waits for the end screen and reads it; R then restarts at Coins: 0."""
    run.wait_until(lap_end - 80)
    end = time.time() + 60
    while colour_fraction(run.shot("waiting-" + label), TITLE_LINE, GREEN) < 0.05:
        if time.time() > end:
            fail("%s: no end screen" % label)
        time.sleep(1.0)
    time.sleep(0.5)
    screen = run.shot("end-" + label)
    title = read_text(screen, TITLE_LINE, GREEN)
    score = read_text(screen, SCORE_LINE, CYAN)
    hint = read_text(screen, HINT_LINE, YELLOW)
    coins = run.coins_shown("end-count-" + label)
    if title != "Finished" or hint != "Press 'R' to Restart":
        fail("%s: end screen reads %r / %r" % (label, title, hint))
    # The score line is wider than the window: its last digit may be cut at the right edge.
    m = re.match(r"Your Score: ?(\d+)", score)
    if not m or not str(expected).startswith(m.group(1)):
        fail("%s: score line %r for %d coins" % (label, score, expected))
    if coins != expected:
        fail("%s: %r coins, expected %d (%s)" % (label, coins, expected, run.slow_frames()))
    pressed = time.time()
    hold("r")
    run.start(RESTART_DISTANCE, at=pressed + 0.1)
    time.sleep(1.0)
    after = run.shot("restarted-" + label)
    if colour_fraction(after, TITLE_LINE, GREEN) > 0.01:
        fail("%s: the end screen stayed after R" % label)
    shown = read_text(after, COINS_LINE, WHITE)
    if shown != "Coins: 0":
        fail("%s: after R the count reads %r" % (label, shown))


def main(build_dir):
    coins, reach = coin_table()

    def score(offset):
        return sum(1 for _, a in coins if abs(offset - a) < reach)

    lap_end = 1281.0
    claim_cpu()
    shots_dir = tempfile.mkdtemp(prefix="rainlap-laps-")
    ok = False
    with private_display():
        run = Run(build_dir, shots_dir)
        try:
            # Lap 1, hands off. Within reach of the centre line: 50, then 290, 310, 330, ...
            if run.coins_shown("first") != 0:
                fail("the race does not start at Coins: 0")
            run.wait_until(60)
            day_and_night(run)
            run.wait_until(230)
            # Paused just before three coins: one long frame on resuming would jump past them.
            before = pause_by_focus(run)
            run.wait_until(350)
            after = run.coins_shown("after-pause")
            behind = sum(1 for d, a in coins if d < 225 and abs(a) < reach)
            ahead = sum(1 for d, a in coins if 240 < d < 340 and abs(a) < reach)
            if (before, after) != (behind, behind + ahead):
                fail("coins %r while paused and %r after, expected %d and %d (%s)"
                     % (before, after, behind, behind + ahead, run.slow_frames()))
            shots = cycle_views(run)
            run.wait_until(610)
            check_views(shots)
            run.wait_until(770)
            free_view_turn_and_fly(run)
            if run.distance() > 1130:
                fail("the free view checks ran into the coins at 1140")
            finish(run, score(0.0), "hands-off", lap_end)

            # Lap 2, Left held: offset 2.5 well before the first coin.
            subprocess.run(["xdotool", "keydown", "Left"], check=True)
            run.wait_until(420)
            subprocess.run(["xdotool", "keyup", "Left"], check=True)
            free_view_sideways(run)
            subprocess.run(["xdotool", "keydown", "Left"], check=True)
            if run.distance() > 900:
                fail("the sideways checks ran into the coins at 950")
            finish(run, score(2.5), "left", lap_end)
            subprocess.run(["xdotool", "keyup", "Left"], check=True)

            # Lap 3, Right held.
            subprocess.run(["xdotool", "keydown", "Right"], check=True)
            finish(run, score(-2.5), "right", lap_end)
            subprocess.run(["xdotool", "keyup", "Right"], check=True)

            key("Escape")
            code = run.game.wait_exit(30)
            if code != 0:
                fail("exit code %s after Escape" % code)
            messages = message_lines(run.game.output()[1])
            if messages:
                fail("messages in a run with all content in place: %r" % messages)
            print("scores %d, %d and %d; %s" % (score(0.0), score(2.5), score(-2.5), run.frame_summary()))
            ok = True
        finally:
            run.game.kill()
            if not ok:
                kept = os.path.join(build_dir, "test-output", "e2e-laps")
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(shots_dir, kept)
                print("screenshots kept in", kept)
            shutil.rmtree(shots_dir, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
