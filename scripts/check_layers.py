#!/usr/bin/env python3
"""Checks that each layer of the source includes only the layers below it.

Reads every `#include` line under src/, finds the file it names as the
compiler does (a quoted name beside the including file first, then in the
include folder src/), and fails, listing each one, when a file includes a
header of a layer above its own or of another folder on its own rung. The
toolkit's headers (Dear ImGui, GLFW, OpenGL, X11), in either form, belong to
the window's ground `ui`. Also checks that the core's tests and benchmarks
include only core headers, and that every included source path exists.

Usage: check_layers.py [ROOT]   (ROOT: the checkout, by default this one)
"""

import functools
import os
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
    ["regions"],             # the main window's regions, keeping windows in reach
    ["colors"],              # colour controls the panels use
    ["canvas", "menus", "panels", "dialogs"],  # the window areas
    ["layout"],              # the frame that assembles the areas
    ["shell"],               # the desktop window, its loop and screenshot mode
    ["main"],                # main() and the command-line roles
]
RANK = {folder: rank for rank, rung in enumerate(LAYERS) for folder in rung}
# The editing core (tavorline_core): no toolkit, no window.
CORE_TOP = RANK["mcp"]
# The toolkit sits under the window code: the first window layer may use it.
TOOLKIT_LAYER = "ui"
TOOLKIT = re.compile(r"^(?:backends/)?(?:imgui[^/]*|imstb_[^/]*|imconfig[^/]*)$|^(?:GLFW|GL|GLES\d*|EGL|X11)/")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def includes(path):
    """(line number, header as written, quoted?, line) for each include."""
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            quoted = match.group(1) is not None
            yield number, match.group(1) if quoted else match.group(2), quoted, line


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


class Target:
    """Where an include leads: a layer (with the file it found), a missing
    project header, or something outside the tree (the system, the build)."""

    def __init__(self, layer=None, found=None, missing=None):
        self.layer = layer
        self.found = found  # the resolved file, relative to the root; None for the toolkit
        self.missing = missing  # the project path that does not exist


def resolve(root, including, header, quoted):
    return resolve_in(str(root), str(including.parent), header, quoted)


@functools.lru_cache(maxsize=None)
def resolve_in(root, folder, header, quoted):
    src = os.path.join(root, "src")
    # The operating system walks "..": "a/../b" exists only when "a" does.
    folders = ([folder] if quoted else []) + [src]
    for place in folders:
        candidate = os.path.join(place, header)
        if os.path.isfile(candidate):
            found = os.path.relpath(os.path.realpath(candidate), root)
            parts = found.split(os.sep)
            if parts[0] == "..":
                return Target()
            layer = parts[1] if parts[0] == "src" and len(parts) > 2 else None
            return Target(layer=layer, found=pathlib.PurePath(found))
    if TOOLKIT.search(header):
        return Target(layer=TOOLKIT_LAYER)
    written = header.split("/")
    if written[0] in RANK:
        return Target(missing=pathlib.PurePath("src", header))
    if ".." in written:
        lexical = os.path.relpath(os.path.normpath(os.path.join(folders[0], header)), root)
        return Target(missing=header if lexical.startswith("..") else pathlib.PurePath(lexical))
    return Target()  # generated in the build tree, or a system header


def shown(header, target, root_relative_guess):
    """The header as written, with the file it resolves to when that differs."""
    if target.found is None or str(target.found) == root_relative_guess:
        return header
    return f"{header}, that is {target.found}"


def check(root):
    resolve_in.cache_clear()  # files may have changed since the last check
    root = root.resolve()
    src = root / "src"
    faults = []
    for path in sources(src):
        relative = path.relative_to(root)
        parts = path.relative_to(src).parts
        if len(parts) < 2 or parts[0] not in RANK:
            faults.append(f"{relative}: src/{parts[0]} has no place in the layer order (scripts/check_layers.py)")
            continue
        own = parts[0]
        for number, header, quoted, _ in includes(path):
            where = f"{relative}:{number}"
            target = resolve(root, path, header, quoted)
            if target.missing is not None:
                faults.append(f"{where}: no header {target.missing}")
                continue
            if target.layer is None:
                continue
            if target.layer not in RANK:
                faults.append(f"{where}: {own} includes {header}, in src/{target.layer}, which has no place in the layer order")
                continue
            if target.layer != own and RANK[target.layer] >= RANK[own]:
                relation = "beside" if RANK[target.layer] == RANK[own] else "above"
                what = f"the toolkit's {header}" if target.found is None else shown(header, target, f"src/{header}")
                faults.append(f"{where}: {own} includes {what} ({target.layer} is {relation} {own})")

    # The core's tests and benchmarks link the core alone; the window's test
    # harness (tests/ui, bench/ui_*) is the window's too.
    core_only = sources(root / "tests" / "core") + sources(root / "tests" / "program")
    core_only += sources(root / "tests" / "support")
    core_only += [p for p in sources(root / "bench") if not p.name.startswith("ui_")]
    window_tests = root / "tests" / "ui"
    for path in core_only:
        for number, header, quoted, _ in includes(path):
            where = f"{path.relative_to(root)}:{number}"
            target = resolve(root, path, header, quoted)
            if target.missing is not None:
                faults.append(f"{where}: no header {target.missing}")
            elif target.layer is None and target.found is not None and (root / target.found).is_relative_to(window_tests):
                faults.append(f"{where}: a core test includes the window's test harness {header}")
            elif target.layer is None:
                continue
            elif target.found is None:
                faults.append(f"{where}: a core test includes the toolkit's {header} ({target.layer})")
            elif target.layer not in RANK or RANK[target.layer] > CORE_TOP:
                faults.append(f"{where}: a core test includes the window header {shown(header, target, f'src/{header}')} ({target.layer})")
    for path in sources(window_tests) + [p for p in sources(root / "bench") if p.name.startswith("ui_")]:
        for number, header, quoted, _ in includes(path):
            target = resolve(root, path, header, quoted)
            if target.missing is not None:
                faults.append(f"{path.relative_to(root)}:{number}: no header {target.missing}")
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
