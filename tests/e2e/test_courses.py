"""Courses on the real game, read off the screen and the player's files.

Before any window: --list-courses prints the three built-in courses, id first;
an unknown --course, and a replay of a course that has changed since it was
driven, each end the program with code 2 and one line.

A whole lap on a course of the player's own, a short loop written here and
named on the command line (--course FILE): hands off it ends on the end screen
with every coin on the centre line, and that course's best is its own (the best
of 10 kept on the first course is neither shown nor beaten), kept in its own
folder while the first course's records stay as they were. The built-in
courses' whole laps are driven below the binary (CourseLap).

Then a start without a word: the pause menu's Course line changes the course
at once (the frozen picture is the new course's, the count back at 0), the
choice is kept, and the next start races that course."""
import os
import re
import struct
import subprocess
import sys
import zlib

from laps import WHITE, Run, end_screen, in_a_home, keep_best, quit_cleanly, read_bytes, shot_if
from rainlap_e2e import EFFECT, coins_in, difference, fail, home_env, read_text

# A loop of about 340 (34 s of driving), with 12 coins on the centre line and
# 4 beside it that a car hands off never reaches.
LOOP = """# A short loop for the end-to-end tests.
id = "e2e-loop"
name = "Test Loop"
start = [0, 0]
ground = "grass"
pieces = [
  { line = 80 },
  { arc = { radius = 30, degrees = 180 } },
  { line = 80 },
  { arc = { radius = 30, degrees = 90 } },
  { close = true },
]
coins = [
  { from = 30, every = 20, count = 12 },
  { from = 40, every = 10, count = 4, offset = 2.5 },
]
street_lights = [ { pairs = 1, from = 60, every = 100, stagger = 20 } ]
"""
LOOP_CENTRE_COINS = 12
KEPT_ON_FIRST = 10
YELLOW = "rgb(255,230,25)"
COURSE_LINE = "800x38+0+346"     # the Course line, sixth of the menu, above Controls
CONTROLS_LINE = "800x38+0+380"   # the seventh, just above Resume


def refusals(build_dir, env, folder):
    def game(*args):
        return subprocess.run(["./rainlap"] + list(args), cwd=build_dir, capture_output=True, text=True,
                              timeout=EFFECT, env=dict(os.environ, **env))

    listed = game("--list-courses")
    ids = [line.split()[0] for line in listed.stdout.splitlines()]
    if listed.returncode != 0 or ids != ["original", "sweepers", "chicanes"] or listed.stderr:
        fail("--list-courses: code %d, %r, %r" % (listed.returncode, listed.stdout, listed.stderr))
    unknown = game("--course", "nope")
    if unknown.returncode != 2 or len(unknown.stderr.splitlines()) != 1 or "nope" not in unknown.stderr:
        fail("--course nope: code %d, err %r" % (unknown.returncode, unknown.stderr))
    # A lap of format 4 on sweepers, with a digest that course never had.
    course = b"sweepers"
    header = (b"RAINLAPR" + struct.pack("<HH", 4, 5) + b"1.0.0" + struct.pack("<IH", 0, 0xFFFF) +
              struct.pack("<B", len(course)) + course + struct.pack("<Q", 1))
    start = struct.pack("<IBBBB12f", 1, 1, 1, 0, 0, *([0.0, 1.0, 0.0] * 4))
    whole = header + start
    replay = os.path.join(folder, "changed.replay")
    with open(replay, "wb") as f:
        f.write(whole + struct.pack("<I", zlib.crc32(whole) & 0xFFFFFFFF))
    changed = game("--replay", replay)
    lines = changed.stderr.splitlines()
    if changed.returncode != 2 or len(lines) != 1 or "sweepers" not in lines[0] or "changed" not in lines[0]:
        fail("a replay of a changed course: code %d, err %r" % (changed.returncode, changed.stderr))
    print("refused before any window: an unknown course, a replay of a changed one")


def settings_course(home):
    path = os.path.join(home, "config", "rainlap", "settings.toml")
    if not os.path.exists(path):
        return None
    found = re.search(r'^course = "([^"]*)"', read_bytes(path).decode(), re.MULTILINE)
    return found.group(1) if found else None


def to_course_line(run, label):
    """From Resume, chosen as the menu opens, up onto the Controls line: the
    next Up reaches the Course line."""
    run.press("Up", shot_if(run, "controls-chosen-" + label,
                            lambda s: "controls" in read_text(s, CONTROLS_LINE, YELLOW).lower()),
              "the Controls line chosen (%s)" % label)


def main(build_dir):
    def drive(runs, shots_dir, home):
        env = home_env(home)
        refusals(build_dir, env, home)
        keep_best(home, KEPT_ON_FIRST)
        data = os.path.join(home, "data", "rainlap")
        loop = os.path.join(home, "loop.toml")
        with open(loop, "w") as f:
            f.write(LOOP)

        run = Run(build_dir, shots_dir, env, 0, ["--course", loop])
        runs.append(run)
        run.lower_priority()
        end_screen(run, LOOP_CENTRE_COINS, "loop", LOOP_CENTRE_COINS, False)
        quit_cleanly(run)
        kept = read_bytes(os.path.join(data, "laps", "e2e-loop", "records.toml")).decode()
        if "best_score = %d" % LOOP_CENTRE_COINS not in kept:
            fail("the loop's records: %r" % kept)
        first = read_bytes(os.path.join(data, "laps", "original", "records.toml")).decode()
        if "best_score = %d" % KEPT_ON_FIRST not in first:
            fail("the first course's records changed: %r" % first)
        if settings_course(home) not in (None, "original"):
            fail("--course was kept as the course to race")
        print("a lap of the player's own course, %s" % run.frames())

        run = Run(build_dir, shots_dir, env, run.count)
        runs.append(run)
        run.wait_coins(1, EFFECT * 4)
        run.press("p", shot_if(run, "paused", lambda s: "course" in read_text(s, COURSE_LINE, WHITE).lower()),
                  "the menu")
        before = run.shot("menu-on-original")
        to_course_line(run, "first")
        run.press("Up", shot_if(run, "course-chosen", lambda s: "course" in read_text(s, COURSE_LINE, YELLOW).lower()),
                  "the Course line chosen")
        run.press("Right", shot_if(run, "on-sweepers",
                                   lambda s: "sweepers" in read_text(s, COURSE_LINE, YELLOW).lower()),
                  "Long Sweepers on the Course line")
        now = run.shot("menu-on-sweepers")
        if difference(before, now) < 0.03:
            fail("the frozen picture is still the first course's")
        if coins_in(now) != 0:
            fail("the count after the change reads %r" % coins_in(now))
        quit_cleanly(run)
        if settings_course(home) != "sweepers":
            fail("the course chosen was not kept")

        run = Run(build_dir, shots_dir, env, run.count)
        runs.append(run)
        run.press("p", shot_if(run, "paused-again", lambda s: "course" in read_text(s, COURSE_LINE, WHITE).lower()),
                  "the menu again")
        to_course_line(run, "again")
        run.press("Up", shot_if(run, "next-start",
                                lambda s: "sweepers" in read_text(s, COURSE_LINE, YELLOW).lower()),
                  "Long Sweepers raced at the next start")
        quit_cleanly(run)
        print("the pause menu changed the course, and the next start races it")

    in_a_home(build_dir, "courses", drive)


if __name__ == "__main__":
    main(sys.argv[1])
