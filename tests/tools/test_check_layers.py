"""The layer checker (tools/check_layers.py) on small made-up trees, and on this repository."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(REPO, "tools", "check_layers.py")

# One file in most layers, each including only what it may; the cases below change or add files.
CLEAN = {
    "platform/system/Sys.h": "#pragma once\n#include <string>\n",
    "platform/graphics/Gfx.h": '#pragma once\n#include "platform/system/Sys.h"\n',
    "platform/backend/Backend.h": '#include "platform/graphics/Gfx.h"\n',
    "platform/backend/sdl/Sdl.h": '#include "platform/backend/Backend.h"\n#include <SDL.h>\n',
    "platform/backend/headless/Headless.h": '#include "platform/backend/Backend.h"\n',
    "platform/ui/layout/Layout.h": '#include "platform/system/Sys.h"\n',
    "platform/ui/core/Core.h": '#pragma once\n#include "platform/ui/layout/Layout.h"\n#include "platform/backend/Backend.h"\n',
    "platform/ui/popups/Popup.h": '#include "platform/ui/core/Core.h"\n',
    # Reaches the system layer only through popups -> core -> layout.
    "platform/ui/menus/Menu.h": '#include "platform/ui/popups/Popup.h"\n#include "platform/system/Sys.h"\n',
    "platform/ui/dragdrop/Drag.h": '#include "platform/ui/core/Core.h"\n',
    "platform/ui/streaming/Stream.h": '#include "platform/ui/core/Core.h"\n',
    # Menus register their own classes with the streaming layer below them.
    "platform/ui/menus/MenuClasses.h": '#include "platform/ui/menus/Menu.h"\n#include "platform/ui/streaming/Stream.h"\n',
    "controls/Button.h": '#include "platform/ui/streaming/Stream.h"\n#include "platform/ui/core/Core.h"\n'
                         '#include "platform/graphics/Gfx.h"\n',
    "app/pictures/Folder.h": "#include <vector>\n",
    "app/Main.cpp": '#include "controls/Button.h"\n#include "app/pictures/Folder.h"\n'
                    '#include "platform/ui/dragdrop/Drag.h"\n#include "platform/ui/menus/Menu.h"\n'
                    '// #include "platform/backend/sdl/Sdl.h"\n',
    # The benchmarks and test programs: SDL only in the files the checker allows it in.
    "bench/Bench.cpp": '#include "app/Main.cpp"\n// #include <SDL.h>\n',
    "bench/audio/AudioLatency.cpp": '#include <SDL.h>\n#include "platform/backend/sdl/Sdl.h"\n',
    "tests/e2e/programs/test_touch.cpp": '#include <SDL.h>\n#include "app/Main.cpp"\n',
    "tests/e2e/programs/test_switches.cpp": '#include <SDL.h>\n#include "app/Main.cpp"\n',
    "tests/e2e/programs/test_menu.cpp": '#include "app/Main.cpp"\n',
}

# (what the case shows, files written over the clean tree, one text per problem line expected)
CASES = [
    ("a clean tree passes", {}, []),
    ("a core header including a menus header fails",
     {"platform/ui/core/Core.h": '#pragma once\n#include "platform/ui/menus/Menu.h"\n'},
     ['platform/ui/core/Core.h:2: platform/ui/core includes "platform/ui/menus/Menu.h"']),
    ("sibling ui folders including each other fail",
     {"platform/ui/dragdrop/Drag.cpp": '#include "platform/ui/dragdrop/Drag.h"\n#include "platform/ui/popups/Popup.h"\n',
      "platform/ui/popups/Popup.cpp": '#include "platform/ui/dragdrop/Drag.h"\n'},
     ['platform/ui/dragdrop/Drag.cpp:2: platform/ui/dragdrop includes "platform/ui/popups/Popup.h"',
      'platform/ui/popups/Popup.cpp:1: platform/ui/popups includes "platform/ui/dragdrop/Drag.h"']),
    ("a file in a folder the table does not know fails",
     {"platform/ui/extras/Extra.h": '#include "platform/system/Sys.h"\n'},
     ["platform/ui/extras/Extra.h"]),
    ("a new subfolder of a known folder is unknown too",
     {"app/tools/Tool.cpp": '#include "platform/system/Sys.h"\n'},
     ["app/tools/Tool.cpp"]),
    ("a same-folder include passes, by project path or by bare name",
     {"platform/ui/core/Core.cpp": '#include "Core.h"\n#include "platform/ui/core/Core.h"\n',
      "app/pictures/Folder.cpp": '#include "app/pictures/Folder.h"\n',
      "platform/backend/sdl/Sdl.cpp": '#include "Sdl.h"\n'},
     []),
    ("a missing project header fails",
     {"controls/Button.cpp": '#include "controls/Button.h"\n\n#include "platform/ui/core/Gone.h"\n'},
     ['controls/Button.cpp:3: controls includes "platform/ui/core/Gone.h"']),
    ("controls may include streaming but not the menus or popups above it",
     {"controls/Button.cpp": '#include "platform/ui/menus/Menu.h"\n#include "platform/ui/popups/Popup.h"\n'},
     ['controls/Button.cpp:1: controls includes "platform/ui/menus/Menu.h"',
      'controls/Button.cpp:2: controls includes "platform/ui/popups/Popup.h"']),
    ("streaming may not include the menus, which lie above it, nor dragdrop",
     {"platform/ui/streaming/Stream.cpp": '#include "platform/ui/menus/MenuClasses.h"\n'
                                          '#include "platform/ui/dragdrop/Drag.h"\n'},
     ['platform/ui/streaming/Stream.cpp:1: platform/ui/streaming includes "platform/ui/menus/MenuClasses.h" '
      '(platform/ui/menus), which lies above it',
      'platform/ui/streaming/Stream.cpp:2: platform/ui/streaming includes "platform/ui/dragdrop/Drag.h"']),
    ("an SDL header outside the SDL backend fails, however it is spelt",
     {"platform/ui/core/Core.cpp": '#include <SDL.h>\n',
      "platform/backend/headless/Headless.cpp": '#include <SDL2/SDL_events.h>\n',
      "app/Main.cpp": '#include "SDL_syswm.h"\n'},
     ["platform/ui/core/Core.cpp:1: platform/ui/core includes an SDL header",
      "platform/backend/headless/Headless.cpp:1: platform/backend/headless includes an SDL header",
      "app/Main.cpp:1: app includes an SDL header"]),
    ("a benchmark or test program may include SDL only where it is allowed",
     {"bench/Bench.cpp": '#include "app/Main.cpp"\n#include <SDL.h>\n',
      "tests/e2e/programs/test_menu.cpp": '  #  include <SDL2/SDL.h>\n'},
     ["bench/Bench.cpp:2: includes an SDL header", "tests/e2e/programs/test_menu.cpp:1: includes an SDL header"]),
    ("a file allowed SDL that no longer includes it, or is gone, fails",
     {"bench/audio/AudioLatency.cpp": '#include "platform/backend/sdl/Sdl.h"\n',
      "tests/e2e/programs/test_touch.cpp": None},
     ["bench/audio/AudioLatency.cpp: allowed SDL", "tests/e2e/programs/test_touch.cpp: allowed SDL"]),
    ("a build folder of the benchmarks is not checked",
     {"bench/build-release/Gen.cpp": '#include <SDL.h>\n'},
     []),
    ("the two backends may not include each other",
     {"platform/backend/sdl/Sdl.cpp": '#include "platform/backend/headless/Headless.h"\n'},
     ['platform/backend/sdl/Sdl.cpp:1: platform/backend/sdl includes "platform/backend/headless/Headless.h"']),
    ("the program chooses the real backend but not the tests' one",
     {"app/Main.cpp": '#include "platform/backend/sdl/Sdl.h"\n#include "platform/backend/headless/Headless.h"\n'},
     ['app/Main.cpp:2: app includes "platform/backend/headless/Headless.h"']),
    ("the picture folder includes nothing of the project",
     {"app/pictures/Folder.cpp": '#include "app/pictures/Folder.h"\n#include "platform/system/Sys.h"\n'},
     ['app/pictures/Folder.cpp:2: app/pictures includes "platform/system/Sys.h"']),
    ("a lower layer may not include a higher one",
     {"platform/system/Sys.cpp": '#include "platform/graphics/Gfx.h"\n'},
     ['platform/system/Sys.cpp:1: platform/system includes "platform/graphics/Gfx.h"']),
    ("an include relative to the file is followed to the folder it names",
     {"platform/graphics/Gfx.cpp": '#include "Gfx.h"\n#include "../ui/core/Core.h"\n'},
     ['platform/graphics/Gfx.cpp:2: platform/graphics includes "../ui/core/Core.h"']),
    ("a header outside every layer fails",
     {"tests/support/Fake.h": "", "controls/Button.cpp": '#include "tests/support/Fake.h"\n'},
     ['controls/Button.cpp:1: controls includes "tests/support/Fake.h"']),
    ("build folders and tests are not checked",
     {"platform/system/build-debug/Gen.h": '#include "platform/ui/core/Core.h"\n',
      "controls/tests/ButtonTest.cpp": '#include "app/Main.cpp"\n#include "nowhere.h"\n'},
     []),
]


def write_tree(root, files):
    for path, text in files.items():
        if text is None:  # the case takes the clean tree's file away
            continue
        full = os.path.join(root, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=60)


class MadeUpTrees(unittest.TestCase):
    def test_cases(self):
        for what, changes, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **changes})
                result = run_checker(root)
                shown = "stdout:\n%s\nstderr:\n%s" % (result.stdout, result.stderr)
                if not expected:
                    self.assertEqual(result.returncode, 0, shown)
                    # Every file was looked at, save those in the folders left out.
                    paths = [path for path in {**CLEAN, **changes} if "/build-" not in path]
                    programs = [path for path in paths if path.startswith(("bench/", "tests/e2e/programs/"))]
                    layered = [path for path in paths if path not in programs and "/tests/" not in path]
                    self.assertIn("%d files," % len(layered), result.stdout, shown)
                    self.assertIn("%d files of benchmarks" % len(programs), result.stdout, shown)
                    continue
                self.assertEqual(result.returncode, 1, shown)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), len(expected), shown)
                for text in expected:
                    self.assertTrue(any(line.startswith(text) for line in lines), "%r not reported\n%s" % (text, shown))

    def test_a_root_without_sources_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"README.md": "", "tests/Only.cpp": '#include "nowhere.h"\n'})
            result = run_checker(root)
        self.assertEqual(result.returncode, 2, result.stdout + result.stderr)


class ThisRepository(unittest.TestCase):
    def test_keeps_its_layers(self):
        result = run_checker(REPO)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
