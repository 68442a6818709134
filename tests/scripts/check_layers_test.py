#!/usr/bin/env python3
"""The layering check: which includes it lets through and which it stops,
and that a planted include fails the whole tree."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class IncludeRules(unittest.TestCase):
    def test_cases(self):
        # (file, quote, header, allowed)
        cases = [
            ("platform/win32/Window.cpp", "<", "SDL.h", True),
            ("framework/app/Widget.cpp", "<", "SDL.h", False),
            ("engine/net/znNet.cpp", "<", "curl/curl.h", False),
            ("framework/base/CritSect.h", "<", "pthread.h", False),
            ("tests/platform/win32/WindowTest.cpp", "<", "unistd.h", True),
            ("tests/framework/graphics/ImageTest.cpp", "<", "unistd.h", False),
            ("tests/engine/net/ScriptedServer.cpp", "<", "sys/socket.h", True),
            ("tests/engine/net/znNetTest.cpp", "<", "curl/curl.h", False),
            ("bench/surface/SurfaceBench.cpp", "<", "pixman.h", True),
            ("framework/graphics/Image.cpp", "<", "vector", True),
            # Layers: down is fine, up is not; win32 is below the rest.
            ("framework/graphics/Image.cpp", '"', "platform/win32/Win32Types.h", True),
            ("framework/graphics/Image.cpp", '"', "engine/kernel/znSys.h", False),
            ("engine/kernel/znSys.cpp", '"', "game/Board.h", False),
            ("platform/win32/Window.cpp", '"', "platform/ddraw/Presenter.h", False),
            ("platform/ddraw/VirtualScreen.cpp", '"', "platform/win32/Window.h", True),
            ("framework/rasteriser/Tri.cpp", '"', "framework/graphics/Rect.h", False),
            # Internal headers of the platform stay below the framework.
            ("framework/app/Widget.cpp", '"', "platform/win32/internal/SdlEvents.h", False),
            ("game/main.cpp", '"', "platform/ddraw/internal/InstalledPresenter.h", False),
            ("tests/support/HeadlessDisplay.h", '"', "platform/ddraw/internal/InstalledPresenter.h", True),
            ("tools/shell_demo/ShellDemo.cpp", '"', "platform/win32/internal/DebugOutputCapture.h", True),
            ("platform/ddraw/Presenter.cpp", '"', "platform/ddraw/internal/InstalledPresenter.h", True),
        ]
        for path, quote, header, allowed in cases:
            with self.subTest(path=path, header=header):
                problem = check_layers.check_include(path, quote, header)
                self.assertEqual(problem is None, allowed, problem)


class WholeTree(unittest.TestCase):
    def run_check(self, root):
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)

    def test_a_planted_include_fails_and_its_removal_passes(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "framework", "app"))
            plant = os.path.join(root, "framework", "app", "Plant.cpp")
            with open(plant, "w") as source:
                source.write('#include "framework/app/Widget.h"\n#include <SDL.h>\n')
            result = self.run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("framework/app/Plant.cpp:2: sdl header <SDL.h>", result.stderr)
            with open(plant, "w") as source:
                source.write('#include "framework/app/Widget.h"\n')
            self.assertEqual(self.run_check(root).returncode, 0)

    def test_the_tree_keeps_its_layers(self):
        result = self.run_check(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
