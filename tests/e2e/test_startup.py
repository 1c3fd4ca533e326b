"""Start-up of the program: its window, the box about a missing picture, where pictures come from, closing."""

import os
import shutil
import tempfile

import e2e

APP_TITLE = "VOLP ET [www.volp-et.example]"
MAIN_CAPTION = APP_TITLE + " for DARA"
CLIENT_SIZE = (896, 597)


class StartUp(e2e.TestCase):
    def assert_no_box(self):
        self.assertEqual(self.x.find_windows(APP_TITLE, visible=True), [], "a message box is showing")

    def assert_painted(self, window):
        # A window that was never presented to stays black (or shows whatever lay beneath it).
        colors = window.capture().colors()
        self.assertGreaterEqual(len(colors), 16, "the window shows only %d colours: %r" % (
            len(colors), sorted(colors, key=colors.get, reverse=True)[:4]))

    def test_main_window_has_caption_and_client_size(self):
        app = self.start_app(self.sandbox().exe)
        main = self.wait_window(MAIN_CAPTION, visible=True)
        g = main.geometry()
        self.assertEqual((g.width, g.height), CLIENT_SIZE)
        self.assert_no_box()
        e2e.wait_for(lambda: len(main.capture().colors()) >= 16, what="the pictures to be drawn")
        self.assert_painted(main)
        self.assertTrue(app.running, app.output())

    def test_missing_picture_shows_box_before_main_window(self):
        def press_return(box):
            box.key("Return")

        def press_escape(box):
            box.key("Escape")

        def click_ok(box):
            # The one button sits at the bottom in the middle.
            g = box.geometry()
            box.click(g.width // 2, g.height - 24)

        def release_space(box):
            box.key("space")

        for close in (press_return, press_escape, click_ok, release_space):
            with self.subTest(close=close.__name__):
                sandbox = self.sandbox()
                os.remove(sandbox.image("3.bmp"))
                # Under the plain C locale the box must still show its Cyrillic text.
                app = self.start_app(sandbox.exe, env={"LC_ALL": "C", "LANG": "C"})
                try:
                    box = self.wait_window(APP_TITLE, visible=True)
                    self.assertEqual(self.x.find_windows(MAIN_CAPTION, visible=True), [],
                                     "the main window shows before the box is closed")
                    g = box.geometry()
                    # Dark text on the light box, above the button.
                    text_area = box.capture().crop(0, 0, g.width, g.height - 45)
                    dark = sum(n for c, n in text_area.colors().items() if max(c) < 100)
                    self.assertGreater(dark, 100, "the box shows no text")
                    self.assertGreater(g.width, 300, "the box is too narrow for the path of the picture")
                    # In the middle of the screen while the main window is not up yet.
                    self.assertLessEqual(abs(g.x + g.width // 2 - e2e.SCREEN_WIDTH // 2), 2)
                    self.assertLessEqual(abs(g.y + g.height // 2 - e2e.SCREEN_HEIGHT // 2), 2)

                    close(box)
                    main = self.wait_window(MAIN_CAPTION, visible=True)
                    self.assertFalse(box.visible)
                    self.assertEqual((main.geometry().width, main.geometry().height), CLIENT_SIZE)
                    self.assertTrue(app.running, app.output())
                finally:
                    app.stop()

    def test_a_long_message_wraps_within_the_screen(self):
        # A picture folder deep enough that the message about it is longer than the screen is wide.
        sandbox = self.sandbox()
        deep = os.path.join(tempfile.mkdtemp(prefix="pb-e2e-deep-"), *(["a-rather-long-folder-name-%02d" % i
                                                                          for i in range(12)]))
        self.addCleanup(shutil.rmtree, deep.split("/a-rather-long-folder-name-00")[0], True)
        os.makedirs(deep)
        for n in range(1, 5):
            shutil.copy(sandbox.image("%d.bmp" % n), deep)
        app = self.start_app(sandbox.exe, ["--images", deep])
        try:
            box = self.wait_window(APP_TITLE, visible=True)
            g = box.geometry()
            self.assertGreater(len(deep), 300)
            self.assertLessEqual(g.x + g.width, e2e.SCREEN_WIDTH)
            self.assertGreaterEqual(g.x, 0)
            self.assertLess(g.width, 640, "the text is not wrapped")
            # Several lines of text: dark pixels on many rows above the button.
            text_area = box.capture().crop(0, 0, g.width, g.height - 45)
            rows = sum(1 for y in range(text_area.height)
                       if any(max(text_area.pixel(x, y)) < 100 for x in range(text_area.width)))
            self.assertGreater(rows, 40, "one line of text where the message needs several")
            box.key("Return")
            self.wait_window(MAIN_CAPTION, visible=True)
        finally:
            app.stop()

    def test_pictures_come_from_the_executables_folder(self):
        # From /, and from a folder whose own images/ would hide a missing picture if it were used.
        complete = self.sandbox()
        decoy = tempfile.mkdtemp(prefix="pb-e2e-cwd-")
        self.addCleanup(shutil.rmtree, decoy, True)
        shutil.copytree(complete.images, os.path.join(decoy, "images"))
        incomplete = self.sandbox()
        os.remove(incomplete.image("3.bmp"))

        with self.subTest(cwd="/"):
            app = self.start_app(complete.exe, cwd="/")
            try:
                main = self.wait_window(MAIN_CAPTION, visible=True)
                self.assert_no_box()
                self.assert_painted(main)
            finally:
                app.stop()

        with self.subTest(cwd="folder with all pictures, executable's folder without 3.bmp"):
            app = self.start_app(incomplete.exe, cwd=decoy)
            try:
                self.wait_window(APP_TITLE, visible=True)
            finally:
                app.stop()

    def test_closing_main_window_ends_program_with_exit_code_0(self):
        app = self.start_app(self.sandbox().exe)
        main = self.wait_window(MAIN_CAPTION, visible=True)
        main.request_close()
        self.assertEqual(app.wait(), 0, app.output())
        self.assertFalse(main.exists)


if __name__ == "__main__":
    e2e.main()
