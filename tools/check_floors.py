#!/usr/bin/env python3
"""Checks that every include in src/ runs down the floors.

    check_floors.py SRC_DIR

A file's floor comes from its folder and, in a subsystem folder, from its library: a file that
the folder's CMakeLists.txt adds to zelmora_core is a record file, one it adds to zelmora_ui a
page file (pages, their dialogs, painters and screenshot scenes). Header-only files take their
folder's lowest floor. A file may include what lies on its own floor or below; a page file may
include the page files of its own folder only; a zelmora_core file includes no zelmora_ui file.
Prints each include that breaks a rule and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Floors from the ground up.
STORE, WORKOUT, DIALOGS, RECORDS, PAGES, UTILITY_PAGES, CLI, ROOT = range(8)
NAMES = ["store and platform", "workout helpers", "shared dialogs and page base", "records",
         "pages", "utilities", "command line", "composition root"]

# Folder: (floor of its zelmora_core files, floor of its zelmora_ui files).
FLOORS = {
    "store": (STORE, STORE),
    "platform": (STORE, STORE),
    "workout": (WORKOUT, WORKOUT),
    "dialogs": (DIALOGS, DIALOGS),
    "strength": (RECORDS, PAGES),
    "aerobic": (RECORDS, PAGES),
    "daily": (RECORDS, PAGES),
    "overview": (RECORDS, PAGES),
    "reports": (RECORDS, PAGES),
    "utilities": (RECORDS, UTILITY_PAGES),
    "cli": (CLI, CLI),
    "shell": (ROOT, ROOT),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = re.compile(r"(?:target_sources\(\s*(zelmora_core|zelmora_ui)\s+PRIVATE|"
                     r"add_library\(\s*(\w+)\s+STATIC)([^)]*)\)")


def libraries(folder):
    """Stem of each source file of the folder -> 'core' or 'ui'."""
    kinds = {}
    cmake = folder / "CMakeLists.txt"
    if not cmake.exists():
        return kinds
    text = re.sub(r"#[^\n]*", "", cmake.read_text())
    for m in SOURCES.finditer(text):
        kind = "ui" if m.group(1) == "zelmora_ui" else "core"
        for name in m.group(3).split():
            if name.endswith(".cpp"):
                kinds[pathlib.PurePosixPath(name).stem] = kind
    return kinds


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1])
    kinds = {}
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        for stem, kind in libraries(folder).items():
            kinds[f"{folder.name}/{stem}"] = kind

    def where(rel):
        """(folder, floor, kind) of a file given as folder/name.ext; None outside the table."""
        folder, _, name = rel.partition("/")
        if folder not in FLOORS or not name:
            return None
        kind = kinds.get(f"{folder}/{pathlib.PurePosixPath(name).stem}")
        core, ui = FLOORS[folder]
        return folder, ui if kind == "ui" else core, kind

    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        here = where(rel)
        if here is None:
            if rel.split("/")[0] not in FLOORS:
                faults.append(f"{rel}: its folder is on no floor")
            continue
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            there = where(inc)
            if there is None:
                continue
            why = None
            if there[1] > here[1]:
                why = f"runs up from the {NAMES[here[1]]} to the {NAMES[there[1]]}"
            elif here[1] == there[1] == PAGES and here[0] != there[0]:
                why = "is a page of another subsystem"
            elif here[2] == "core" and there[2] == "ui":
                why = "is not in zelmora_core"
            if why:
                faults.append(f"{rel} includes {inc}: {why}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
