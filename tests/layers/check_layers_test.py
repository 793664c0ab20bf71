#!/usr/bin/env python3
"""Plants includes in a copy of the source tree and runs the layer check on it:
each include that breaks the order must fail the check, naming the layer the
included file really belongs to; includes that follow the order must pass.

Usage: check_layers_test.py [ROOT]   (ROOT: the checkout to copy, by default this one)
"""

import importlib
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Headers planted in the copy for the includes to find, so that the cases do
# not hang on the names of real files.
TARGETS = ["src/base/planted.h", "src/ui/planted.h", "src/canvas/planted.h", "src/app/canvas/planted.h",
           "tests/ui/planted_harness.h"]

# (file planted, its include line, what the check must print; None: it passes).
CASES = [
    # A path that climbs out of its folder is judged by where it lands.
    ("src/base/planted.cpp", '#include "../ui/planted.h"',
     "base includes ../ui/planted.h, that is src/ui/planted.h (ui is above base)"),
    ("src/doc/planted.cpp", '#include "app/canvas/../../ui/planted.h"',
     "doc includes app/canvas/../../ui/planted.h, that is src/ui/planted.h (ui is above doc)"),
    ("src/menus/planted.cpp", '#include "../canvas/planted.h"',
     "menus includes ../canvas/planted.h, that is src/canvas/planted.h (canvas is beside menus)"),
    # A name is looked for beside the file first, then in src/.
    ("src/formats/planted.cpp", '#include "canvas/planted.h"', "formats includes canvas/planted.h (canvas is above formats)"),
    # The toolkit, written either way, is the window's ground.
    ("src/doc/planted.cpp", '#include "imgui.h"', "doc includes the toolkit's imgui.h (ui is above doc)"),
    ("src/mcp/planted.cpp", "#include <imgui_internal.h>", "mcp includes the toolkit's imgui_internal.h (ui is above mcp)"),
    ("src/app/planted.cpp", "#include <GLFW/glfw3.h>", "app includes the toolkit's GLFW/glfw3.h (ui is above app)"),
    ("src/platform/planted.cpp", '#include "X11/Xlib.h"', "platform includes the toolkit's X11/Xlib.h (ui is above platform)"),
    ("src/doc/planted.cpp", '#include "../ui/nosuch.h"', "no header src/ui/nosuch.h"),
    ("src/doc/planted.cpp", '#include "ui/nosuch.h"', "no header src/ui/nosuch.h"),
    ("tests/core/planted_test.cpp", '#include "../../src/ui/planted.h"',
     "a core test includes the window header ../../src/ui/planted.h, that is src/ui/planted.h (ui)"),
    ("tests/core/planted_test.cpp", '#include "../ui/planted_harness.h"',
     "a core test includes the window's test harness ../ui/planted_harness.h"),
    ("tests/core/planted_test.cpp", "#include <imgui.h>", "a core test includes the toolkit's imgui.h (ui)"),
    # What follows the order passes, however it is written.
    ("src/doc/planted.cpp", '#include "../base/planted.h"', None),
    ("src/doc/planted.cpp", '#include "app/../base/planted.h"', None),
    ("src/app/planted.cpp", '#include "canvas/planted.h"', None),  # src/app/canvas/planted.h
    ("src/regions/planted.cpp", "#include <imgui.h>", None),
    ("src/ui/planted.cpp", '#include "GLFW/glfw3.h"', None),
    ("src/layout/planted.cpp", '#include "../canvas/planted.h"', None),
    ("tests/ui/planted_test.cpp", '#include "planted_harness.h"', None),
]


def load_check():
    sys.dont_write_bytecode = True  # no cache folder in the source tree
    sys.path.insert(0, str(ROOT / "scripts"))
    try:
        return importlib.import_module("check_layers")
    finally:
        sys.path.pop(0)


class PlantedIncludes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="layers-")
        cls.copy = pathlib.Path(cls.scratch.name)
        cls.check = load_check()
        shutil.copytree(ROOT / "src", cls.copy / "src")
        shutil.copytree(ROOT / "bench", cls.copy / "bench")
        for folder in ("core", "ui", "program", "support"):
            shutil.copytree(ROOT / "tests" / folder, cls.copy / "tests" / folder)
        for target in TARGETS:
            (cls.copy / target).parent.mkdir(parents=True, exist_ok=True)
            (cls.copy / target).write_text("#pragma once\n", encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_check(self):
        return subprocess.run([sys.executable, str(ROOT / "scripts" / "check_layers.py"), str(self.copy)],
                              capture_output=True, text=True)

    def faults_with(self, relative, line):
        path = self.copy / relative
        self.assertFalse(path.exists(), f"{relative} exists: plant the case in a new file")
        path.write_text(f"{line}\n", encoding="utf-8")
        try:
            return self.check.check(self.copy)
        finally:
            path.unlink()

    def test_the_command_passes_the_copy_and_fails_a_planted_include(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        path = self.copy / "src/base/planted.cpp"
        path.write_text('#include "../ui/planted.h"\n', encoding="utf-8")
        try:
            result = self.run_check()
        finally:
            path.unlink()
        self.assertEqual(result.returncode, 1)
        self.assertIn("1 include(s) break the layer order", result.stdout)

    def test_each_planted_include(self):
        for relative, line, fault in CASES:
            with self.subTest(file=relative, include=line):
                faults = self.faults_with(relative, line)
                self.assertEqual(faults, [] if fault is None else [f"{relative}:1: {fault}"])


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
