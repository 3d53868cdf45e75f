"""What both install tests need: the icon sizes, stopping with a reason,
running a tool that must succeed, the project's version and languages, and
the checks of the manual page and the AppStream metainfo."""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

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


def project_version(build_dir):
    """The version the build was configured with, as CMake's project() gave it."""
    with open(os.path.join(build_dir, "CMakeCache.txt")) as cache:
        found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(\S+)$", cache.read(), re.M)
    if not found:
        fail("no project version in %s/CMakeCache.txt" % build_dir)
    return found.group(1)


def built_languages(build_dir):
    """The codes of the catalogues the build compiled into its locale folder."""
    locale = os.path.join(build_dir, "locale")
    found = sorted(name for name in os.listdir(locale)
                   if os.path.isfile(os.path.join(locale, name, "LC_MESSAGES", "rainlap.mo")))
    if not found:
        fail("the build has no catalogue in %s" % locale)
    return found


def check_metainfo(path, version, languages=()):
    """The validator passes it without a single remark, even a pedantic one,
    its newest release is this version, with its notes, and its summary and
    each paragraph of its description are there in each of `languages`."""
    out = run(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color", path])
    remarks = [line for line in out.splitlines() if re.match(r"^[EWIP]: ", line)]
    if remarks:
        fail("appstreamcli has remarks on %s:\n%s" % (path, "\n".join(remarks)))
    release = ET.parse(path).getroot().find("releases/release")
    if release is None or release.get("version") != version:
        fail("the metainfo's newest release is %s, the version %s"
             % (None if release is None else release.get("version"), version))
    if not release.findall("description/p") or not release.findall("description/ul/li"):
        fail("release %s in the metainfo has no notes" % version)
    component = ET.parse(path).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    english = len([p for p in component.findall("description/p") if lang not in p.attrib])
    for language in languages:
        summaries = [s for s in component.findall("summary") if s.get(lang) == language]
        paragraphs = [p for p in component.findall("description/p") if p.get(lang) == language]
        if len(summaries) != 1 or len(paragraphs) != english:
            fail("the metainfo has %d summaries and %d of %d paragraphs in %s"
                 % (len(summaries), len(paragraphs), english, language))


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
    for word in ("--help", "--version", "--fullscreen", "--windowed", "--quality", "--replay", "--language",
                 "LANGUAGE", "settings.toml", "records.toml", "best.replay", "F12", "--course", "--list-courses",
                 "COURSES"):
        if word not in text:
            fail("the manual page does not mention %s" % word)
