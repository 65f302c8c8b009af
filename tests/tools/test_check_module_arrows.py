#!/usr/bin/python3
"""The include rules read from the sources' #include lines: a small tree of modules, each case a
line planted in one file."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))
import check_module_arrows as arrows  # noqa: E402

HEADERS = ["content/content.h", "render/blend.h", "intro/intro.h", "reader/menu.h",
           "platform/platform.h", "platform/input_state.h", "platform/sdl/sdl_window.h"]


class IncludeLines(unittest.TestCase):
    def check(self, file, line):
        with tempfile.TemporaryDirectory() as tree:
            for header in HEADERS:
                os.makedirs(os.path.dirname(os.path.join(tree, "src", header)), exist_ok=True)
                with open(os.path.join(tree, "src", header), "w", encoding="utf-8") as f:
                    f.write("#pragma once\n")
            with open(os.path.join(tree, "src", file), "w", encoding="utf-8") as f:
                f.write("// a line before\n" + line + "\n")
            failures, files_read = arrows.check_include_lines(tree)
            self.assertEqual(files_read, len(HEADERS) + (file not in HEADERS))
            return failures

    def test_paths_from_src_that_the_module_may_include_pass(self):
        cases = [
            ("reader/menu.cpp", '#include "reader/menu.h"'),
            ("reader/menu.cpp", '#  include "render/blend.h"  // with a comment'),
            ("reader/menu.cpp", '#include "platform/platform.h"'),
            ("reader/menu.cpp", "#include <string>"),
            ("platform/sdl/sdl_window.cpp", '#include "platform/input_state.h"'),
            ("render/blend.h", '#include "content/content.h"'),
        ]
        for file, line in cases:
            with self.subTest(file=file, line=line):
                self.assertEqual(self.check(file, line), [])

    def test_relative_paths_and_forbidden_modules_are_refused_with_their_line(self):
        cases = [
            ("reader/menu.cpp", '#include "../intro/intro.h"', "relative path"),
            ("reader/menu.cpp", '#include "./menu.h"', "relative path"),
            ("reader/menu.cpp", '#include "reader/../intro/intro.h"', "relative path"),
            ("reader/menu.cpp", '#include "menu.h"', "not a header's path from src/"),
            ("reader/menu.cpp", '#include "intro/intro.h"', "reader may not include intro/intro.h"),
            ("reader/menu.h", '#include "platform/input_state.h"', "reader may not include platform/input_state.h"),
            ("render/blend.h", '#include "platform/platform.h"', "render may not include platform/platform.h"),
            ("content/content.h", '#include "platform/sdl/sdl_window.h"', "content may not include"),
        ]
        for file, line, message in cases:
            with self.subTest(file=file, line=line):
                failures = self.check(file, line)
                self.assertEqual(len(failures), 1, failures)
                self.assertIn("src/%s:2: " % file, failures[0])
                self.assertIn(message, failures[0])


if __name__ == "__main__":
    unittest.main()
