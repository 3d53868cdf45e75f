"""`cpack -G DEB` packages the installed tree under /usr, nothing more and
nothing less: the launcher and binary (executable), every generated content
file, the font's licence, the menu entry, metainfo, icons and the manual
page (which man reads without a warning). Its Depends
name no -dev package, and name the package that ships every library the game
binary links directly, as this machine resolves them."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from install_checks import ICON_SIZES, check_manual, fail, run

APP_FILES = ["usr/bin/rainlap", "usr/lib/rainlap/rainlap", "usr/share/doc/rainlap/font-copyright",
             "usr/share/man/man6/rainlap.6.gz"]


def package_files(deb):
    """{path without the leading ./: mode string} of the regular files."""
    files = {}
    for line in run(["dpkg-deb", "-c", deb]).splitlines():
        mode, path = line.split()[0], line.split()[-1]
        if mode.startswith("-"):
            files[path[2:]] = mode
    return files


def expected_files(build_dir, app_id):
    expected = set(APP_FILES)
    expected |= {"usr/share/applications/%s.desktop" % app_id, "usr/share/metainfo/%s.metainfo.xml" % app_id}
    expected |= {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (n, n, app_id) for n in ICON_SIZES}
    resources = os.path.join(build_dir, "resources")
    for folder, _, names in os.walk(resources):
        for name in names:
            if not name.startswith("."):
                rel = os.path.relpath(os.path.join(folder, name), build_dir)
                expected.add("usr/share/rainlap/" + rel)
    return expected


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


def main(build_dir):
    work = tempfile.mkdtemp(prefix="rainlap-package-")
    try:
        run(["cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build_dir, "CPackConfig.cmake")])
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        if len(debs) != 1:
            fail("cpack made %s, wanted one .deb" % debs)
        deb = os.path.join(work, debs[0])

        files = package_files(deb)
        desktop = [p for p in files if p.startswith("usr/share/applications/")]
        app_id = os.path.basename(desktop[0])[: -len(".desktop")] if desktop else "?"
        expected = expected_files(build_dir, app_id)
        if set(files) != expected:
            fail("package files differ: missing %s, unexpected %s"
                 % (sorted(expected - set(files)), sorted(set(files) - expected)))
        for path in ("usr/bin/rainlap", "usr/lib/rainlap/rainlap"):
            if files[path][3] != "x" or files[path][9] != "x":
                fail("%s is %s in the package, not executable by all" % (path, files[path]))

        fields = dict(line.split(": ", 1) for line in run(["dpkg-deb", "-f", deb]).splitlines()
                      if re.match(r"^\S+: ", line))
        if fields.get("Package") != "rainlap" or fields.get("Section") != "games":
            fail("package control fields: %s" % fields)
        depends = {re.split(r"[\s(]", d.strip())[0] for d in fields.get("Depends", "").split(",") if d.strip()}
        dev = sorted(d for d in depends if d.endswith("-dev"))
        if dev:
            fail("Depends names development packages: %s" % dev)

        unpacked = os.path.join(work, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        check_manual(os.path.join(unpacked, "usr/share/man/man6/rainlap.6.gz"))
        missing = linked_packages(os.path.join(unpacked, "usr/lib/rainlap/rainlap")) - depends
        if missing:
            fail("the game links libraries from %s, which Depends (%s) lacks" % (sorted(missing), sorted(depends)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
