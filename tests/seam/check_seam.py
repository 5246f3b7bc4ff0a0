#!/usr/bin/env python3
"""Fails when code above the platform seam reaches the machine directly.

Everything under src/ outside src/platform/ (and the stand-alone converter
in src/convert/) must reach the machine through src/platform/platform.h: no
SDL, no C stdio or streams, no filesystem, clock, random, thread or POSIX
headers.
"""
import pathlib
import re
import sys

FORBIDDEN_STANDARD = {"cstdio", "stdio.h", "fstream", "iostream", "filesystem", "chrono", "random", "thread", "ctime", "time.h"}
POSIX = {"unistd.h", "fcntl.h", "dirent.h", "pthread.h", "signal.h", "termios.h", "dlfcn.h", "poll.h", "syslog.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def offending(header: str) -> bool:
    name = header.strip()
    return (name in FORBIDDEN_STANDARD or name in POSIX or name.startswith("SDL") or name.startswith("sys/")
            or name.startswith("SDL2/") or name.startswith("arpa/") or name.startswith("netinet/"))


def check(root: pathlib.Path) -> list[str]:
    problems = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
            continue
        rel = path.relative_to(src)
        if rel.parts[0] in {"platform", "convert"}:
            continue
        for header in INCLUDE.findall(path.read_text(errors="replace")):
            if offending(header):
                problems.append(f"src/{rel}: includes <{header}> above the platform seam")
    return problems


def self_test() -> None:
    assert offending("SDL.h") and offending("SDL2/SDL.h") and offending("cstdio") and offending("sys/stat.h")
    assert offending("unistd.h") and offending("chrono") and offending("fstream")
    assert not offending("cstdint") and not offending("platform/platform.h") and not offending("cstring")


if __name__ == "__main__":
    self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    found = check(root)
    for line in found:
        print(line)
    sys.exit(1 if found else 0)
