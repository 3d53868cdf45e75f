"""A steered lap driven by the real game, kept, and played back by a second
start of it, read off the screen.

The lap, steered to the right limit: 9 coins, a new best over the 5 kept
before the game starts (Best: 9, New best!). Right is held from the first
frame; D flies the free view sideways, and the lap ends in the free view: R
must bring back the whole scene in the first frames after the restart, not
only the sky's colour and the coin count.

The lap is kept as best.replay. A second start plays back a copy of it as an
older game would have kept it (format 2), with the pause key held throughout
and the menu's keys pressed along the way (a crafted file: no lap the game
records holds them), while the player holds Left, the opposite way: the same
end screen, exactly 9 coins, where a lap hands off would take 18 and one
steered by the player's Left 11. Neither the recording's keys nor the
player's reach the race or the pause menu: settings.toml, the records and
best.replay are byte for byte as they were. A copy of the file with one byte
changed is refused: exit code 2 and one line on standard error."""
import os
import struct
import subprocess
import sys
import zlib

from laps import (HANDS_OFF, RIGHT, Run, changed, end_screen, enter_free_view, in_a_home, keep_best, quit_cleanly,
                  read_bytes, restart_in_free_view)
from rainlap_e2e import EFFECT, fail, home_env, key_down, key_up

KEPT_BEFORE = 5
SETTINGS = "music_volume = 70\neffects_volume = 30\nfullscreen = false\nquality = \"auto\"\nghost = true\n"
# Bits of the replay file's keys (its own order, kept across versions).
UP, DOWN, P, ENTER = 1 << 2, 1 << 3, 1 << 12, 1 << 13
FRAME_BYTES, START_BYTES = 32, 56


def as_older_game_with_menu_keys(data):
    """The format 3 lap rewritten as format 2 (no score), P held from the
    first frame and Up, Down and Enter tapped every so often."""
    if data[:8] != b"RAINLAPR" or struct.unpack_from("<H", data, 8)[0] != 3:
        fail("best.replay is not a format 3 replay: %r" % data[:12])
    name_length = struct.unpack_from("<H", data, 10)[0]
    count_at = 12 + name_length
    frames = struct.unpack_from("<I", data, count_at)[0]
    header = bytearray(data[:count_at + 4])
    struct.pack_into("<H", header, 8, 2)
    body = bytearray(data[count_at + 6:-4])
    if len(body) != START_BYTES + frames * FRAME_BYTES:
        fail("best.replay's frames do not fill it")
    previous = 0
    for i in range(frames):
        at = START_BYTES + i * FRAME_BYTES + 4
        held, pressed = struct.unpack_from("<HH", body, at)
        held |= P
        tap = (UP, DOWN, ENTER)[i // 40 % 3] if i % 40 == 20 else 0
        if tap and not previous & tap:
            held |= tap
            pressed |= tap
        struct.pack_into("<HH", body, at, held, pressed)
        previous = held
    whole = bytes(header) + bytes(body)
    return whole + struct.pack("<I", zlib.crc32(whole) & 0xffffffff)


def damaged_replay_refused(build_dir, replay, env):
    """A copy of the replay with one byte changed in the middle of its frames:
    refused before any window, with exit code 2 and one line naming the file."""
    data = bytearray(read_bytes(replay))
    data[len(data) // 2] ^= 0x01
    damaged = replay + ".damaged"
    with open(damaged, "wb") as f:
        f.write(data)
    refused = subprocess.run(["./rainlap", "--replay", damaged], cwd=build_dir, capture_output=True, text=True,
                             timeout=EFFECT, env=dict(os.environ, **env))
    lines = refused.stderr.splitlines()
    if refused.returncode != 2 or len(lines) != 1 or damaged not in lines[0]:
        fail("a damaged replay: code %d, err %r" % (refused.returncode, refused.stderr))
    os.remove(damaged)


def main(build_dir):
    def drive(runs, shots_dir, home):
        env = home_env(home)
        keep_best(home, KEPT_BEFORE)
        settings = os.path.join(home, "config", "rainlap", "settings.toml")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as f:
            f.write(SETTINGS)
        data = os.path.join(home, "data", "rainlap")
        run = Run(build_dir, shots_dir, env)
        runs.append(run)
        key_down("Right")
        if run.coins_shown("start") != 0:
            fail("the race does not start at Coins: 0")
        run.wait_coins(1)
        key_up("Right")
        current = enter_free_view(run)
        run.press("d", changed(run, current, 0.02, "free-d"), "D flying the free view")
        end_screen(run, RIGHT, "right", RIGHT, True)
        restart_in_free_view(run)
        quit_cleanly(run)
        driven = run.frames()

        replay = os.path.join(data, "best.replay")
        crafted = os.path.join(home, "crafted.replay")
        with open(crafted, "wb") as f:
            f.write(as_older_game_with_menu_keys(read_bytes(replay)))
        kept = {path: read_bytes(path) for path in (replay, os.path.join(data, "records.toml"), settings)}
        run = Run(build_dir, shots_dir, env, run.count, ["--replay", crafted])
        runs.append(run)
        key_down("Left")
        end_screen(run, RIGHT, "replay", RIGHT, False)
        key_up("Left")
        quit_cleanly(run)
        for path, before in kept.items():
            if read_bytes(path) != before:
                fail("the replay changed %s" % path)
        damaged_replay_refused(build_dir, replay, env)
        print("the lap, %s; the replay, %s (hands off would take %d)" % (driven, run.frames(), HANDS_OFF))

    in_a_home(build_dir, "replayed-lap", drive)


if __name__ == "__main__":
    main(sys.argv[1])
