"""Steering bound to other keys in settings.toml (steer_left = ["J"],
steer_right = ["L"]) collects on the real game the coins the same steering
collects with the game's own keys (A and D): on a short course of the
player's own, a lap held left until the three coins at the left limit are
taken, then held right, takes the two at the right limit as well. The lap is
driven once with J and L, once with A and D, in the same temporary home; the
course is some twenty seconds a lap, the car holds its side from well before
the first coin, and the right-hand coins stand some nine seconds after the
last left-hand one, so the count does not hang on frame times.

What a whole lap of a built-in course collects steered either way is checked
below the binary (CourseLap); this is the real keyboard path."""
import os
import sys

from laps import Run, end_screen, in_a_home, quit_cleanly
from rainlap_e2e import home_env, key_down, key_up

COURSE = """# A short loop for the steering test: coins only at the limits.
id = "e2e-steering"
name = "Steering Loop"
start = [0, 0]
ground = "grass"
pieces = [
  { line = 70 },
  { arc = { radius = 20, degrees = 180 } },
  { line = 70 },
  { arc = { radius = 20, degrees = 90 } },
  { close = true },
]
coins = [
  { from = 45, every = 8, count = 3, offset = 2.5 },
  { from = 150, every = 12, count = 2, offset = -2.5 },
]
"""
LEFT_COINS, RIGHT_COINS = 3, 2
BOUND = "[keys]\nsteer_left = [\"J\"]\nsteer_right = [\"L\"]\n"


def lap(build_dir, shots_dir, home, runs, course, left, right, label):
    """A lap held on `left` until the left-hand coins are in, then on
    `right`. Every lap scores the same, so the first lap's score is the
    course's best (as a first lap's, never a new one's) and the next only
    equals it."""
    run = Run(build_dir, shots_dir, home_env(home), len(runs) * 1000, ["--course", course])
    runs.append(run)
    key_down(left)
    run.wait_coins(LEFT_COINS)
    key_up(left)
    key_down(right)
    end_screen(run, LEFT_COINS + RIGHT_COINS, label, LEFT_COINS + RIGHT_COINS, False)
    key_up(right)
    quit_cleanly(run)
    print("%s: %d coins held left, then %d held right, %s" % (label, LEFT_COINS, RIGHT_COINS, run.frames()))


def drive(runs, shots_dir, home):
    course = os.path.join(home, "steering.toml")
    with open(course, "w") as f:
        f.write(COURSE)
    settings = os.path.join(home, "config", "rainlap", "settings.toml")
    os.makedirs(os.path.dirname(settings))
    with open(settings, "w") as f:
        f.write(BOUND)
    lap(sys.argv[1], shots_dir, home, runs, course, "j", "l", "bound")
    os.remove(settings)
    lap(sys.argv[1], shots_dir, home, runs, course, "a", "d", "own")


if __name__ == "__main__":
    in_a_home(sys.argv[1], "bound-steering", drive)
