#!/usr/bin/env python3
"""Checks that each layer of the source includes only the layers below it.

Reads every `#include "..."` line under src/ and fails, listing each one,
when a file includes a header of a layer above its own or of another folder
on its own rung. Also checks that the editing core never includes the
toolkit, that the core's tests and benchmarks include only core headers, and
that every included source path exists.

Usage: check_layers.py [ROOT]   (ROOT: the checkout, by default this one)
"""

import pathlib
import re
import sys

# From the ground up. Folders on one rung never include each other.
LAYERS = [
    ["base"],                # text, numbers, results
    ["doc"],                 # the document model and its JSON form
    ["geometry"],            # bounds, hit testing, flattening, triangulation
    ["platform"],            # files, processes, the desktop, the clipboard
    ["formats", "net"],      # codecs, export; the AI request, the update check
    ["app"],                 # the state record and every editing operation
    ["mcp"],                 # the MCP role over the core
    ["ui"],                  # the window's ground: widgets, fonts, frame events
    ["regions"],             # the main window's regions and the hooks that fill them
    ["colors"],              # colour controls the panels use
    ["canvas", "menus", "panels", "dialogs"],  # the window areas
    ["layout"],              # the frame that assembles the areas
    ["shell"],               # the desktop window, its loop and screenshot mode
    ["main"],                # main() and the command-line roles
]
RANK = {folder: rank for rank, rung in enumerate(LAYERS) for folder in rung}
# The editing core (tavorline_core): no toolkit, no window.
CORE_TOP = RANK["mcp"]
TOOLKIT = re.compile(r"#\s*include\s*<(imgui[^>]*|GLFW/[^>]*|GL/[^>]*|X11/[^>]*)>")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def includes(path):
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), line
        elif TOOLKIT.search(line):
            yield number, None, line


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def check(root):
    src = root / "src"
    faults = []
    for path in sources(src):
        relative = path.relative_to(root)
        parts = path.relative_to(src).parts
        if len(parts) < 2 or parts[0] not in RANK:
            faults.append(f"{relative}: src/{parts[0]} has no place in the layer order (scripts/check_layers.py)")
            continue
        own = parts[0]
        for number, header, line in includes(path):
            where = f"{relative}:{number}"
            if header is None:
                if RANK[own] <= CORE_TOP:
                    faults.append(f"{where}: the core folder {own} includes the toolkit: {line.strip()}")
                continue
            target = header.split("/")[0]
            if target not in RANK or "/" not in header:
                continue  # generated in the build tree, or beside the file
            if not (src / header).is_file():
                faults.append(f"{where}: no header src/{header}")
            elif target != own and RANK[target] >= RANK[own]:
                relation = "beside" if RANK[target] == RANK[own] else "above"
                faults.append(f"{where}: {own} includes {header} ({target} is {relation} {own})")

    # The core's tests and benchmarks link the core alone.
    core_only = sources(root / "tests" / "core") + sources(root / "tests" / "program")
    core_only += [p for p in sources(root / "bench") if not p.name.startswith("ui_")]
    for path in core_only:
        for number, header, line in includes(path):
            where = f"{path.relative_to(root)}:{number}"
            if header is None:
                faults.append(f"{where}: a core test includes the toolkit: {line.strip()}")
                continue
            target = header.split("/")[0]
            if target not in RANK or "/" not in header:
                continue
            if not (src / header).is_file():
                faults.append(f"{where}: no header src/{header}")
            elif RANK[target] > CORE_TOP:
                faults.append(f"{where}: a core test includes the window header {header}")
    for path in sources(root / "tests" / "ui") + [p for p in sources(root / "bench") if p.name.startswith("ui_")]:
        for number, header, _ in includes(path):
            if header and header.split("/")[0] in RANK and "/" in header and not (src / header).is_file():
                faults.append(f"{path.relative_to(root)}:{number}: no header src/{header}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    if not (root / "src").is_dir():
        print(f"check_layers: no src folder in {root}", file=sys.stderr)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer order:", " → ".join("/".join(r) for r in LAYERS))
        return 1
    print("Every include follows the layer order.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
