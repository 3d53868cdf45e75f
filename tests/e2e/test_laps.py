"""A whole lap of the real game and the start of a second, read off the screen.

Lap 1, hands off: 18 coins, every coin within reach of the centre line. On the
way: the focus moved to another window and back (no frame is drawn meanwhile,
and the car did not jump ahead on resuming), and V from behind the car to the
view from high above; there, H to night, F through the real keyboard
switching the car's lamps off and on (their teal light on the road ahead goes
and comes back). Lap 1 holds only what needs the car on the centre line, so
that it fits in the lap on a slow machine.
Lap 1 ends on the end screen, and R starts the next one at "Coins: 0".
Lap 2, steered to the left limit (what a whole lap of it collects, 11 coins,
and that it sets no best are checked below the binary, in the rules' own
tests). Begun at night, H brings the day back. On the way, V on round the
ring: two more follow views, each changing the picture, then the free view,
where the mouse turns it, W and S fly it, A flies it sideways (A steers left
too, where the car already is); V from there back to the view behind the car,
and Escape.

The player's files live in a temporary home, where a best of 10 is written
before the game starts: lap 1 beats it (Best: 18, New best!).
test_replayed_lap.py plays a lap back, beside this script; what R does in
every view, the free view included, is checked below the binary
(ScenePicture.TheFramesAfterARestartShowTheSceneInEveryView)."""
import sys

from laps import (FIRST_LEFT, HANDS_OFF, Run, day_again, end_screen, free_view_turn_fly_and_sideways, in_a_home,
                  keep_best, night_from_high_above, pause_by_focus, quit_cleanly, restart, shows_sky)
from rainlap_e2e import fail, home_env, key_down, key_up


def main(build_dir):
    def drive(runs, shots_dir, home):
        keep_best(home, 10)
        run = Run(build_dir, shots_dir, home_env(home))
        runs.append(run)
        if run.coins_shown("first") != 0:
            fail("the race does not start at Coins: 0")
        run.lower_priority()
        # Lap 1, hands off.
        pause_by_focus(run)
        night_from_high_above(run)
        end_screen(run, HANDS_OFF, "hands-off", HANDS_OFF, True)
        # Lap 2 at the left limit: Left held from before the restart, so the
        # car is there within 5 units, well before the first coin there (70).
        # Let go once a coin shows it is under way: the car keeps its offset,
        # and in the free view Left would move the camera.
        key_down("Left")
        restart(run, "hands-off", HANDS_OFF, FIRST_LEFT)
        day_again(run)
        run.wait_coins(1)
        key_up("Left")
        # On round the ring from high above: two more views, the free view, and the first again.
        free_view_turn_fly_and_sideways(run, "a", 3)
        run.press("v", shows_sky(run, "left-view-0"), "the first view after the free view")
        quit_cleanly(run)
        print("a lap and more, %s" % run.frames())

    in_a_home(build_dir, "laps", drive)


if __name__ == "__main__":
    main(sys.argv[1])
