"""`cpack -G DEB` packages the installed tree under /usr, nothing more and
nothing less: the command in /usr/games and the binary (executable), every
generated content file, the font as a relative link to Debian's, every
catalogue of the build (usr/share/locale/LANG/LC_MESSAGES/rainlap.mo, the
build's own bytes), the copyright file (DEP-5) and changelog, the menu entry,
metainfo, icons and the manual page (which man reads without a warning). lintian finds no error and
no warning in it. Its Depends name fonts-play and no -dev package, and name
the package that ships every library the game binary links directly, as this
machine resolves them. The binary carries Debian's hardening, and the
version is the same in the package, the changelog, the metainfo, the manual
page and --version."""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

from install_checks import ICON_SIZES, built_languages, check_manual, check_metainfo, fail, project_version, run

APP_FILES = ["usr/games/rainlap", "usr/lib/rainlap/rainlap", "usr/share/doc/rainlap/copyright",
             "usr/share/doc/rainlap/changelog.gz", "usr/share/man/man6/rainlap.6.gz",
             "usr/share/doc/rainlap/courses.md"] + ["usr/share/doc/rainlap/examples/%s.toml" % course
                                                     for course in ("original", "sweepers", "chicanes")]
FONT_LINK = "usr/share/rainlap/resources/Fonts/BigSpace.ttf"
DEBIAN_FONT = "/usr/share/fonts/truetype/play/Play-Bold.ttf"


def package_files(deb):
    """{path without the leading ./: mode string} of the regular files, and
    {path: target} of the links."""
    files, links = {}, {}
    for line in run(["dpkg-deb", "-c", deb]).splitlines():
        mode = line.split()[0]
        if mode.startswith("-"):
            files[line.split()[-1][2:]] = mode
        elif mode.startswith("l"):
            path, target = line.split(" -> ")
            links[path.split()[-1][2:]] = target
    return files, links


def expected_files(build_dir, app_id):
    expected = set(APP_FILES)
    expected |= {"usr/share/applications/%s.desktop" % app_id, "usr/share/metainfo/%s.metainfo.xml" % app_id}
    expected |= {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (n, n, app_id) for n in ICON_SIZES}
    resources = os.path.join(build_dir, "resources")
    for folder, _, names in os.walk(resources):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), build_dir)
            if not name.startswith(".") and not rel.startswith(os.path.join("resources", "Fonts")):
                expected.add("usr/share/rainlap/" + rel)
    return expected | set(catalogues(build_dir))


def catalogues(build_dir):
    """{path in the package: the build's file} of every compiled catalogue."""
    return {"usr/share/locale/%s/LC_MESSAGES/rainlap.mo" % language:
            os.path.join(build_dir, "locale", language, "LC_MESSAGES", "rainlap.mo")
            for language in built_languages(build_dir)}


def linked_packages(binary):
    """Package names that ship the libraries `binary` names as NEEDED."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run(["readelf", "-d", binary]))
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", binary]), re.M))
    packages = set()
    for lib in needed:
        if lib not in resolved:
            fail("ldd does not resolve %s" % lib)
        paths = [resolved[lib], os.path.realpath(resolved[lib])]
        owner = subprocess.run(["dpkg", "-S"] + paths, capture_output=True, text=True).stdout
        if not owner:
            fail("no installed package ships %s (%s)" % (lib, paths))
        packages.add(owner.splitlines()[0].split(":")[0])
    return packages


def check_hardening(binary):
    """What Debian's hardening flags leave in a binary: a position-independent
    executable, relocations read-only and bound at start, the stack protector
    and fortified libc calls."""
    dynamic = run(["readelf", "-d", binary])
    found = {
        "PIE (ELF type DYN)": re.search(r"^\s*Type:\s+DYN", run(["readelf", "-h", binary]), re.M),
        "PIE flag": re.search(r"\(FLAGS_1\).*\bPIE\b", dynamic),
        "RELRO": re.search(r"^\s*GNU_RELRO\b", run(["readelf", "-lW", binary]), re.M),
        "BIND_NOW": re.search(r"\(FLAGS\).*\bBIND_NOW\b|\(BIND_NOW\)", dynamic),
    }
    symbols = run(["readelf", "--dyn-syms", "-W", binary])
    found["stack protector"] = "__stack_chk_fail" in symbols
    found["fortified calls"] = re.search(r"\b__\w+_chk\b", symbols.replace("__stack_chk_fail", ""))
    missing = [name for name, there in found.items() if not there]
    if missing:
        fail("the game binary lacks hardening: %s" % ", ".join(missing))


def check_copyright(path):
    """Debian's machine-readable format, our licence for everything, the
    font's licence for the font."""
    with open(path) as f:
        text = f.read()
    if not text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
        fail("%s is not in the machine-readable format:\n%s" % (path, text[:200]))
    paragraphs = [dict(re.findall(r"^(\S+): ?(.*)$", p, re.M)) for p in text.split("\n\n")]
    files = {p["Files"]: p for p in paragraphs if "Files" in p}
    wanted = {"*": ("The Rainlap developers", "GPL-3+"),
              "usr/share/rainlap/resources/Fonts/*": ("Jonas Hecksher", "OFL-1.1")}
    for pattern, (holder, licence) in wanted.items():
        if pattern not in files or holder not in files[pattern].get("Copyright", "") \
                or files[pattern].get("License") != licence:
            fail("%s does not give %s to %s under %s" % (path, pattern, holder, licence))
    texts = {p["License"] for p in paragraphs if "License" in p and "Files" not in p}
    if not {"GPL-3+", "OFL-1.1"} <= texts:
        fail("%s lacks a stand-alone licence paragraph: has %s" % (path, sorted(texts)))


def check_versions(unpacked, fields, app_id, version, languages):
    if fields.get("Version") != version:
        fail("package version %s, project version %s" % (fields.get("Version"), version))
    with gzip.open(os.path.join(unpacked, "usr/share/doc/rainlap/changelog.gz"), "rt") as f:
        top = f.readline()
    if not top.startswith("rainlap (%s) " % version):
        fail("the changelog starts %r, not with version %s" % (top, version))
    check_metainfo(os.path.join(unpacked, "usr/share/metainfo/%s.metainfo.xml" % app_id), version, languages)
    with gzip.open(os.path.join(unpacked, "usr/share/man/man6/rainlap.6.gz"), "rt") as f:
        header = f.readline()
    if '"Rainlap %s"' % version not in header:
        fail("the manual page's header %r does not name version %s" % (header, version))
    said = run([os.path.join(unpacked, "usr/lib/rainlap/rainlap"), "--version"]).strip()
    if said != "rainlap %s" % version:
        fail("--version says %r, the package is %s" % (said, version))


def main(build_dir):
    version = project_version(build_dir)
    work = tempfile.mkdtemp(prefix="rainlap-package-")
    try:
        run(["cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build_dir, "CPackConfig.cmake")])
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        if len(debs) != 1:
            fail("cpack made %s, wanted one .deb" % debs)
        deb = os.path.join(work, debs[0])
        # Overrides, if ever needed, go in the package with their reason beside them.
        run(["lintian", "--fail-on", "error,warning", "--no-tag-display-limit", deb])

        files, links = package_files(deb)
        desktop = [p for p in files if p.startswith("usr/share/applications/")]
        app_id = os.path.basename(desktop[0])[: -len(".desktop")] if desktop else "?"
        expected = expected_files(build_dir, app_id)
        if set(files) != expected:
            fail("package files differ: missing %s, unexpected %s"
                 % (sorted(expected - set(files)), sorted(set(files) - expected)))
        for path in ("usr/games/rainlap", "usr/lib/rainlap/rainlap"):
            if files[path][3] != "x" or files[path][9] != "x":
                fail("%s is %s in the package, not executable by all" % (path, files[path]))
        font_target = os.path.normpath(os.path.join("/", os.path.dirname(FONT_LINK), links.get(FONT_LINK, "")))
        if links.get(FONT_LINK, "/").startswith("/") or font_target != DEBIAN_FONT:
            fail("%s should be a relative link to %s; the links are %s" % (FONT_LINK, DEBIAN_FONT, links))

        fields = dict(line.split(": ", 1) for line in run(["dpkg-deb", "-f", deb]).splitlines()
                      if re.match(r"^\S+: ", line))
        if fields.get("Package") != "rainlap" or fields.get("Section") != "games":
            fail("package control fields: %s" % fields)
        depends = {re.split(r"[\s(]", d.strip())[0] for d in fields.get("Depends", "").split(",") if d.strip()}
        dev = sorted(d for d in depends if d.endswith("-dev"))
        if dev:
            fail("Depends names development packages: %s" % dev)
        if "fonts-play" not in depends:
            fail("Depends (%s) lacks fonts-play, whose font the game links to" % sorted(depends))

        unpacked = os.path.join(work, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        for packaged, built in catalogues(build_dir).items():
            with open(os.path.join(unpacked, packaged), "rb") as a, open(built, "rb") as b:
                if a.read() != b.read():
                    fail("%s in the package is not the build's %s" % (packaged, built))
        check_manual(os.path.join(unpacked, "usr/share/man/man6/rainlap.6.gz"))
        check_copyright(os.path.join(unpacked, "usr/share/doc/rainlap/copyright"))
        binary = os.path.join(unpacked, "usr/lib/rainlap/rainlap")
        check_hardening(binary)
        check_versions(unpacked, fields, app_id, version, built_languages(build_dir))
        missing = linked_packages(binary) - depends
        if missing:
            fail("the game links libraries from %s, which Depends (%s) lacks" % (sorted(missing), sorted(depends)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
