#!/usr/bin/env python3
"""The include check on a scratch copy of the tree: the tree as it is passes, and each kind of
fault planted into the copy fails with a line that names it."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".").resolve()
CHECK = REPO / "scripts" / "check-includes"


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="quiltra-includes-"))
        shutil.copy(REPO / "CMakeLists.txt", self.dir / "CMakeLists.txt")
        shutil.copytree(REPO / "src", self.dir / "src")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_check(self):
        done = subprocess.run([sys.executable, str(CHECK), "--root", str(self.dir)],
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    def plant(self, path, text):
        target = self.dir / path
        target.parent.mkdir(parents=True, exist_ok=True)
        with open(target, "a") as f:
            f.write(text)

    def test_the_tree_as_it_is_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_each_planted_fault_fails_with_its_line(self):
        cases = [
            ("an include up the layers", "src/board/FlipBoard.cpp",
             '#include "src/layout/Ui.h"\n',
             'src/board/FlipBoard.cpp:', 'board includes "src/layout/Ui.h" of layout'),
            ("an include sideways into a folder not used", "src/services/SoundManager.cpp",
             '#include "src/powers/PowerData.h"\n',
             'src/services/SoundManager.cpp:', 'services includes "src/powers/PowerData.h"'),
            ("a rule that includes the engine", "src/board/rules/TavroPower.cpp",
             '#include "engine/log/Log.h"\n', "src/board/rules/TavroPower.cpp:",
             "rules include no engine header"),
            ("a rule that includes a component", "src/board/rules/TavroPower.cpp",
             '#include "src/board/FlipBoard.h"\n', "src/board/rules/TavroPower.cpp:",
             'board/rules includes "src/board/FlipBoard.h" of board'),
            ("a header written from its own folder", "src/screens/GameController.cpp",
             '#include "board/FlipBoard.h"\n', "src/screens/GameController.cpp:",
             'write game headers from the top, "src/...", not "board/FlipBoard.h"'),
            ("SDL in the game", "src/screens/GameController.cpp", "#include <SDL2/SDL.h>\n",
             "src/screens/GameController.cpp:", "is for the engine's backends only"),
            ("SQLite in the game", "src/profile/PlayerData.cpp", "#include <sqlite3.h>\n",
             "src/profile/PlayerData.cpp:", "is for the engine's backends only"),
            ("a folder the build does not know", "src/stray/Thing.cpp", "// nothing\n",
             "src/stray/Thing.cpp", "has no quiltra_game line"),
            ("rules the build takes for components", "src/layout/rules/Count.cpp",
             "// nothing\n", "src/layout/rules/Count.cpp", "has no quiltra_game line"),
            ("an engine header written from its own folder", "engine/core/Stray.cpp",
             '#include "Stray.h"\n', "engine/core/Stray.cpp:",
             'write project headers from the top, "engine/core/Stray.h", not "Stray.h"'),
            ("a test fixture written from its own folder", "tests/board/StrayTest.cpp",
             '#include "Stray.h"\n', "tests/board/StrayTest.cpp:",
             'write project headers from the top, "tests/board/Stray.h", not "Stray.h"'),
        ]
        for what, path, text, where, message in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.plant(path, text)
                if "Stray" in path:
                    self.plant(str(pathlib.Path(path).parent / "Stray.h"), "#pragma once\n")
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                lines = [l for l in out.splitlines() if message in l]
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith(where), lines[0])

    def test_files_that_include_each_other_fail(self):
        self.plant("src/board/A.h", '#pragma once\n#include "src/board/B.h"\n')
        self.plant("src/board/B.h", '#pragma once\n#include "src/board/A.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("files include each other in a circle: src/board/A.h -> src/board/B.h -> "
                      "src/board/A.h", out)

    def test_rules_that_use_a_component_folder_fail(self):
        cmake = self.dir / "CMakeLists.txt"
        original = cmake.read_text()
        text = original.replace("quiltra_game(board/rules)", "quiltra_game(board/rules USES profile)")
        self.assertNotEqual(text, original, "the board/rules line was not found")
        cmake.write_text(text)
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("the rules of board/rules may use only other rules and pure libraries, "
                      "not profile", out)

    def test_folders_or_subsystems_that_use_each_other_fail(self):
        # services sits below board; a line that lets it use board, or only board's rules, closes a
        # circle between the two.
        cases = [
            ("a folder", "board", "folders use each other in a circle"),
            ("a subsystem through its rules", "board/rules", "subsystems use each other in a circle"),
        ]
        for what, used, message in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                cmake = self.dir / "CMakeLists.txt"
                original = cmake.read_text()
                text = original.replace("quiltra_game(services USES services/rules profile)",
                                        f"quiltra_game(services USES services/rules profile {used})")
                self.assertNotEqual(text, original, "the services line was not found")
                cmake.write_text(text)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)
                self.assertIn("services -> board", out.replace("\n", " "))

if __name__ == "__main__":
    unittest.main()
