#!/usr/bin/env python3
"""Fails when an include breaks the layering of the tree.

Three rules, the first two tables below:
- a system library (SDL, FreeType, fontconfig, POSIX, curl, Tremor, pixman)
  is included only where the folder table allows it;
- a project include never goes up a layer;
- the platform's internal headers (its SDL bridges and test seams) are
  included only by the platform, tests, benchmarks and tools.
Usage: scripts/check_layers.py [root]
"""

import os
import re
import sys

# Header families, by the start of the include path.
FAMILIES = [
    ("sdl", ("SDL.h", "SDL_", "SDL2/")),
    ("freetype", ("ft2build.h", "freetype/", "FT_")),
    ("fontconfig", ("fontconfig/",)),
    (
        "posix",
        (
            "unistd.h", "sys/", "pthread.h", "fcntl.h", "dlfcn.h", "spawn.h", "signal.h",
            "poll.h", "netdb.h", "netinet/", "arpa/", "dirent.h", "termios.h", "semaphore.h",
            "sched.h", "pwd.h", "grp.h", "libgen.h", "glob.h", "fnmatch.h", "strings.h",
            "syslog.h", "utime.h", "wordexp.h", "aio.h", "mqueue.h", "linux/",
        ),
    ),
    ("curl", ("curl/",)),
    ("tremor", ("tremor/", "ivorbis")),
    ("pixman", ("pixman",)),
]

# Folders (longest prefix wins) and the families they may include.
ALLOWED = [
    ("platform/", {"sdl", "freetype", "fontconfig", "posix", "curl", "tremor"}),
    ("tests/platform/", {"sdl", "posix"}),
    # The HTTP tests serve on a loopback socket of their own.
    ("tests/engine/net/", {"posix"}),
    # The end-to-end score server lives as long as the test that started it.
    ("tests/e2e/", {"posix"}),
    ("bench/", {"sdl", "pixman"}),
    ("", set()),
]

# Layers, lowest first: a file may include its own layer and those below.
# Inside the platform, win32 is the base the other folders build on.
LAYERS = [
    ("platform/win32/", 0),
    ("platform/", 1),
    ("framework/rasteriser/", 2),
    ("framework/", 3),
    ("engine/", 4),
    ("game/", 5),
]

# Folders that may include platform/*/internal/ headers.
INTERNAL_USERS = ("platform/", "tests/", "bench/", "tools/")
INTERNAL = re.compile(r"^platform/[^/]+/internal/")

SCANNED = ("platform", "framework", "engine", "game", "tests", "bench", "tools")
SOURCE_ENDINGS = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def longest_prefix(table, path):
    best = None
    for prefix, value in table:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, value)
    return best


def family_of(header):
    for family, starts in FAMILIES:
        if header.startswith(starts):
            return family
    return None


def layer_of(path):
    return longest_prefix(LAYERS, path)


def check_include(path, quote, header):
    family = family_of(header)
    if family is not None:
        prefix, allowed = longest_prefix(ALLOWED, path)
        if family not in allowed:
            where = f"in {prefix}" if prefix else "outside platform/"
            return f"{family} header <{header}> is not allowed {where}"
        return None
    if quote != '"':
        return None
    if INTERNAL.match(header) and not path.startswith(INTERNAL_USERS):
        return f'"{header}" is internal to the platform'
    own = layer_of(path)
    target = layer_of(header)
    if own is not None and target is not None and target[1] > own[1]:
        return f'"{header}" is in {target[0]}, a layer above {own[0]}'
    return None


def source_files(root):
    for top in SCANNED:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    failures = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match:
                    problem = check_include(path, match.group(1), match.group(2))
                    if problem:
                        failures.append(f"{path}:{number}: {problem}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"check_layers: {len(failures)} include(s) break the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
