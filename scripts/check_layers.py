#!/usr/bin/env python3
"""Checks that each layer of the source uses only the layers below it.

Includes are judged as the compiler resolves them, not as they are written:
every source and header under src/ (and the core's tests and benchmarks) goes
through the compiler's preprocessor with its own flags from the build's
compile_commands.json (a file the build does not compile, such as a header,
with the flags of a file of its folder), and each file in the include tree
the compiler prints (-H) is mapped by its real path to the layer it belongs
to. A file fails when it, or a file outside src/ it includes (a relay), brings
in a layer above its own or another folder on its own rung. The toolkit's
headers (Dear ImGui, GLFW, OpenGL, X11, and whatever include folder only the
window's files are given) belong to the window's ground `ui`. So no spelling
passes: a path that climbs, an absolute path, a folder link, a macro, a
comment, a line continuation or a digraph end at the same real file.

Calls are judged from the object files: every symbol a layer's objects need
must be defined in their own folder, a layer below, or outside the project,
so a hand-written declaration of a function above fails too. The toolkit's
libraries count as `ui`. A source file under src/ the build does not know is
compiled here for this.

Usage: check_layers.py [ROOT [BUILD [FILE...]]]
  ROOT: the checkout, by default this one; BUILD: its build folder (by default
  ROOT/build), which must have been built: its compile_commands.json gives the
  flags and its object files the symbols. ROOT may be a copy of the tree the
  build was configured from: paths are carried over. FILEs (paths in ROOT):
  judge only these, against the symbols of every layer.
"""

import concurrent.futures
import functools
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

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
# The toolkit's header folders under the system's include folders.
TOOLKIT_FOLDERS = ["imgui", "GLFW", "GL", "GLES", "GLES2", "GLES3", "EGL", "KHR", "X11", "freetype2"]
SYSTEM_INCLUDE = ["/usr/include", "/usr/local/include"]
# The compiler's and the system's own headers, which no one here plants in.
SYSTEM_HEADERS = ["/usr/include", "/usr/lib/gcc", "/usr/local/include"]
COMPILED_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".c++"}
SOURCE_SUFFIXES = COMPILED_SUFFIXES | {".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".tcc", ".inc"}
# Symbol kinds of nm that define a symbol once (weak and inline ones, which
# every user may carry, do not say where a function lives).
STRONG_KINDS = set("TDBRGSCi")

TREE_LINE = re.compile(r"^(\.+) (.+)$")
MISSING = re.compile(r"^(.+?):(\d+):\d+: fatal error: (.+): No such file or directory$")
ERROR = re.compile(r"^(.+?):(\d+):\d+: (?:fatal )?error: (.+)$")


# The build's compile commands already read, by checkout and build.
_DATABASES = {}


def sources(folder):
    """The source files under a folder, not following folder links."""
    found = []
    for place, folders, files in os.walk(folder):
        folders.sort()
        for name in sorted(files):
            path = pathlib.Path(place, name)
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                found.append(path)
    return found


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


class Tree:
    """The checkout, its build, and how each real path maps to a layer."""

    def __init__(self, root, build):
        self.root = os.path.realpath(root)
        self.build = os.path.realpath(build)
        self.source = self.configured_source() or self.root
        self.entries = self.read_database()
        self.window_folders = self.window_only_folders()

    def configured_source(self):
        cache = os.path.join(self.build, "CMakeCache.txt")
        if not os.path.isfile(cache):
            return None
        with open(cache, encoding="utf-8", errors="replace") as text:
            for line in text:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return os.path.realpath(line.split("=", 1)[1].strip())
        return None

    def carried(self, path):
        """A path of the configured tree as it stands in this checkout."""
        if self.source == self.root or not under(path, self.source) or under(path, self.build):
            return path
        return self.root + path[len(self.source):]

    def read_database(self):
        database = os.path.join(self.build, "compile_commands.json")
        key = (self.root, self.source, database, os.stat(database).st_mtime_ns)
        if key not in _DATABASES:
            _DATABASES[key] = self.read_entries(database)
        return _DATABASES[key]

    def read_entries(self, database):
        with open(database, encoding="utf-8") as text:
            listed = json.load(text)
        entries = []
        for entry in listed:
            words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            directory = entry["directory"]
            output = None
            flags = [words[0]]
            skip = False
            for at, word in enumerate(words[1:], 1):
                if skip:
                    skip = False
                    continue
                if word in ("-o", "-MT", "-MF", "-MQ"):
                    if word == "-o" and at + 1 < len(words):
                        output = os.path.join(directory, words[at + 1])
                    skip = True
                    continue
                if word in ("-c", "-MD", "-MMD") or os.path.realpath(os.path.join(directory, word)) == os.path.realpath(
                        os.path.join(directory, entry["file"])):
                    continue
                if word.startswith("-I") and len(word) > 2:
                    word = "-I" + self.carried(os.path.realpath(os.path.join(directory, word[2:])))
                elif flags[-1] in ("-I", "-isystem", "-iquote", "-idirafter"):
                    word = self.carried(os.path.realpath(os.path.join(directory, word)))
                flags.append(word)
            file = self.carried(os.path.realpath(os.path.join(directory, entry["file"])))
            entries.append({"file": file, "directory": directory, "args": flags, "output": output})
        return entries

    def include_folders(self, entry):
        folders = set()
        args = entry["args"]
        for at, word in enumerate(args):
            if word.startswith("-I") and len(word) > 2:
                folders.add(word[2:])
            elif word in ("-I", "-isystem", "-iquote", "-idirafter") and at + 1 < len(args):
                folders.add(args[at + 1])
        return folders

    def window_only_folders(self):
        """Include folders only the window's files are given: the toolkit's."""
        core, window = set(), set()
        for entry in self.entries:
            layer = self.layer_of_source(entry["file"])
            if layer in RANK:
                (core if RANK[layer] <= CORE_TOP else window).update(self.include_folders(entry))
        folders = {os.path.realpath(f) for f in window - core}
        folders.discard(os.path.realpath(os.path.join(self.root, "src")))
        for base in SYSTEM_INCLUDE:
            for name in TOOLKIT_FOLDERS:
                if os.path.isdir(os.path.join(base, name)):
                    folders.add(os.path.realpath(os.path.join(base, name)))
        # A core folder inside one of them (the core's generated headers) is the core's.
        return sorted(folders), sorted(os.path.realpath(f) for f in core)

    def layer_of_source(self, path):
        src = os.path.join(self.root, "src")
        if not under(path, src):
            return None
        parts = os.path.relpath(path, src).split(os.sep)
        return parts[0] if len(parts) > 1 else ""

    @functools.lru_cache(maxsize=None)
    def shown(self, path):
        real = os.path.realpath(path)
        if under(real, self.root):
            return os.path.relpath(real, self.root)
        window, _ = self.window_folders
        best = max((f for f in window if under(real, f)), key=len, default=None)
        if best:
            return os.path.relpath(real, os.path.dirname(best))
        return real

    @functools.lru_cache(maxsize=None)
    def kind(self, path):
        """("layer", folder, toolkit?) for a file of a layer (the toolkit's
        headers as ui); ("unplaced", folder) for a src/ folder the order does
        not hold; ("harness",) for the window's test harness; None otherwise."""
        real = os.path.realpath(path)
        folder = self.layer_of_source(real)
        if folder is not None:
            return ("layer", folder, False) if folder in RANK else ("unplaced", folder)
        if under(real, os.path.join(self.root, "tests", "ui")):
            return ("harness",)
        window, core = self.window_folders
        best_window = max((f for f in window if under(real, f)), key=len, default=None)
        best_core = max((f for f in core if under(real, f)), key=len, default=None)
        if best_window and (best_core is None or len(best_window) > len(best_core)):
            return ("layer", TOOLKIT_LAYER, True)
        return None

    @functools.lru_cache(maxsize=None)
    def holds_digraph(self, path):
        """Whether a file holds "%:", the digraph of "#" (the system's
        headers, which no one here writes, are not looked into)."""
        if any(under(path, folder) for folder in SYSTEM_HEADERS):
            return False
        real = os.path.realpath(path)
        if any(under(real, folder) for folder in SYSTEM_HEADERS):
            return False
        try:
            with open(real, "rb") as text:
                return b"%:" in text.read()
        except OSError:
            return False

    def toolkit_header(self, name):
        """Whether a header the compiler did not find is one of the toolkit's."""
        window, _ = self.window_folders
        for folder in window:
            if os.path.isfile(os.path.join(folder, name)) or os.path.isfile(os.path.join(os.path.dirname(folder), name)):
                return True
        return False

    def entry_for(self, path):
        """The file's own compile entry, else one of a file of its folder (or
        the nearest folder above it that has one)."""
        listed = self.by_file()
        if path in listed:
            return listed[path]
        folder = os.path.dirname(path)
        while under(folder, self.root):
            near = sorted(f for f in listed if os.path.dirname(f) == folder)
            if not near:
                near = sorted(f for f in listed if under(f, folder))
            if near:
                return listed[near[0]]
            folder = os.path.dirname(folder)
        return None

    @functools.lru_cache(maxsize=None)
    def by_file(self):
        listed = {}
        for entry in self.entries:
            listed.setdefault(entry["file"], entry)
        return listed


# What a file's includes are held to, by where it stands.
def rule_of(tree, path):
    kind = tree.kind(path)
    if kind and kind[0] in ("layer", "unplaced"):
        return kind
    relative = os.path.relpath(os.path.realpath(path), tree.root).split(os.sep)
    if relative[0] == "tests" and len(relative) > 1 and relative[1] in ("core", "program", "support"):
        return ("core test",)
    if relative[0] == "bench" and not relative[-1].startswith("ui_"):
        return ("core test",)
    return ("window test",)


def preprocess(tree, path):
    """The include tree of one file: (depth, path) pairs, and the compiler's
    error lines."""
    entry = tree.entry_for(path)
    if entry is None:
        return [], [f"{path}:0:0: error: no compile command for its folder"], 1
    # Directives alone are quicker to read. That reading takes no digraph
    # for "#", and refuses __COUNTER__ in a directive: a file where either
    # may stand is read by the whole preprocessor.
    for quick in (True, False):
        command = entry["args"] + ["-w", "-E"] + (["-fdirectives-only"] if quick else []) + [
            "-H", "-o", os.devnull, "-x", "c++", path]
        done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True, errors="replace")
        included, errors = [], []
        for line in done.stderr.splitlines():
            match = TREE_LINE.match(line)
            if match:
                included.append((len(match.group(1)), os.path.join(entry["directory"], match.group(2))))
            elif ERROR.match(line):
                errors.append(line)
        if done.returncode == 0 and not any(tree.holds_digraph(p) for p in [path] + [h for _, h in included]):
            break
    return included, errors, done.returncode




def allowed(own, other):
    return other == own or RANK[other] < RANK[own]


def judge_includes(tree, path, included, errors, returncode):
    faults = []
    where = tree.shown(path)
    rule = rule_of(tree, path)
    if rule[0] == "unplaced":
        return [f"{where}: src/{rule[1]} has no place in the layer order (scripts/check_layers.py)"]
    for line in errors:
        missing = MISSING.match(line)
        if missing:
            file, number, name = missing.groups()
            spot = f"{tree.shown(os.path.join(tree.entry_for(path)['directory'], file))}:{number}"
            if tree.toolkit_header(name) and rule[0] == "layer" and not allowed(rule[1], TOOLKIT_LAYER):
                faults.append(f"{spot}: {rule[1]} includes the toolkit's {name} (ui is above {rule[1]})")
            elif tree.toolkit_header(name) and rule[0] == "core test":
                faults.append(f"{spot}: a core test includes the toolkit's {name} (ui)")
            else:
                faults.append(f"{spot}: no header {name}")
        else:
            faults.append(f"{where}: the preprocessor failed: {line}")
    if returncode != 0 and not errors:
        faults.append(f"{where}: the preprocessor failed")

    chain = [(path, tree.kind(path))]
    for depth, header in included:
        del chain[depth:]
        kind = tree.kind(header)
        parent = chain[-1][0]
        judge = next(((p, k) for p, k in reversed(chain) if k and k[0] == "layer"), None)
        chain.append((header, kind))
        if not kind:
            continue
        if judge is not None:
            own = judge[1][1]
            if kind[0] == "unplaced":
                what, why = f"{tree.shown(header)}, in src/{kind[1]}, which has no place in the layer order", ""
            elif kind[0] == "layer" and not allowed(own, kind[1]):
                relation = "beside" if RANK[kind[1]] == RANK[own] else "above"
                what = f"the toolkit's {tree.shown(header)}" if kind[2] else tree.shown(header)
                why = f" ({kind[1]} is {relation} {own})"
            else:
                continue
            through = "" if parent == judge[0] else f" through {tree.shown(parent)}"
            faults.append(f"{tree.shown(judge[0])}: {own} includes {what}{through}{why}")
        elif rule[0] == "core test":
            if kind[0] == "harness":
                what, why = f"the window's test harness {tree.shown(header)}", ""
            elif kind[0] == "layer" and kind[2]:
                what, why = f"the toolkit's {tree.shown(header)}", " (ui)"
            elif kind[0] == "layer" and RANK[kind[1]] > CORE_TOP:
                what, why = f"the window header {tree.shown(header)}", f" ({kind[1]})"
            else:
                continue
            through = "" if parent == path else f" through {tree.shown(parent)}"
            faults.append(f"{where}: a core test includes {what}{through}{why}")
    return faults


# Symbols already read, by file and its state: one process that checks
# several times (the test of this check) reads each object once.
_SYMBOLS = {}


def symbols(path, dynamic=False):
    """(defined strongly, needed) symbols of an object file or library."""
    state = os.stat(path)
    key = (path, dynamic, state.st_mtime_ns, state.st_size, state.st_ino)
    if key in _SYMBOLS:
        return _SYMBOLS[key]
    command = ["nm", "-P", "-g"] + (["-D"] if dynamic else []) + [path]
    done = subprocess.run(command, capture_output=True, text=True, errors="replace")
    defined, needed = set(), set()
    for line in done.stdout.splitlines():
        fields = line.split()
        if len(fields) < 2 or fields[0].endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            needed.add(name)
        elif kind in STRONG_KINDS:
            defined.add(name)
    _SYMBOLS[key] = (frozenset(defined), frozenset(needed))
    return _SYMBOLS[key]


def toolkit_libraries(tree):
    """The libraries the window links and the core does not."""
    cache = {}
    with open(os.path.join(tree.build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as text:
        for line in text:
            key, _, value = line.partition("=")
            cache[key.split(":")[0]] = value.strip()
    window = cache.get("UI_DEPS_LIBRARIES", "").split(";")
    core = set(cache.get("CORE_DEPS_LIBRARIES", "").split(";"))
    folders = [f[2:] for f in cache.get("UI_DEPS_LDFLAGS", "").split(";") if f.startswith("-L")]
    folders += ["/usr/lib/x86_64-linux-gnu", "/usr/lib", "/usr/local/lib"]
    found = []
    for name in window:
        if not name or name in core:
            continue
        for folder in folders:
            static, shared = os.path.join(folder, f"lib{name}.a"), os.path.join(folder, f"lib{name}.so")
            if os.path.isfile(static):
                found.append((static, False))
                break
            if os.path.exists(shared):
                found.append((shared, True))
                break
    return found


_COMPILED = {}


def compile_unlisted(tree, path):
    """The symbols of a source the build does not compile, compiled here:
    ((defined, needed), None), or (None, its fault)."""
    entry = tree.entry_for(path)
    if entry is None:
        return None, f"{tree.shown(path)}: no compile command for its folder"
    with open(path, "rb") as text:
        key = (path, text.read(), tuple(entry["args"]))
    if key not in _COMPILED:
        with tempfile.TemporaryDirectory(prefix="layer-calls-") as scratch:
            output = os.path.join(scratch, "unlisted.o")
            command = entry["args"] + ["-w", "-O0", "-g0", "-c", "-o", output, path]
            done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True, errors="replace")
            if done.returncode != 0:
                first = next((l for l in done.stderr.splitlines() if ERROR.match(l)), done.stderr.strip()[:200])
                _COMPILED[key] = (None, f"{tree.shown(path)}: does not compile: {first}")
            else:
                _COMPILED[key] = (symbols(output), None)
    return _COMPILED[key]


def demangled(names):
    if not names:
        return {}
    done = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    lines = done.stdout.splitlines() if done.returncode == 0 else names
    return dict(zip(names, lines)) if len(lines) == len(names) else {n: n for n in names}


def judge_calls(tree, pool, only=None, unreadable=()):
    """Faults of calls up or across the layers, from the object files. A
    source whose includes could not be read (`unreadable`: its fault is
    given already) is not compiled."""
    faults = []
    objects = []  # (source, layer, object file)
    listed = tree.by_file()
    for file, entry in listed.items():
        layer = tree.layer_of_source(file)
        if layer in RANK and entry["output"] and os.path.exists(file):
            if os.path.exists(entry["output"]):
                objects.append((file, layer, entry["output"]))
            else:
                faults.append(f"{tree.shown(file)}: no object file {entry['output']}: build the tree first")
    read = list(pool.map(lambda o: symbols(o[2]), objects))
    unlisted = [p for p in map(str, sources(os.path.join(tree.root, "src")))
                if pathlib.Path(p).suffix in COMPILED_SUFFIXES and p not in listed and p not in unreadable
                and tree.layer_of_source(p) in RANK]
    for path, (found, fault) in zip(unlisted, pool.map(lambda p: compile_unlisted(tree, p), unlisted)):
        if fault:
            faults.append(fault)
        else:
            objects.append((path, tree.layer_of_source(path), None))
            read.append(found)
    libraries = toolkit_libraries(tree)
    library_symbols = list(pool.map(lambda l: symbols(l[0], l[1])[0], libraries))

    owners = {}  # symbol: {layer: where it is defined}
    for (file, layer, _), (defined, _) in zip(objects, read):
        for name in defined:
            owners.setdefault(name, {}).setdefault(layer, f"src/{layer}")
    for (library, _), defined in zip(libraries, library_symbols):
        for name in defined:
            owners.setdefault(name, {}).setdefault(TOOLKIT_LAYER, f"the toolkit ({os.path.basename(library)})")
    wrong = []
    for (file, layer, _), (_, needed) in zip(objects, read):
        if only is not None and file not in only:
            continue
        for name in needed:
            defined_in = owners.get(name)
            if not defined_in or any(allowed(layer, other) for other in defined_in):
                continue
            other = min(defined_in, key=lambda l: RANK[l])
            wrong.append((file, layer, name, other, defined_in[other]))
    names = demangled(sorted({w[2] for w in wrong}))
    for file, layer, name, other, place in wrong:
        relation = "beside" if RANK[other] == RANK[layer] else "above"
        faults.append(f"{tree.shown(file)}: {layer} calls {names.get(name, name)}, defined in {place} "
                      f"({other} is {relation} {layer})")
    return faults


def checked_files(tree):
    root = pathlib.Path(tree.root)
    files = sources(root / "src")
    for folder in ("core", "program", "support", "ui"):
        files += sources(root / "tests" / folder)
    files += sources(root / "bench")
    return [str(f) for f in files]


def check(root, build=None, files=None):
    """Every fault of the layer order in the checkout; with `files`, those of
    these files only (the symbols of every layer still count)."""
    root = pathlib.Path(root)
    build = pathlib.Path(build) if build else root / "build"
    tree = Tree(root, build)
    if files is None:
        chosen = checked_files(tree)
        only = None
    else:
        chosen = [os.path.join(tree.root, f) if not os.path.isabs(f) else f for f in map(str, files)]
        only = set(chosen)
    faults = set()
    unreadable = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for path, result in zip(chosen, pool.map(lambda p: preprocess(tree, p), chosen)):
            faults.update(judge_includes(tree, path, *result))
            if result[2] != 0:
                unreadable.add(path)
        faults.update(judge_calls(tree, pool, only, unreadable))
    return sorted(faults)


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here
    build = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "build"
    if not (root / "src").is_dir():
        print(f"check_layers: no src folder in {root}", file=sys.stderr)
        return 2
    if not (build / "compile_commands.json").is_file():
        print(f"check_layers: no compile_commands.json in {build}: configure and build it first", file=sys.stderr)
        return 2
    faults = check(root, build, sys.argv[3:] or None)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) break the layer order:", " → ".join("/".join(r) for r in LAYERS))
        return 1
    print("Every include and call follows the layer order.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
