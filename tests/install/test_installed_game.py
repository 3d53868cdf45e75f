"""`cmake --install` lays out a game that runs from anywhere: installed into a
temporary prefix, the tree is then moved elsewhere and started through a
symbolic link from a folder without any content, with the command its menu
entry names, in German (LANGUAGE=de over LANG=C.UTF-8). Its window opens with
the menu entry's name as its X11 class (so desktops show it under the entry),
the HUD's coin count is drawn in German (so shaders, models, the linked font
and the installed catalogues in share/locale were found), and Escape ends it
with code 0. Every catalogue of the build is installed. The menu entry and the
AppStream metainfo pass their validators without a remark, name each other and
carry their texts in each of the catalogues' languages, the metainfo lists
this version with its notes, the icon the entry names is there at every size,
as the size its folder says, and the manual page is installed where man finds
it."""
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
from install_checks import (ICON_SIZES, built_languages, check_manual, check_metainfo, fail,  # noqa: E402
                            project_version, run)
from rainlap_e2e import LANGUAGE_VARIABLES, Windows, coins_in, private_display, screenshot  # noqa: E402

MAIN_WINDOW = "OpenGL Template"


def only(folder, pattern):
    found = [name for name in os.listdir(folder) if re.fullmatch(pattern, name)]
    if len(found) != 1:
        fail("expected one %s in %s, found %s" % (pattern, folder, found))
    return os.path.join(folder, found[0])


def check_metadata(prefix, version, languages):
    """Returns the menu entry's Exec line and the window class it expects."""
    desktop = only(os.path.join(prefix, "share", "applications"), r".+\.desktop")
    metainfo = only(os.path.join(prefix, "share", "metainfo"), r".+\.metainfo\.xml")
    remarks = run(["desktop-file-validate", desktop]).strip()
    if remarks:
        fail("desktop-file-validate has remarks on %s:\n%s" % (desktop, remarks))
    check_metainfo(metainfo, version, languages)

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop, encoding="utf-8")
    entry = entry["Desktop Entry"]
    for language in languages:
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            if not entry.get("%s[%s]" % (key, language)):
                fail("the menu entry has no %s[%s]" % (key, language))
    if "ActionGame" not in entry["Categories"].split(";"):
        fail("menu entry categories %r lack ActionGame" % entry["Categories"])
    component = ET.parse(metainfo).getroot()
    launchable = component.findtext("launchable")
    if launchable != os.path.basename(desktop):
        fail("metainfo launches %r, the menu entry is %r" % (launchable, os.path.basename(desktop)))
    screenshot_url = component.findtext("screenshots/screenshot/image", "")
    if not screenshot_url.startswith("https://") or "/v%s/" % version not in screenshot_url:
        fail("metainfo's screenshot %r is not pinned to the tag v%s" % (screenshot_url, version))
    # Desktops match a window to its entry by the entry's file name or its StartupWMClass.
    name = os.path.basename(desktop)[: -len(".desktop")]
    if entry.get("StartupWMClass") != name:
        fail("the menu entry's StartupWMClass is %r, its name %r" % (entry.get("StartupWMClass"), name))

    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                            entry["Icon"] + ".png")
        if not os.path.exists(icon):
            fail("no %dpx icon %s" % (size, icon))
        shape = run(["identify", "-format", "%w %h %A", icon]).split()
        if shape[:2] != [str(size)] * 2 or shape[2].lower() in ("false", "undefined"):
            fail("%s is %s, wanted %d x %d with alpha" % (icon, " ".join(shape), size, size))
    return entry["Exec"], name


def check_catalogues(prefix, languages):
    """Every catalogue the build compiled is installed where gettext looks for it."""
    for language in languages:
        if not os.path.isfile(os.path.join(prefix, "share", "locale", language, "LC_MESSAGES", "rainlap.mo")):
            fail("the %s catalogue is not installed under share/locale" % language)


def wait_main_window(windows, timeout):
    """The id of the game's window, from its map event."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        got = windows.next_event(min(1.0, max(0.0, deadline - time.time())))
        if got and got[0] == "map" and windows.name(got[1]) == MAIN_WINDOW:
            return hex(got[1].id)
    raise AssertionError("window %r did not appear within %d s" % (MAIN_WINDOW, timeout))


def check_window_class(window, wanted):
    found = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', run(["xprop", "-id", window, "WM_CLASS"]))
    if not found or found.groups() != (wanted, wanted):
        fail("the window's WM_CLASS is %s, the menu entry's name %r"
             % (found.groups() if found else "unset", wanted))


def start_and_quit(command, window_class, path_dir, cwd):
    # The player's files in the test's own folder, not in whoever runs it's home.
    env = {name: value for name, value in os.environ.items() if name not in LANGUAGE_VARIABLES}
    env.update(SDL_AUDIODRIVER="dummy", PATH=path_dir + os.pathsep + os.environ.get("PATH", ""),
               HOME=cwd, XDG_CONFIG_HOME=os.path.join(cwd, "config"), XDG_DATA_HOME=os.path.join(cwd, "data"),
               LANGUAGE="de", LANG="C.UTF-8")
    log = tempfile.TemporaryFile()
    windows = Windows()  # before the game starts, so its window's map is seen
    game = subprocess.Popen(command.split(), cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT)

    def output():
        log.seek(0)
        return log.read().decode(errors="replace")

    try:
        try:
            window = wait_main_window(windows, 60)
        except AssertionError as e:
            fail("%s (game %s)\n%s" % (e, "running" if game.poll() is None else "exited %s" % game.returncode,
                                       output()))
        check_window_class(window, window_class)
        # The count goes up once the car reaches the first coins; any count shows the HUD was drawn.
        shot = os.path.join(cwd, "hud.png")
        end = time.time() + 60
        count = None
        while not isinstance(count, int):
            if time.time() > end or game.poll() is not None:
                fail("the installed game never drew its coin count in German (read %r)\n%s" % (count, output()))
            time.sleep(0.2)
            count = coins_in(screenshot(window, shot), "deu")
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        try:
            code = game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("the installed game did not end within 30 s of Escape")
        if code != 0:
            fail("exit code %s after Escape, expected 0\n%s" % (code, output()))
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        windows.close()


def main(build_dir):
    work = tempfile.mkdtemp(prefix="rainlap-install-")
    try:
        installed = os.path.join(work, "installed")
        run(["cmake", "--install", build_dir, "--prefix", installed])
        # Nothing may point back at the install prefix or at the build: move the tree.
        moved = os.path.join(work, "moved")
        os.rename(installed, moved)
        languages = built_languages(build_dir)
        command, window_class = check_metadata(moved, project_version(build_dir), languages)
        check_manual(os.path.join(moved, "share", "man", "man6", "rainlap.6.gz"))
        check_catalogues(moved, languages)
        links = os.path.join(work, "links")
        os.makedirs(links)
        os.symlink(os.path.join(moved, "bin", "rainlap"), os.path.join(links, "rainlap"))
        elsewhere = os.path.join(work, "elsewhere")
        os.makedirs(elsewhere)
        with private_display():
            start_and_quit(command, window_class, links, elsewhere)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
