#!/usr/bin/env python3
"""The Debian package: built by scripts/package.sh into a folder of its own,
it holds exactly the expected files, lintian finds no error and no warning,
the metainfo and the desktop entry validate, and the programs unpacked from
it run: --version, a conversion, the shared libraries they need.

test_package.py SOURCE_DIR PACKAGE_BUILD_DIR VERSION
"""
import gzip
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

APP_ID = "io.github.kurelpaint.Kurel"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def expected_files():
    files = {
        "usr/bin/kurel", "usr/bin/kurel-convert", "usr/share/kurel/kurel380.dat",
        "usr/share/applications/%s.desktop" % APP_ID, "usr/share/metainfo/%s.metainfo.xml" % APP_ID,
        "usr/share/doc/kurel/copyright", "usr/share/doc/kurel/changelog.gz",
        "usr/share/man/man1/kurel.1.gz", "usr/share/man/man1/kurel-convert.1.gz",
    }
    files |= {"usr/share/icons/hicolor/%dx%d/apps/kurel.png" % (n, n) for n in ICON_SIZES}
    return files


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=240, **kwargs)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def main():
    source, build, version = sys.argv[1:4]
    problems = []
    made = run([os.path.join(source, "scripts", "package.sh"), build])
    if made.returncode != 0:
        print(made.stdout[-4000:], made.stderr[-4000:])
        sys.exit("scripts/package.sh failed")
    deb = os.path.join(build, "kurel_%s_%s.deb" % (version, run(["dpkg", "--print-architecture"]).stdout.strip()))
    if not os.path.isfile(deb):
        sys.exit("no package " + deb)

    # The files, their owners and modes.
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    files = {}
    for row in listing:
        mode, owner, _size, _date, _time, name = row.split(None, 5)
        name = name[2:] if name.startswith("./") else name
        if not mode.startswith("d"):
            files[name] = mode
        if owner != "root/root":
            problems.append("%s is owned by %s" % (name, owner))
    if set(files) != expected_files():
        problems.append("files missing: %s; not expected: %s" % (sorted(expected_files() - set(files)),
                                                                 sorted(set(files) - expected_files())))
    for name, mode in files.items():
        want = "-rwxr-xr-x" if name.startswith("usr/bin/") else "-rw-r--r--"
        if mode != want:
            problems.append("%s has mode %s, not %s" % (name, mode, want))

    fields = {key: run(["dpkg-deb", "-f", deb, key]).stdout.strip() for key in ("Package", "Version", "Depends")}
    if fields["Package"] != "kurel" or fields["Version"] != version:
        problems.append("control: %s" % fields)
    for library in ("libpng16-16", "libsdl2-2.0-0", "libc6"):
        if library not in fields["Depends"]:
            problems.append("Depends lacks %s: %s" % (library, fields["Depends"]))

    # lintian: no error, no warning.
    checked = run(["lintian", "--allow-root", "--no-cfg", deb])
    tags = [t for t in checked.stdout.splitlines() if t[:2] in ("E:", "W:")]
    if tags:
        problems.append("lintian:\n" + "\n".join(tags))

    with tempfile.TemporaryDirectory(prefix="kurel-package-") as tmp:
        root = os.path.join(tmp, "root")
        if run(["dpkg-deb", "-x", deb, root]).returncode != 0:
            sys.exit("dpkg-deb -x failed")
        usr = os.path.join(root, "usr")

        metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
        valid = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
        notes = [n for n in valid.stdout.splitlines() if n[:2] in ("E:", "W:", "I:")]
        if valid.returncode != 0 or notes:
            problems.append("appstreamcli validate:\n" + valid.stdout)
        desktop = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
        checked = run(["desktop-file-validate", desktop])
        if checked.returncode != 0 or checked.stdout.strip() or checked.stderr.strip():
            problems.append("desktop-file-validate:\n" + checked.stdout + checked.stderr)

        # Every size is the same drawing: the largest, averaged down, gives each smaller one.
        icons = os.path.join(usr, "share", "icons", "hicolor")
        largest = Image.open(os.path.join(icons, "256x256", "apps", "kurel.png")).convert("RGBA")
        for n in ICON_SIZES:
            icon = os.path.join(icons, "%dx%d" % (n, n), "apps", "kurel.png")
            if png_size(icon) != (n, n):
                problems.append("%s is %s" % (icon, png_size(icon)))
                continue
            ours = Image.open(icon).convert("RGBA")
            scaled = largest.resize((n, n), Image.Resampling.BOX)
            difference = sum(abs(a - b) for p, q in zip(ours.getdata(), scaled.getdata()) for a, b in zip(p, q))
            if difference / (4 * n * n) > 4:
                problems.append("the %dx%d icon is not the 256x256 drawing: mean difference %.1f"
                                % (n, n, difference / (4 * n * n)))
            # The frame starts 2 of the drawing's 64 units in: at 16 pixels, within the corner pixel.
            corner = ours.getpixel((0, 0))[3]
            corner_right = corner == 0 if n >= 32 else 0 < corner < 255
            if not corner_right or ours.getpixel((n // 2, n // 2))[3] != 255:
                problems.append("the %dx%d icon's corner is not clear or its middle not opaque" % (n, n))

        with gzip.open(os.path.join(usr, "share", "doc", "kurel", "changelog.gz"), "rt") as f:
            first = f.readline()
        if not first.startswith("kurel (%s) " % version):
            problems.append("changelog starts with " + first)

        # The programs run from the unpacked tree, with the system's shared libraries.
        for program in ("kurel", "kurel-convert"):
            path = os.path.join(usr, "bin", program)
            done = run([path, "--version"], env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
            if done.returncode != 0 or not done.stdout.strip().endswith(version):
                problems.append("%s --version: %d %r %r" % (program, done.returncode, done.stdout, done.stderr))
            needed = run(["readelf", "-d", path]).stdout
            if "libpng16.so" not in needed:
                problems.append(program + " does not link the shared libpng")
            sections = run(["readelf", "-S", "-W", path]).stdout
            for section in (".symtab", ".comment", ".debug_info"):
                if " %s " % section in sections:
                    problems.append("%s keeps its %s section" % (program, section))
        converter = os.path.join(usr, "bin", "kurel-convert")
        splash = os.path.join(usr, "share", "kurel", "kurel380.dat")
        picture = os.path.join(tmp, "splash.png")
        back = os.path.join(tmp, "splash.raw")
        for argv in ([converter, "--whole-palette", splash, picture], [converter, picture, back]):
            done = run(argv)
            if done.returncode != 0:
                problems.append("%s: %s" % (" ".join(argv), done.stderr))
        if os.path.exists(back):
            with open(splash, "rb") as a, open(back, "rb") as b:
                if a.read() != b.read():
                    problems.append("the splash is not the same after PNG and back")
        if png_size(picture) != (320, 200):
            problems.append("the converted splash is %s" % (png_size(picture),))

    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
