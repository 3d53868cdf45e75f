"""The font missing, empty, cut in half or text: one message, and the game runs
without on-screen text. The sounds broken in the same ways, or no audio device
at all: the game runs and says nothing; without its effect 1 plays silence,
with half of it 1 still plays what is left."""
import os
import sys
import tempfile
import wave

import broken_content
from broken_content import Case
from rainlap_e2e import MixedAudio, key

FONT = broken_content.FONT
EFFECT = "resources/Audio/Boing.wav"
MUSIC = "resources/Audio/Lowroad.mp3"
CANNOT_LOAD_FONT = r"Error: Cannot load font resources\\Fonts\\BigSpace\.ttf"


def press_one(audio, seconds, loud):
    """1 through the real keyboard: what the mixer writes in the span the
    effect could take is all silence (loud False) or holds sound (loud True)."""
    def check(game):
        start, end = audio.after_key(game, "1", seconds)
        heard = audio.loud_bytes(start, end)
        if loud and not heard:
            return ["1 played nothing from the cut effect"]
        if not loud and heard:
            return ["1 played something without the effect's file"]
        return []
    return check


def press_one_without_device(game):
    """No device, nothing to record: 1 must only not stop the game (the exit
    code after Escape tells)."""
    key("1")
    game.wait_frames(3)
    return [] if game.proc.poll() is None else ["the game ended on 1"]


def effect_case(content, kind):
    with wave.open(os.path.join(content.pristine, EFFECT)) as w:
        seconds = w.getnframes() / w.getframerate()
    audio = MixedAudio(tempfile.mkdtemp(dir=content.root))
    # Half a WAV is still the first half of the effect.
    return Case(EFFECT, kind, "", audio.env(), press_one(audio, seconds, loud=kind == "truncated"))


def cases(content):
    table = [
        Case(FONT, "missing", CANNOT_LOAD_FONT),
        Case(FONT, "empty", CANNOT_LOAD_FONT),
        # The font's tables are read when glyphs are made: the cut file still opens.
        Case(FONT, "truncated", ""),
        Case(FONT, "text", CANNOT_LOAD_FONT),
    ]
    table += [effect_case(content, kind) for kind in ("missing", "empty", "truncated", "text")]
    table += [Case(MUSIC, kind, "") for kind in ("missing", "empty", "truncated", "text")]
    table.append(Case(None, "with no audio device", "", {"SDL_AUDIODRIVER": "nonexistent"},
                      press_one_without_device))
    return table


if __name__ == "__main__":
    broken_content.main(sys.argv[1], cases)
