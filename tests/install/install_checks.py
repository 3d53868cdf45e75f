"""What both install tests need: the icon sizes, stopping with a reason,
running a tool that must succeed, and the manual page's check."""
import os
import re
import subprocess
import sys

# The hicolor sizes the content generator draws the menu icon at.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(cmd, **kwargs):
    """The tool's standard output; a failure stops the test with everything it printed."""
    done = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(cmd), done.returncode, done.stdout, done.stderr))
    return done.stdout


def check_manual(page):
    """The manual page is there, man reads it without a warning, and it
    describes the command line and the player's files."""
    if not os.path.exists(page):
        fail("no manual page %s" % page)
    done = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="0"))
    if done.returncode != 0 or done.stderr.strip():
        fail("man -l %s: exit %d, %s" % (page, done.returncode, done.stderr.strip()))
    text = re.sub(r".\x08", "", done.stdout)
    for word in ("--help", "--version", "--fullscreen", "--windowed", "--quality", "--replay", "settings.toml",
                 "records.toml", "best.replay", "F12"):
        if word not in text:
            fail("the manual page does not mention %s" % word)
