"""A lap played back by the real game from a file, read off the screen.

The file is made here, field by field as the game writes one in format 2 (an
older game's, without the score): a lap with Right held from its first frame,
the pause key held throughout and the menu's keys pressed along the way (no
lap the game records holds those), at 30 frames a second for longer than the
lap takes. The game plays it back while the player holds Left, the opposite
way: the end screen shows exactly 9 coins, what a lap steered to the right
limit collects, where a lap hands off would take 18 and one steered by the
player's Left 11. Neither the recording's keys nor the player's reach the
pause menu: settings.toml and the records are byte for byte as they were (the
records moved into the first course's folder, as a first start since laps are
kept per course moves them), and nothing is kept (no best.replay appears, though 9 beats the 5 kept). A copy of
the file with one byte changed is refused: exit code 2 and one line on standard
error.

That a lap the game drove is kept as best.replay is test_laps.py's, and what
a whole lap steered right collects is checked below the binary too."""
import os
import struct
import subprocess
import sys
import zlib

from laps import RIGHT, Run, end_screen, in_a_home, keep_best, quit_cleanly, read_bytes
from rainlap_e2e import EFFECT, fail, home_env, key_down, key_up

KEPT_BEFORE = 5
SETTINGS = "music_volume = 70\neffects_volume = 30\nfullscreen = false\nquality = \"auto\"\nghost = true\n"
# Bits of the replay file's keys (its own order, kept across versions).
RIGHT_KEY, UP, DOWN, P, ENTER = 1 << 1, 1 << 2, 1 << 3, 1 << 12, 1 << 13
FRAME_MS = 1000.0 / 30
# Longer than the lap's 127 s: the frames after the finish play on the end screen.
FRAMES = 30 * 140
CURSOR_AT_REST = (400, 300)


def crafted_lap():
    """The lap as a format 2 file. The start: rain seed 1, by day, lamps on,
    the view behind the car, and a camera pose that the follow camera glides
    away from in its first frames."""
    version = b"1.0.0"
    header = b"RAINLAPR" + struct.pack("<HH", 2, len(version)) + version + struct.pack("<I", FRAMES)
    eye, view_point, up = (0.0, 3.0, -8.0), (0.0, 1.0, 0.0), (0.0, 1.0, 0.0)
    start = struct.pack("<IBBBB12f", 1, 1, 1, 0, 0, *eye, *view_point, *up, *eye)
    frames = []
    # P was down before the lap began, as the reader allows for a key held in
    # the first frame; it is never pressed, which the reader refuses in any
    # format (a pause press stops the race before its frame is recorded).
    previous = P
    for i in range(FRAMES):
        held = RIGHT_KEY | P
        tap = (UP, DOWN, ENTER)[i // 40 % 3] if i % 40 == 20 else 0
        held |= tap
        # Every key that went down since the frame before is pressed in this one.
        pressed = held & ~previous
        frames.append(struct.pack("<fHH4f2i", FRAME_MS, held, pressed, 0.0, 0.0, 0.0, 0.0, *CURSOR_AT_REST))
        previous = held
    whole = header + start + b"".join(frames)
    return whole + struct.pack("<I", zlib.crc32(whole) & 0xFFFFFFFF)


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
        crafted = os.path.join(home, "crafted.replay")
        with open(crafted, "wb") as f:
            f.write(crafted_lap())
        # The records kept before laps were kept per course move to the first
        # course's folder at the start, unchanged.
        course = os.path.join(data, "laps", "original")
        kept = {os.path.join(course, "records.toml"): read_bytes(os.path.join(data, "records.toml")),
                settings: read_bytes(settings)}
        run = Run(build_dir, shots_dir, env, 0, ["--replay", crafted])
        runs.append(run)
        run.lower_priority()
        key_down("Left")
        end_screen(run, RIGHT, "replay", KEPT_BEFORE, False)
        key_up("Left")
        quit_cleanly(run)
        for path, before in kept.items():
            if read_bytes(path) != before:
                fail("the replay changed %s" % path)
        if os.path.exists(os.path.join(course, "best.replay")):
            fail("the replay was kept as best.replay")
        damaged_replay_refused(build_dir, crafted, env)
        print("the replay, %s" % run.frames())

    in_a_home(build_dir, "replayed-lap", drive)


if __name__ == "__main__":
    main(sys.argv[1])
