#!/usr/bin/env python3
"""Plants includes and calls in a copy of the source tree and runs the layer
check on it, with the flags and object files of the build: each include or
call that breaks the order, however it is written, must fail the check,
naming the layer the file it reaches really belongs to; what follows the order
must pass.

Usage: check_layers_test.py [ROOT [BUILD]]
  ROOT: the checkout to copy, by default this one; BUILD: its build folder,
  by default ROOT/build.
"""

import importlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = None

# Files planted in the copy for the cases to reach, so that they do not hang
# on the names of real files.
TARGETS = {
    "src/base/planted.h": "#pragma once\n",
    "src/ui/planted.h": "#pragma once\n",
    "src/canvas/planted.h": "#pragma once\n",
    "src/app/canvas/planted.h": "#pragma once\n",
    "tests/ui/planted_harness.h": "#pragma once\n",
    "fuzz/relay.h": '#pragma once\n#include "../src/ui/planted.h"\n',
    "src/ui/planted_call.cpp": "namespace tavorline { void planted_window_call() {} }\n",
    "src/canvas/planted_call.cpp": "namespace tavorline { void planted_canvas_call() {} }\n",
    "src/base/planted_call.cpp": "namespace tavorline { void planted_base_call() {} }\n",
}

TOOLKIT = "/usr/include/imgui"


def calling(function, declaration=None):
    """A source that calls a function it declares by hand."""
    namespace, name = function.rsplit("::", 1)
    declared = declaration or f"void {name}();"
    return f"namespace {namespace} {{ {declared} }}\nvoid planted_caller() {{ {function}(); }}\n"


# (file planted, its text, the faults the check must give; [] when it
# passes, and links planted beside it: {link: where it points}).
CASES = [
    # A path that climbs out of its folder is judged by where it lands.
    ("src/base/planted.cpp", '#include "../ui/planted.h"', ["src/base/planted.cpp: base includes src/ui/planted.h (ui is above base)"]),
    ("src/doc/planted.cpp", '#include "app/canvas/../../ui/planted.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/menus/planted.cpp", '#include "../canvas/planted.h"',
     ["src/menus/planted.cpp: menus includes src/canvas/planted.h (canvas is beside menus)"]),
    # A name is looked for beside the file first, then in src/.
    ("src/formats/planted.cpp", '#include "canvas/planted.h"',
     ["src/formats/planted.cpp: formats includes src/canvas/planted.h (canvas is above formats)"]),
    # The toolkit, written either way, is the window's ground; where the
    # core's flags do not find it, it is still named.
    ("src/doc/planted.cpp", '#include "imgui.h"', ["src/doc/planted.cpp:1: doc includes the toolkit's imgui.h (ui is above doc)"]),
    ("src/mcp/planted.cpp", "#include <imgui_internal.h>",
     ["src/mcp/planted.cpp:1: mcp includes the toolkit's imgui_internal.h (ui is above mcp)"]),
    ("src/app/planted.cpp", "#include <GLFW/glfw3.h>", ["src/app/planted.cpp: app includes the toolkit's GLFW/glfw3.h (ui is above app)"]),
    ("src/platform/planted.cpp", '#include "X11/Xlib.h"',
     ["src/platform/planted.cpp: platform includes the toolkit's X11/Xlib.h (ui is above platform)"]),
    ("src/doc/planted.cpp", '#include "../ui/nosuch.h"', ["src/doc/planted.cpp:1: no header ../ui/nosuch.h"]),
    ("src/doc/planted.cpp", '#include "ui/nosuch.h"', ["src/doc/planted.cpp:1: no header ui/nosuch.h"]),
    ("tests/core/planted_test.cpp", '#include "../../src/ui/planted.h"',
     ["tests/core/planted_test.cpp: a core test includes the window header src/ui/planted.h (ui)"]),
    ("tests/core/planted_test.cpp", '#include "../ui/planted_harness.h"',
     ["tests/core/planted_test.cpp: a core test includes the window's test harness tests/ui/planted_harness.h"]),
    ("tests/core/planted_test.cpp", "#include <imgui.h>", ["tests/core/planted_test.cpp:1: a core test includes the toolkit's imgui.h (ui)"]),
    # Every other spelling the compiler takes ends at the same file: the
    # toolkit's folder in the path, an absolute path, folder and file links,
    # macros, comments, a line continuation, a digraph, header kinds the
    # build never compiles, a header no file includes, and a relay outside src/.
    ("src/doc/planted.cpp", "#include <imgui/imgui.h>",
     ["src/doc/planted.cpp: doc includes the toolkit's imgui/imgui.h (ui is above doc)"]),
    ("src/doc/planted.cpp", f'#include "{TOOLKIT}/imgui.h"',
     ["src/doc/planted.cpp: doc includes the toolkit's imgui/imgui.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '#include "toolkit/imgui.h"',
     ["src/doc/planted.cpp: doc includes the toolkit's imgui/imgui.h (ui is above doc)"], {"src/doc/toolkit": TOOLKIT}),
    ("src/doc/planted.cpp", '#include "window/planted.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"], {"src/doc/window": "../ui"}),
    ("src/doc/planted.cpp", '#include "planted_link.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"], {"src/doc/planted_link.h": "../ui/planted.h"}),
    ("src/doc/planted.cpp", '#define PLANTED "../ui/planted.h"\n#include PLANTED',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.cpp", "#define TOOLKIT <imgui/imgui.h>\n#include TOOLKIT",
     ["src/doc/planted.cpp: doc includes the toolkit's imgui/imgui.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '#include /* the window */ "../ui/planted.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '/* a note */ # /* here */ include "../ui/planted.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '#inc\\\nlude "../ui/planted.h"', ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '%:include "../ui/planted.h"', ["src/doc/planted.cpp: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.inl", '#include "../ui/planted.h"', ["src/doc/planted.inl: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.hxx", '#include "../ui/planted.h"', ["src/doc/planted.hxx: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.h", '#include "ui/planted.h"', ["src/doc/planted.h: doc includes src/ui/planted.h (ui is above doc)"]),
    ("src/doc/planted.cpp", '#include "../../fuzz/relay.h"',
     ["src/doc/planted.cpp: doc includes src/ui/planted.h through fuzz/relay.h (ui is above doc)"]),
    # A call up or across the layers through a declaration written by hand:
    # to a function of the tree, one planted, and one of the toolkit.
    ("src/app/planted.cpp", calling("tavorline::dialog_has_keyboard", "bool dialog_has_keyboard();"),
     ["src/app/planted.cpp: app calls tavorline::dialog_has_keyboard(), defined in src/ui (ui is above app)"]),
    ("src/doc/planted.cpp", calling("tavorline::planted_window_call"),
     ["src/doc/planted.cpp: doc calls tavorline::planted_window_call(), defined in src/ui (ui is above doc)"]),
    ("src/menus/planted.cpp", calling("tavorline::planted_canvas_call"),
     ["src/menus/planted.cpp: menus calls tavorline::planted_canvas_call(), defined in src/canvas (canvas is beside menus)"]),
    ("src/geometry/planted.cpp", calling("ImGui::NewFrame"),
     ["src/geometry/planted.cpp: geometry calls ImGui::NewFrame(), defined in the toolkit (libimgui.a) (ui is above geometry)"]),
    # What follows the order passes, however it is written.
    ("src/doc/planted.cpp", '#include "../base/planted.h"', []),
    ("src/doc/planted.cpp", '#include "app/../base/planted.h"', []),
    ("src/app/planted.cpp", '#include "canvas/planted.h"', []),  # src/app/canvas/planted.h
    ("src/regions/planted.cpp", "#include <imgui.h>", []),
    ("src/ui/planted.cpp", '#include "GLFW/glfw3.h"', []),
    ("src/layout/planted.cpp", '#include "../canvas/planted.h"', []),
    ("tests/ui/planted_test.cpp", '#include "planted_harness.h"', []),
    ("src/doc/planted.cpp", calling("tavorline::planted_base_call"), []),
    ("src/layout/planted.cpp", calling("tavorline::planted_canvas_call"), []),
    ("src/layout/planted.cpp", calling("ImGui::NewFrame"), []),
]


def load_check():
    sys.dont_write_bytecode = True  # no cache folder in the source tree
    sys.path.insert(0, str(ROOT / "scripts"))
    try:
        return importlib.import_module("check_layers")
    finally:
        sys.path.pop(0)


class PlantedIncludesAndCalls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = BUILD or ROOT / "build"
        if not (cls.build / "compile_commands.json").is_file():
            raise RuntimeError(f"no compile_commands.json in {cls.build}: configure and build it first")
        cls.scratch = tempfile.TemporaryDirectory(prefix="layers-")
        cls.copy = pathlib.Path(cls.scratch.name)
        cls.check = load_check()
        shutil.copytree(ROOT / "src", cls.copy / "src", symlinks=True)
        shutil.copytree(ROOT / "bench", cls.copy / "bench", symlinks=True)
        for folder in ("core", "ui", "program", "support"):
            shutil.copytree(ROOT / "tests" / folder, cls.copy / "tests" / folder, symlinks=True)
        for target, text in TARGETS.items():
            (cls.copy / target).parent.mkdir(parents=True, exist_ok=True)
            (cls.copy / target).write_text(text, encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_check(self, *files):
        return subprocess.run([sys.executable, str(ROOT / "scripts" / "check_layers.py"), str(self.copy), str(self.build),
                               *map(str, files)], capture_output=True, text=True)

    def faults_with(self, relative, text, links):
        path = self.copy / relative
        planted = [path] + [self.copy / link for link in links]
        for place in planted:
            self.assertFalse(os.path.lexists(place), f"{place} exists: plant the case in a new file")
        path.write_text(f"{text}\n", encoding="utf-8")
        try:
            for link, target in links.items():
                os.symlink(target, self.copy / link)
            return self.check.check(self.copy, self.build, files=[path])
        finally:
            for place in planted:
                if os.path.lexists(place):
                    place.unlink()

    def test_the_command_passes_the_copy_and_fails_a_planted_include(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        path = self.copy / "src/base/planted.cpp"
        path.write_text('#include "../ui/planted.h"\n', encoding="utf-8")
        try:
            result = self.run_check(path)
        finally:
            path.unlink()
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/base/planted.cpp: base includes src/ui/planted.h (ui is above base)\n", result.stdout)
        self.assertIn("1 fault(s) break the layer order", result.stdout)

    def test_each_planted_include_and_call(self):
        for relative, text, faults, *links in CASES:
            with self.subTest(file=relative, text=text):
                self.assertEqual(self.faults_with(relative, text, links[0] if links else {}), faults)


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if not a.startswith("-")]
    if arguments:
        ROOT = pathlib.Path(arguments[0]).resolve()
    if len(arguments) > 1:
        BUILD = pathlib.Path(arguments[1]).resolve()
    sys.argv = [sys.argv[0]] + [a for a in sys.argv[1:] if a.startswith("-")]
    unittest.main()
