#!/usr/bin/env python3
"""The manual pages: groff and man format them without a single warning,
and `cmake --install` puts them where man finds them.

check_man.py DOC_DIR BUILD_DIR CMAKE
"""
import filecmp
import os
import subprocess
import sys
import tempfile

PAGES = ["kurel.1", "kurel-convert.1"]


def warnings_of(command, env=None):
    done = subprocess.run(command, capture_output=True, env=env, timeout=60)
    return done.returncode, done.stderr.decode(errors="replace")


def main():
    doc, build, cmake = sys.argv[1:4]
    problems = []
    env = dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80", LANG="C.UTF-8")
    for page in PAGES:
        path = os.path.join(doc, page)
        for command in (["groff", "-ww", "-man", "-Tutf8", "-z", path], ["man", "--warnings", "-l", path]):
            code, err = warnings_of(command, env)
            if code != 0 or err.strip():
                problems.append("%s: %s\n%s" % (" ".join(command[:2]), page, err))
    with tempfile.TemporaryDirectory() as prefix:
        done = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, timeout=120)
        if done.returncode != 0:
            problems.append("cmake --install failed:\n" + done.stderr.decode(errors="replace"))
        for page in PAGES:
            installed = os.path.join(prefix, "share", "man", "man1", page)
            if not os.path.isfile(installed) or not filecmp.cmp(installed, os.path.join(doc, page), shallow=False):
                problems.append(page + " is not installed into share/man/man1")
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
