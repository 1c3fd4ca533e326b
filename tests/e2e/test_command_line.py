"""The command line: --help, --version and mistakes end at once with their exit codes and no window;
--images takes the pictures from a folder; --fullscreen fills the screen."""

import os
import shutil
import subprocess
import tempfile
import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
PICTURES = e2e.PICTURES
FORM = bytes(e2e.rgb(e2e.FORM_COLOR))


def board_differences(img, glyphs):
    """Where the client area's top-left 896 x 597 pixels differ from the cascade of glyphs at rest."""
    return e2e.differences(img, e2e.board_picture(glyphs), 0, 0, limit=4)


class CommandLine(e2e.TestCase):
    def run_exe(self, exe, args, env=None):
        return subprocess.run([exe] + list(args), env=self.x.env(env), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=e2e.DEFAULT_TIMEOUT, text=True)

    def test_help_version_and_mistakes_end_without_a_window(self):
        missing = os.path.join(tempfile.gettempdir(), "pb-e2e-no-such-folder")
        # (arguments, exit code, text standard output starts with, first line of standard error)
        cases = [
            (["--help"], 0, "Usage: picture-board [OPTION]...", None),
            (["--version"], 0, "picture-board ", None),
            (["--bogus"], 2, "", "picture-board: unknown option '--bogus'"),
            (["--images"], 2, "", "picture-board: option '--images' needs an argument"),
            (["--images", missing], 2, "", "picture-board: no picture folder '%s'" % missing),
            (["--fullscreen", "pictures"], 2, "", "picture-board: unexpected argument 'pictures'"),
        ]
        box = self.sandbox()
        for args, code, out, err in cases:
            with self.subTest(args=args):
                done = self.run_exe(box.exe, args)
                self.assertEqual(done.returncode, code, done.stderr)
                self.assertTrue(done.stdout.startswith(out), done.stdout)
                if err is None:
                    self.assertEqual(done.stderr, "")
                else:
                    lines = done.stderr.splitlines()
                    self.assertEqual(lines[0], err)
                    self.assertTrue(lines[1].startswith("Usage: picture-board "), done.stderr)
                self.assertEqual(self.x.find_windows(MAIN_CAPTION), [], "a window was made")
        help_text = self.run_exe(box.exe, ["--help"]).stdout
        self.assertIn("1. %s" % box.images, help_text)

    def test_images_takes_the_pictures_from_the_given_folder(self):
        box = self.sandbox()
        given = tempfile.mkdtemp(prefix="pb-e2e-given-")
        self.addCleanup(shutil.rmtree, given, True)
        # The set in reverse order, one name in capitals: the board must show this set, not the one
        # beside the program.
        for n in range(1, PICTURES + 1):
            name = "%d.BMP" % n if n == 4 else "%d.bmp" % n
            shutil.copy(box.image("%d.bmp" % (PICTURES + 1 - n)), os.path.join(given, name))
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % (PICTURES + 1 - n))) for n in range(1, PICTURES + 1)}
        app = self.start_app(box.exe, ["--images", given])
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(880, 10)
        self.wait_picture(win, lambda img: board_differences(img, glyphs), "the given pictures in the cascade")
        self.assertTrue(app.running, app.output())

    def test_fullscreen_at_scale_1_fills_the_screen_and_keeps_the_pictures_in_place(self):
        box = self.sandbox()
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, PICTURES + 1)}
        app = self.start_app(box.exe, ["--fullscreen", "--scale", "1"])
        win = self.wait_window(MAIN_CAPTION)
        e2e.wait_for(lambda: (win.geometry().width, win.geometry().height) == (self.x.width, self.x.height),
                     what="the window to cover the screen (%dx%d)" % (self.x.width, self.x.height))
        g = win.geometry()
        self.assertEqual((g.x, g.y), (0, 0))
        win.move_pointer(self.x.width - 10, 10)

        def check(img):
            wrong = board_differences(img, glyphs)
            # Beyond the usual client area: only the form.
            for x, y in ((900, 10), (self.x.width - 1, self.x.height - 1), (10, 700), (1200, 600)):
                if bytes(img.pixel(x, y)) != FORM:
                    wrong.append("(%d, %d) is #%s, not the form" % (x, y, bytes(img.pixel(x, y)).hex()))
            return wrong
        self.wait_picture(win, check, "the cascade on a full-screen form")
        self.save_screen("fullscreen")

        # Dropped where a normal window would end, the top picture stays: the pull-back uses the screen.
        win.drag(500, 480, 1000, 680)
        border = e2e.rgb(e2e.NORMAL_LOOK.border)  # the same in the hot look it has under the pointer
        e2e.wait_for(lambda: win.capture().pixel(900, 600) == border and win.capture().pixel(1135, 795) == border,
                     what="the top picture's corners at (900, 600) and (1135, 795)")
        self.save_screen("fullscreen-dropped")
        self.assertTrue(app.running, app.output())


class NoDisplay(e2e.TestCase):
    """Without a display the board cannot be seen: it says why in one line and ends at once."""

    def test_no_display_ends_at_once_with_one_clear_line(self):
        home = tempfile.mkdtemp(prefix="pb-e2e-home-")
        self.addCleanup(shutil.rmtree, home, True)
        base = {"HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        # (what, environment, what the line says of DISPLAY)
        cases = [
            ("DISPLAY names no server", dict(base, DISPLAY=":97"), 'DISPLAY is ":97"'),
            ("an empty environment", dict(base), "DISPLAY is not set"),
            # A driver that shows nothing is not taken, even when asked for.
            ("the offscreen driver asked for", dict(base, SDL_VIDEODRIVER="offscreen"), "DISPLAY is not set"),
            ("a Wayland display that is not there",
             dict(base, WAYLAND_DISPLAY="pb-e2e-none", XDG_RUNTIME_DIR=home), 'WAYLAND_DISPLAY is "pb-e2e-none"'),
        ]
        for what, env, says in cases:
            with self.subTest(what):
                started = time.monotonic()
                done = subprocess.run([e2e.EXE], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=30, text=True)
                elapsed = time.monotonic() - started
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertLess(elapsed, 1.0)
                lines = done.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertTrue(lines[0].startswith("picture-board: Cannot open a window: "), lines[0])
                self.assertIn(says, lines[0])


if __name__ == "__main__":
    e2e.main()
