"""The Windows program as Windows sees its file, and under Wine in a virtual X server what the Linux tests do
not cover: the same first frame as the Linux program, a picture folder named in Cyrillic, --scale 2, its help
on the console. The board's behaviour itself is tried by the Linux end-to-end modules run through the same
launcher (build.sh test).

Usage: python3 tests/windows/test_wine.py build-win/picture-board-wine [unittest arguments]
with WINEPREFIX set, and PB_LINUX_PROGRAM naming the Linux build's picture-board.
"""

import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

MAIN_CAPTION = e2e.MAIN_CAPTION
# What a Windows program may need beside Windows itself: none of its own DLLs, no C++ or GCC runtime.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "oleaut32.dll", "setupapi.dll",
               "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll", "winmm.dll", "msvcrt.dll", "ole32.dll",
               "comdlg32.dll", "winspool.drv", "uuid.dll", "dinput8.dll"}


def exe_path():
    return os.path.join(os.path.dirname(e2e.EXE), "picture-board.exe")


def tool(*args):
    return subprocess.run(list(args), capture_output=True, check=True).stdout


class WindowsFile(e2e.TestCase):
    def test_a_windowed_program_that_needs_only_windows_itself(self):
        headers = tool("x86_64-w64-mingw32-objdump", "-p", exe_path()).decode(errors="replace")
        self.assertIn("pei-x86-64", headers)
        self.assertRegex(headers, r"Subsystem\s+00000002\s+\(Windows GUI\)")
        dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS, "DLLs beyond Windows' own: %s" % (dlls - SYSTEM_DLLS))

    def test_its_manifest_icon_group_and_version(self):
        listing = tool("wrestool", "-l", exe_path()).decode()
        self.assertIn("--type=14 --name='MAINICON'", listing)
        manifest = tool("wrestool", "-x", "--raw", "--type=24", exe_path()).decode()
        for wanted in ('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                       'level="asInvoker" uiAccess="false"', "PerMonitorV2", "<activeCodePage", ">UTF-8<"):
            self.assertIn(wanted, manifest)
        # Every size of the board's own icon, up to 256.
        folder = tempfile.mkdtemp(prefix="pb-win-icon-")
        self.addCleanup(shutil.rmtree, folder, True)
        ico = os.path.join(folder, "board.ico")
        with open(ico, "wb") as f:
            f.write(tool("wrestool", "-x", "--type=14", "--name=MAINICON", exe_path()))
        sizes = {int(w) for w in re.findall(r"--width=(\d+)", tool("icotool", "-l", ico).decode())}
        self.assertEqual(sizes, {16, 24, 32, 48, 64, 128, 256})
        version = tool("wrestool", "-x", "--raw", "--type=16", exe_path()).decode("utf-16-le", errors="replace")
        for wanted in ("Picture Board", "1.0.0", "MIT"):
            self.assertIn(wanted, version)


class UnderWine(e2e.BoardTestCase):
    def test_the_first_frame_is_the_linux_programs_to_the_pixel(self):
        linux = os.environ.get("PB_LINUX_PROGRAM")
        if not linux:
            self.fail("PB_LINUX_PROGRAM names no Linux picture-board to compare with")
        frames = {}
        for name, exe in (("linux", linux), ("windows", None)):
            box = e2e.Sandbox(exe or e2e.EXE)
            self.addCleanup(box.remove)
            app = self.start_app(box.exe)
            win = self.wait_window(MAIN_CAPTION)
            self.assertEqual((win.geometry().width, win.geometry().height), (896, 597), name)
            win.move_pointer(*e2e.AWAY)
            glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
            frames[name] = self.wait_board(win, glyphs, "the %s program's board at rest" % name)
            app.stop()
            win.wait_gone()
        self.assertEqual(frames["windows"].data, frames["linux"].data)

    def test_a_picture_folder_named_in_cyrillic(self):
        box = self.sandbox()
        named = os.path.join(box.dir, "Картинки за Дара")
        shutil.copytree(box.images, named)
        self.app = self.start_app(box.exe, args=["--images", e2e.windows_path(named)])
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        self.wait_board(win, glyphs, "the board from the Cyrillic folder")
        self.app.stop()
        # An empty one is a folder all the same: the board starts and names the missing picture in it.
        empty = os.path.join(box.dir, "Празна")
        os.mkdir(empty)
        self.app = self.start_app(box.exe, args=["--images", e2e.windows_path(empty)])
        boxes = e2e.wait_for(lambda: [w for w in self.x.find_windows(None, "^VOLP ET", True)
                                      if w.geometry().width < 896], what="the missing-picture box")
        self.assertTrue(self.app.running, self.app.describe())
        self.assertLess(boxes[0].geometry().height, 200)

    def hold_twenty_half_way(self, win, saved):
        """Picture 20 held half-way through a drag to (600, 102): nothing is kept until it is let go."""
        top = 20 * e2e.PICTURES
        middle = (top + e2e.PICTURE_SIZE[0] // 2, top + e2e.PICTURE_SIZE[1] // 2)
        win.move_pointer(*middle)
        self.x.press()
        self.addCleanup(self.x.release)
        for i in range(1, 9):
            win.move_pointer(middle[0] + 200 * i // 8, middle[1] - 298 * i // 8)

        def moved():
            img = win.capture()
            return img.pixel(600 + 10, 102 + 10) != img.pixel(*e2e.AWAY)
        e2e.wait_for(moved, what="picture 20 under the pointer")
        self.assertFalse(os.path.exists(saved))

    def test_a_session_that_ends_keeps_the_places_where_the_child_left_them(self):
        env, state = e2e.state_place(self)
        saved = os.path.join(state, "picture-board", "board")
        self.app = self.start_app(self.sandbox().exe, args=["--remember"], env=env)
        win = self.wait_window(MAIN_CAPTION)
        self.hold_twenty_half_way(win, saved)
        # Windows asks the board whether the session may end, tells it that it does, and ends the process.
        e2e.run_tool(["wineboot", "--end-session"], env=dict(self.x.env(), WINEPREFIX=os.environ["WINEPREFIX"]))
        self.app.wait(timeout=10)
        with open(saved) as f:
            self.assertIn("\n20 600 102 %d %d\n" % e2e.PICTURE_SIZE, f.read())

    def missing_box(self, box, exe, env):
        """The text of the missing-picture box as a picture (not its button, whose caption has its own
        translation)."""
        app = self.start_app(exe, env=env)
        shown = self.wait_window("VOLP ET [www.volp-et.example]")
        g = shown.geometry()
        e2e.wait_for(lambda: len(shown.capture().colors()) > 2, what="the box's text")
        img = shown.capture().crop(0, 0, g.width, g.height - 45)
        app.stop()
        shown.wait_gone()
        return bytes(img.data)

    def test_without_a_language_in_the_environment_windows_display_language_chooses(self):
        box = self.sandbox()
        os.remove(box.image("5.bmp"))
        # Wine takes its display language from the Unix locale and hands the locale's variables on to the
        # program; a batch file takes them away from the program alone, as on Windows, where none is set.
        with open(os.path.join(box.dir, "no-language.bat"), "w", newline="\r\n") as f:
            f.write('@echo off\nset LANGUAGE=\nset LC_ALL=\nset LC_MESSAGES=\nset LANG=\n"%~dp0picture-board.exe"\n')
        plain = os.path.join(box.dir, "no-language")
        with open(plain, "w") as f:
            f.write('#!/bin/sh\nexport WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="\n'
                    'exec wine cmd /c "$(winepath -w "$0.bat")"\n')
        os.chmod(plain, 0o755)
        locpath = e2e.locales("bg_BG.UTF-8", "en_US.UTF-8")
        shown = {}
        for lang in ("bg_BG.UTF-8", "en_US.UTF-8"):
            unix = {"LOCPATH": locpath, "LC_ALL": lang, "LANG": lang, "LANGUAGE": ""}
            shown[("display", lang)] = self.missing_box(box, plain, unix)
            shown[("environment", lang)] = self.missing_box(box, box.exe, {"LOCPATH": locpath, "LC_ALL": "",
                                                                            "LANG": lang, "LANGUAGE": ""})
        self.assertEqual(shown[("display", "bg_BG.UTF-8")], shown[("environment", "bg_BG.UTF-8")])
        self.assertEqual(shown[("display", "en_US.UTF-8")], shown[("environment", "en_US.UTF-8")])
        self.assertNotEqual(shown[("display", "bg_BG.UTF-8")], shown[("display", "en_US.UTF-8")])

    def test_the_monitors_density_sets_the_scale(self):
        # Windows' scale setting of 125 %: 120 pixels per inch, which Wine keeps in the prefix's registry
        # and gives every monitor (it has no density of each monitor's own).
        key = r"HKCU\Control Panel\Desktop"
        env = dict(self.x.env(), WINEPREFIX=os.environ["WINEPREFIX"], WINEDEBUG="-all")
        # Wine's desktop process keeps the density it started with, and passes it on: everything of the
        # prefix starts again with the new one, and again with the old one afterwards.
        def restart():
            e2e.run_tool(["wineserver", "-k"], env=env, check=False)
            e2e.run_tool(["wineserver", "-w"], env=env, check=False)
        e2e.run_tool(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "120", "/f"], env=env)
        self.addCleanup(restart)
        self.addCleanup(e2e.run_tool, ["wine", "reg", "delete", key, "/v", "LogPixels", "/f"], env=env)
        restart()
        self.app = self.start_app(self.sandbox().exe)
        win = self.wait_window(MAIN_CAPTION)
        e2e.wait_for(lambda: (win.geometry().width, win.geometry().height) in ((1120, 746), (1120, 747)),
                     what="a window of 896 x 597 at 1.25")

    def test_scale_2_doubles_the_window(self):
        self.app = self.start_app(self.sandbox().exe, args=["--scale", "2"])
        win = self.wait_window(MAIN_CAPTION)
        e2e.wait_for(lambda: (win.geometry().width, win.geometry().height) == (1792, 1194),
                     what="a window of 1792 x 1194")

    def test_ctrl_c_on_the_console_it_was_started_from_ends_it_with_exit_code_0(self):
        # A console of Wine's own on a terminal (a pseudo-terminal here), and in it a console program that
        # starts the board and waits for it, as a command prompt does: the console's Ctrl+C reaches both.
        parent = os.path.join(os.path.dirname(e2e.EXE), "tests", "console-parent.exe")
        self.assertTrue(os.path.isfile(parent), "no %s: build with -DPB_TESTS=ON" % parent)
        env, state = e2e.state_place(self)
        saved = os.path.join(state, "picture-board", "board")
        box = self.sandbox()
        console = dict(os.environ, **self.x.env())
        console.update(LC_CTYPE="C.UTF-8", WINEDEBUG="-all")
        pid, terminal = pty.fork()
        if pid == 0:
            os.execvpe("wine", ["wine", parent, e2e.windows_path(os.path.join(box.dir, "picture-board.exe")),
                                "--remember"], console)
        self.addCleanup(lambda: (os.kill(pid, signal.SIGKILL), os.waitpid(pid, 0), os.close(terminal)))
        said = []

        def listen():  # all along: what a closed terminal still held may be lost
            while True:
                try:
                    said.append(os.read(terminal, 4096).decode(errors="replace"))
                except OSError:
                    return
        threading.Thread(target=listen, daemon=True).start()

        def console_says(text):
            # The console draws its text a letter at a time between its own escape sequences, and a space
            # as a cursor move: compared without either.
            shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\s", "", "".join(said))
            return text.replace(" ", "") in shown
        win = self.wait_window(MAIN_CAPTION, timeout=30)
        # Only an end that goes through the board's loop, which closes the form, keeps where it is.
        self.hold_twenty_half_way(win, saved)
        os.write(terminal, b"\x03")
        e2e.wait_for(lambda: console_says("exit code"), what="the board's end on the console")
        self.assertTrue(console_says("exit code 0"), "".join(said))
        win.wait_gone()
        with open(saved) as f:
            self.assertIn("\n20 600 102 %d %d\n" % e2e.PICTURE_SIZE, f.read())

    def test_its_help_on_the_console_it_was_started_from(self):
        app = self.start_app(args=["--help"])
        self.assertEqual(app.wait(), 0, app.describe())
        self.assertIn("--images", app.output())
        app = self.start_app(args=["--no-such-option"])
        self.assertEqual(app.wait(), 2, app.describe())
        self.assertIn("--help", app.output())


if __name__ == "__main__":
    e2e.main()
