"""What the whole-lap scripts share (test_laps.py, test_replayed_lap.py): the
game run with its screenshots, the end screen read, views, night and lamps,
the free view, restarts and the player's records kept beforehand.

Where the car is comes from the screen, never from the clock: the coin count
is the odometer, since every coin stands at a known distance."""
import os
import re
import shutil
import subprocess
import tempfile
import time

from broken_content import message_lines
from rainlap_e2e import (EFFECT, Deadline, Game, WaitFailed, coins_in, colour_fraction, difference, fail, focus,
                         horizon, key_down, key_up, mean_brightness, pixels, press_until, private_display,
                         read_outlined_text, read_text, reads_as, screenshot, wait_for)

# Coins a lap collects: hands off every coin less than 0.8 from the centre line,
# held left (offset 2.5) or right (-2.5) those less than 0.8 from the limit.
HANDS_OFF, LEFT, RIGHT = 18, 11, 9
SPEED = 10.0                # units of course a second of game time
FIRST_COIN, SECOND_COIN = 50.0, 290.0   # on the centre line
FIRST_LEFT, FIRST_RIGHT = 70.0, 150.0    # the first coins at the left and right limits
RESTART_AT = 10.0           # where R puts the car
REACH_ALONG = 1.5

WHITE, GREEN, CYAN, YELLOW = "rgb(255,255,255)", "rgb(0,255,0)", "rgb(102,255,255)", "rgb(255,230,25)"
COINS_LINE = "300x80+0+0"
TITLE_LINE = "800x150+0+60"
SCORE_LINE = "800x110+0+240"
HINT_LINE = "800x80+0+380"
BEST_LINE = "800x80+0+465"
ORANGE = "rgb(255,128,0)"
GROUND = "800x150+0+450"
AROUND_THE_CAR = "200x200+300+200"   # in the view from high above: the car and the road ahead of it
LAP = 200.0                 # deadline for a whole lap: 127 s of driving and room to spare


# A whole lap takes its two minutes of driving on any machine, and the game
# draws as many frames meanwhile as it is given time for: at a lower priority
# it draws them with what the tests beside it leave (ctest runs one test more
# than there are cores for that). Its checks wait for frames, never for a rate.
LAP_NICENESS = 10


class Run:
    def __init__(self, build_dir, shots_dir, env, count=0, args=()):
        self.game = Game(build_dir, env, args)
        self.shots_dir = shots_dir
        self.count = count
        if not self.game.start_up():
            fail("; ".join(self.game.problems))
        self.window = self.game.window

    def lower_priority(self):
        """From here on the game draws with what the tests beside it leave.
        Not before the start's checks: the race counts the first frames'
        time, and starved ones would carry the car past the first coin
        before its count could be read. Every thread the game has by now
        (llvmpipe's among them) is lowered; later ones inherit it."""
        pid = self.game.proc.pid
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                os.setpriority(os.PRIO_PROCESS, int(tid), LAP_NICENESS)
            except (ProcessLookupError, PermissionError):
                pass

    def shot(self, label):
        self.count += 1
        return screenshot(self.window, os.path.join(self.shots_dir, "%03d-%s.png" % (self.count, label)))

    def coins_shown(self, label="count"):
        return coins_in(self.shot(label))

    def wait_coins(self, at_least, timeout=LAP):
        """Waits until the count reaches `at_least`; the time the last smaller
        count was seen, and the time the count was first seen reached."""
        last_below = [time.monotonic()]

        def reached():
            taken = time.monotonic()
            n = self.coins_shown("waiting-%d" % at_least)
            if isinstance(n, int) and n >= at_least:
                return n, taken
            last_below[0] = taken
            return None

        n, seen = wait_for(reached, timeout, "Coins: %d" % at_least, 0.2, self.game)
        return n, last_below[0], seen

    def press(self, name, check, what):
        return press_until(self.game, name, check, what)

    def frames(self):
        times = sorted(self.game.frame_times())
        if not times:
            return "no frame log"
        return "%d frames, median %.0f ms, longest %.0f ms" % (len(times), times[len(times) // 2], times[-1])

    def longest_frame(self):
        return max(self.game.frame_times() or [0.0]) / 1000.0


def warm_up(build_dir):
    """A start of its own that draws the first frames, where the game compiles
    its programs, and quits, before the lap's start. Those frames are seconds
    long when Mesa's shader cache is empty, and the race counts them: on a busy
    machine the car would pass the first coin before the first count could be
    read. The lap's start then finds every program in the cache, as a player's
    second start does."""
    game = Game(build_dir)
    try:
        if not game.start_up():
            fail("the warm-up start: " + "; ".join(game.problems))
        game.wait_frames(SETTLE_FRAMES)
        quit_cleanly_game(game)
    finally:
        game.kill()


def in_a_home(build_dir, name, drive):
    """Calls drive(runs, shots_dir, home) under a display of its own, with a
    temporary home for the player's files; `runs` collects the game's runs,
    each ended afterwards. A failed script's screenshots are kept under
    build/test-output/e2e-NAME."""
    shots_dir = tempfile.mkdtemp(prefix="rainlap-%s-" % name)
    home = tempfile.mkdtemp(prefix="rainlap-home-")
    runs = []
    ok = False
    with private_display():
        try:
            warm_up(build_dir)
            drive(runs, shots_dir, home)
            ok = True
        except WaitFailed as e:
            fail(str(e))
        finally:
            for run in runs:
                run.game.kill()
            if not ok:
                kept = os.path.join(build_dir, "test-output", "e2e-" + name)
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(shots_dir, kept)
                print("screenshots kept in", kept)
            shutil.rmtree(shots_dir, ignore_errors=True)
            shutil.rmtree(home, ignore_errors=True)
    print("1 passed, 0 failed")


def shot_if(run, label, ok):
    """A check for waits: a new screenshot, returned when ok(screenshot) holds."""
    def check():
        now = run.shot(label)
        return now if ok(now) else None
    return check


def changed(run, before, at_least, label):
    return shot_if(run, label, lambda now: difference(before, now) >= at_least)


def sky(path):
    """Share of a band across the picture, just below the coin count, that is
    dusk sky (bluer than it is green): most of it behind the car."""
    band = pixels(path, "800x40+0+90", 100, 5)
    cells = [cell for row in band for cell in row]
    return sum(1 for r, g, b in cells if b > g + 10) / len(cells)


def shows_sky(run, label):
    return shot_if(run, label, lambda now: sky(now) > 0.5)


# The follow camera glides a tenth of the way to its place each frame, so 30
# frames bring it there (to 4 %) whatever a frame takes. It trails the car by
# nine frames of driving, though, so the slower the frames, the further back it
# hangs and the flatter the view from high above looks: at one frame a second
# it no longer looks down past the horizon. What holds at every frame time is
# that it looks down more steeply than the view behind the car.
SETTLE_FRAMES = 30
STEEPER = 20


def settled_view(run, label):
    run.game.wait_frames(SETTLE_FRAMES)
    return run.shot(label)


def high_above(run, behind, label):
    """V from the view behind the car (settled, screenshot `behind`): the
    picture changes, and once the camera is in place the ground begins
    higher up the picture than it did behind the car."""
    run.press("v", changed(run, behind, 0.02, label + "-gliding"), "the view from high above (%s)" % label)
    high = settled_view(run, label)
    if horizon(high) > horizon(behind) - STEEPER:
        fail("%s: the ground begins at %d px in the view from high above, at %d px behind the car"
             % (label, horizon(high), horizon(behind)))
    return high


def pause_by_focus(run, seconds=8.0):
    """Right after the first coin another window takes the focus: no frame is
    drawn until the focus comes back, and then the car goes on from where it
    stopped, not from where the time away would have carried it."""
    _, last_zero, _ = run.wait_coins(1)
    other = subprocess.Popen(["xmessage", "-geometry", "+850+650", "elsewhere"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = Deadline(EFFECT)
        elsewhere = None
        while elsewhere is None and not deadline.passed():
            got = run.game.windows.next_event(deadline.left())
            if got and got[0] == "map" and run.game.windows.name(got[1]) == "xmessage":
                elsewhere = hex(got[1].id)
        if elsewhere is None:
            fail("the other window never showed")
        # Frames before the pause only: the log counts the time away as one gap.
        longest = run.longest_frame()
        focus(elsewhere)
        paused = time.monotonic()
        frames = run.game.frame_count()
        time.sleep(seconds)  # the time away: the game must not move during it, however long
        drawn = run.game.frame_count() - frames
        count = run.coins_shown("paused")
        focus(run.window)
        resumed = time.monotonic()
    finally:
        other.kill()
        other.wait()
    # The frame under way when the focus went may still finish.
    if drawn > 2:
        fail("%d frames drawn in %.0f s without the focus" % (drawn, seconds))
    if count != 1:
        fail("the count read %r while paused, expected 1" % count)
    _, _, second = run.wait_coins(2, EFFECT + (SECOND_COIN - FIRST_COIN) / SPEED)
    # Game time never runs ahead of the wall clock, so from the first coin to the
    # second the car needs at least this long, less what it may have driven
    # between the last screenshot before the first coin and the pause, and a
    # frame or two that moved by a frame time measured before the pause.
    least = ((SECOND_COIN - FIRST_COIN - 2 * REACH_ALONG) / SPEED - (paused - last_zero) - 2 * longest - 0.5)
    if second - resumed < least:
        fail("the second coin came %.1f s after the focus came back, the drive takes at least %.1f s: "
             "the car moved on during the time away" % (second - resumed, least))
    print("pause: second coin %.1f s after the focus came back, at least %.1f s needed" % (second - resumed, least))


def lamp_light(path):
    """How much of the car's teal lamp light the road around the car shows
    from high above: the mean excess of green and blue alike over red. Grass,
    sky, coins, rings and the white street lamps have little of it."""
    cells = [cell for row in pixels(path, AROUND_THE_CAR, 100, 100) for cell in row]
    return sum(max(0, min(g, b) - r) for r, g, b in cells) / len(cells)


def night_and_lamps(run):
    """From high above: H darkens the ground; at night F switches the car's
    lamps off (their light on the road ahead goes) and on again. The lap ends
    at night."""
    day = mean_brightness(run.shot("day"), GROUND)
    run.press("h", shot_if(run, "night", lambda s: mean_brightness(s, GROUND) < 0.8 * day), "night after H")
    lit = lamp_light(wait_for(shot_if(run, "lamps-lit", lambda s: lamp_light(s) >= 0.5), EFFECT,
                              "the car's lamps lighting the road at night", 0.2, run.game))
    unlit = lamp_light(run.press("f", shot_if(run, "lamps-off", lambda s: lamp_light(s) < 0.4 * lit),
                                 "the lamps' light gone after F (%.2f lit)" % lit))
    run.press("f", shot_if(run, "lamps-on", lambda s: lamp_light(s) > max(0.5, 2.5 * unlit)),
              "the lamps' light back after F (%.2f lit, %.2f unlit)" % (lit, unlit))


def day_again(run):
    """H in a race begun at night brings the day back. Judged against the night
    just seen, not the day long before: the car is elsewhere now, over grass
    and earth of other shades."""
    night = mean_brightness(run.shot("night-still"), GROUND)
    run.press("h", shot_if(run, "day-again", lambda s: mean_brightness(s, GROUND) > 1.5 * night),
              "the day back after H")


def night_from_high_above(run):
    """Behind the car there is sky; V brings the view from high above, where
    night and the car's lamps are checked."""
    wait_for(shows_sky(run, "view-0"), EFFECT, "sky behind the car", 0.2, run.game)
    high_above(run, settled_view(run, "view-0-settled"), "view-1")
    night_and_lamps(run)


def enter_free_view(run, presses=4):
    """V pressed until the free view, each press changing the picture: four
    from the view behind the car, three from high above."""
    current = run.shot("before-free")
    for i in range(presses):
        current = run.press("v", changed(run, current, 0.02, "to-free-%d" % i), "view %d" % (5 - presses + i))
    return current


def free_view_turn_fly_and_sideways(run, sideways, presses):
    """In the free view the mouse turns the camera (and the same move back
    turns it back), W and S fly it, `sideways` flies it to the side."""
    last = [enter_free_view(run, presses)]

    def standing(now):
        before, last[0] = last[0], now
        return difference(before, now) < 0.02

    still = wait_for(shot_if(run, "free-still", standing), EFFECT, "the free view standing still", 0.2, run.game)
    enough = 0.02
    # Relative moves, as a mouse makes them: the game reads the pointer through
    # SDL's global state, which follows raw motion, and XTEST's absolute moves make none.
    subprocess.run(["xdotool", "mousemove_relative", "--", "80", "0"], check=True)
    turned = wait_for(changed(run, still, enough, "free-turned"), EFFECT, "the mouse turn", 0.2, run.game)
    turn = difference(still, turned)
    subprocess.run(["xdotool", "mousemove_relative", "--", "-80", "0"], check=True)
    wait_for(lambda: difference(still, run.shot("free-turned-back")) < turn / 2, EFFECT,
             "the view turned back by the mouse", 0.2, run.game)
    back = run.shot("free-back")
    # Sideways first: flown forward the camera may pass through the ground, where little changes.
    aside = run.press(sideways, changed(run, back, enough, "free-" + sideways), sideways + " flying the free view")
    forward = run.press("w", changed(run, aside, enough, "free-w"), "W flying the free view")
    run.press("s", changed(run, forward, enough, "free-s"), "S flying the free view")


def end_screen(run, expected, label, best, new_best):
    """Waits for the end screen and reads it: the title, the hint, the count,
    and under them the best score and whether this lap made it."""
    wait_for(lambda: colour_fraction(run.shot("waiting-" + label), TITLE_LINE, GREEN) >= 0.05,
             LAP, "%s: the end screen" % label, 1.0, run.game)
    screen = run.shot("end-" + label)
    # Each line read by its fill and by its outline: the end screen stands still,
    # so one reading's mistake would repeat on every screenshot.
    titles = [read_text(screen, TITLE_LINE, GREEN), read_outlined_text(screen, TITLE_LINE)]
    # OCR takes a lone 9 on the fill for "Gg" at times, rarely on both readings.
    scores = [read_text(screen, SCORE_LINE, CYAN), read_outlined_text(screen, SCORE_LINE)]
    hints = [read_text(screen, HINT_LINE, YELLOW), read_outlined_text(screen, HINT_LINE)]
    coins = run.coins_shown("end-count-" + label)
    # The end screen stands still: a count misread once is read again from new pictures.
    for attempt in range(3):
        if isinstance(coins, int):
            break
        coins = run.coins_shown("end-count-again-%s-%d" % (label, attempt))
    if not any(reads_as(t, "Finished") for t in titles) or not any(reads_as(h, "Press 'R' to Restart") for h in hints):
        fail("%s: end screen reads %r / %r" % (label, titles, hints))
    # The gap between the words is read as a stray mark at times ("YournScore:9"):
    # the number is what counts.
    read = [int(m.group(1)) for m in (re.fullmatch(r"Your.{0,2}Score: ?(\d+)\W*", score, re.IGNORECASE)
                                      for score in scores) if m]
    if expected not in read or coins != expected:
        fail("%s: score line read %r and Coins: %r, expected %d (%s)" % (label, scores, coins, expected, run.frames()))
    # Read by its fill and by its outline, as the score is.
    # Tesseract reads this font's capitals as small letters at times: case is ignored.
    bests = [read_text(screen, BEST_LINE, ORANGE), read_outlined_text(screen, BEST_LINE)]
    found = [m for m in (re.fullmatch(r"Best: ?(\d+)(\s+New best!?)?\W*", line, re.IGNORECASE) for line in bests) if m]
    if not any(int(m.group(1)) == best and bool(m.group(2)) == new_best for m in found):
        fail("%s: best line read %r, expected Best: %d%s" % (label, bests, best, "   New best!" if new_best else ""))


def restart(run, label, before, first_coin):
    """R leaves the end screen (count `before`) for a new race at Coins: 0: the
    first picture without the end screen reads 0. On a slow machine that
    picture may come after the car could have reached the lap's first coin (at
    `first_coin`; game time never runs ahead of the wall clock), and then any
    count below `before` shows the reset."""
    pressed = time.monotonic()
    run.press("r", shot_if(run, "restarted-" + label, lambda s: colour_fraction(s, TITLE_LINE, GREEN) < 0.01),
              "%s: the race again after R" % label)
    deadline = Deadline(EFFECT)
    while True:
        shot = run.shot("count-after-" + label)
        late = time.monotonic() - pressed >= (first_coin - RESTART_AT - REACH_ALONG) / SPEED
        count = coins_in(shot)
        if count == 0 or (late and isinstance(count, int) and count < before):
            return
        if isinstance(count, int) or deadline.passed():
            fail("%s: the count read %r after R" % (label, count))


def keep_best(home, best):
    records = os.path.join(home, "data", "rainlap", "records.toml")
    os.makedirs(os.path.dirname(records), exist_ok=True)
    with open(records, "w") as f:
        f.write("best_score = %d\nlaps_finished = 1\n" % best)


def quit_cleanly(run):
    quit_cleanly_game(run.game)


def quit_cleanly_game(game):
    key_down("Escape")
    key_up("Escape")
    code = game.wait_exit(EFFECT)
    if code != 0:
        fail("exit code %s after Escape" % code)
    messages = message_lines(game.output()[1])
    if messages or "rainlap:" in game.output()[1]:
        fail("messages in a run with all content and files in place: %r" % game.output()[1])


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()
