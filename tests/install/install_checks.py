"""What both install tests need: the icon sizes, stopping with a reason, and
running a tool that must succeed."""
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
