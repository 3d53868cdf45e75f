"""Helpers for end-to-end tests of the real binary under X: start it, find its
windows, press keys with xdotool, capture the screen, dismiss dialogs."""
import os
import re
import subprocess
import sys
import tempfile
import time


class Game:
    def __init__(self, build_dir, env_extra=None):
        self.build_dir = build_dir
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env.update(env_extra or {})
        self.stdout = tempfile.TemporaryFile()
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(["./rainlap"], cwd=build_dir, env=env,
                                     stdout=self.stdout, stderr=self.stderr)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the game did not exit within %ss" % timeout)

    def output(self):
        self.stdout.seek(0)
        self.stderr.seek(0)
        return self.stdout.read().decode(errors="replace"), self.stderr.read().decode(errors="replace")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def windows():
    """Top-level windows as {name: id}."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    found = {}
    for m in re.finditer(r'^\s+(0x[0-9a-f]+) "([^"]*)"', out, re.M):
        found.setdefault(m.group(2), m.group(1))
    return found


def wait_window(name, timeout=30, game=None):
    end = time.time() + timeout
    while time.time() < end:
        if game is not None and game.proc.poll() is not None:
            raise AssertionError("the game exited (%s) before window %r appeared" % (game.proc.returncode, name))
        w = windows()
        for title, wid in w.items():
            if name in title:
                return wid
        time.sleep(0.2)
    raise AssertionError("window %r did not appear; windows: %s" % (name, list(windows())))


def key(name, window=None):
    cmd = ["xdotool", "key"]
    if window:
        cmd += ["--window", window]
    subprocess.run(cmd + [name], check=True)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)
