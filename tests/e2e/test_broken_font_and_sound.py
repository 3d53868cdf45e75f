"""The font missing, empty, cut in half or text: one message, and the game runs
without on-screen text. The sounds broken in the same ways, or no audio device
at all: the game runs and says nothing; without its effect, 1 plays silence."""
import os
import sys
import tempfile
import time

import broken_content
from rainlap_e2e import key

FONT = "resources/Fonts/BigSpace.ttf"
EFFECT = "resources/Audio/Boing.wav"
MUSIC = "resources/Audio/Lowroad.mp3"
CANNOT_LOAD_FONT = r"Error: Cannot load font resources\\Fonts\\BigSpace\.ttf"


def press_one(mixed=None):
    """1 plays the effect; with `mixed` (SDL's disk audio output) it must play silence."""
    def check():
        before = os.path.getsize(mixed) if mixed and os.path.exists(mixed) else 0
        key("1")
        time.sleep(1.0)
        if not mixed:
            return []
        if not os.path.exists(mixed) or os.path.getsize(mixed) <= before:
            return ["no audio output written"]
        with open(mixed, "rb") as f:
            f.seek(before)
            if any(f.read()):
                return ["1 played something without the effect's file"]
        return []
    return check


def silent_effect(content, kind):
    mixed = os.path.join(tempfile.mkdtemp(dir=content.root), "mixed.raw")
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": mixed, "SDL_DISKAUDIODELAY": "5"}
    return (EFFECT, kind, "", env, press_one(mixed))


def cases(content):
    table = [
        (FONT, "missing", CANNOT_LOAD_FONT),
        (FONT, "empty", CANNOT_LOAD_FONT),
        # The font's tables are read when glyphs are made; a cut file may still open.
        (FONT, "truncated", "(%s)?" % CANNOT_LOAD_FONT),
        (FONT, "text", CANNOT_LOAD_FONT),
    ]
    table += [silent_effect(content, kind) for kind in ("missing", "empty", "text")]
    # Half a WAV is still the first half of the effect.
    table.append((EFFECT, "truncated", "", None, press_one()))
    table += [(MUSIC, kind, "") for kind in ("missing", "empty", "truncated", "text")]
    table.append((None, "with no audio device", "", {"SDL_AUDIODRIVER": "nonexistent"}, press_one()))
    return table


if __name__ == "__main__":
    broken_content.main(sys.argv[1], cases)
