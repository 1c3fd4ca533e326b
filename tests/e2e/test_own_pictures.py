"""A parent's own pictures: a set made by picture-board-pack from PNG and JPEG files, shown by the board.

The tool comes from $PB_PACK_EXE (the build sets it when the tool is built)."""

import os
import shutil
import subprocess
import tempfile
import unittest

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
AWAY = e2e.AWAY
PACK = os.environ.get("PB_PACK_EXE")


class OwnPictures(e2e.TestCase):
    def setUp(self):
        if not PACK:
            self.skipTest("picture-board-pack is not built (configured without libvips or with PB_PACK=OFF)")
        if shutil.which("convert") is None:
            self.fail("making the test photos needs ImageMagick's convert")
        super().setUp()
        self.work = tempfile.mkdtemp(prefix="pb-e2e-own-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.photos = os.path.join(self.work, "photos")
        os.makedirs(self.photos)
        # A drawing with a transparent background, a wide photo, a tall photo, a small opaque PNG: each
        # leaves some of the button's face bare round it.
        make = [
            ("1 sun.png", ["-size", "300x300", "xc:none", "-fill", "#FFB000", "-draw", "circle 150,150 150,40"]),
            ("2 sea.jpg", ["-size", "800x400", "gradient:#1040C0-#80E0FF"]),
            ("10 tree.jpg", ["-size", "300x600", "gradient:#30A030-#704010"]),
            ("3 flag.png", ["-size", "120x80", "xc:#C02040", "-fill", "white", "-draw", "rectangle 0,30 119,50"]),
        ]
        for name, args in make:
            e2e.run_tool(["convert"] + args + [os.path.join(self.photos, name)])

    def pack(self, args, env=None):
        done = subprocess.run([PACK] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        return done

    def assert_board_shows(self, app, folder):
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*AWAY)
        glyphs = {n: e2e.read_bmp(os.path.join(folder, "%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        # Natural order: 1, 2, 3, 10; then they repeat.
        expected_order = ["1 sun", "2 sea", "3 flag", "10 tree"]
        self.assertEqual(glyphs[1].data, glyphs[5].data)
        self.assertNotEqual(glyphs[1].data, glyphs[2].data)
        want = e2e.board_picture(glyphs)
        self.wait_picture(win, lambda img: e2e.differences(img, want, 0, 0), "the cascade of the new pictures")
        # The top picture (20 = the fourth input, the tree) shows the button's face round the figure:
        # the face's own colour at the left margin, where the tall tree leaves room.
        rows = e2e.gradient_rows(e2e.NORMAL_LOOK.face, e2e.NORMAL_LOOK.grad, e2e.PICTURE_SIZE[1])
        img = win.capture()
        top = e2e.PICTURES * e2e.CASCADE_STEP
        self.assertEqual(expected_order[(20 - 1) % 4], "10 tree")
        self.assertEqual(img.pixel(top + 30, top + 98), tuple(rows[98]), "no face round the top picture")
        self.assertNotEqual(img.pixel(top + 118, top + 98), tuple(rows[98]), "no figure on the top picture")
        self.save_screen("own-pictures")
        self.assertTrue(app.running, app.output())

    def test_set_given_with_images_option(self):
        folder = os.path.join(self.work, "set")
        self.pack(["--into", folder, self.photos])
        pictures = ["%d.bmp" % n for n in range(1, 21)]
        self.assertEqual(sorted(os.listdir(folder)), sorted(pictures + ["2x"]))
        self.assertEqual(sorted(os.listdir(os.path.join(folder, "2x"))), sorted(pictures))
        box = self.sandbox()
        app = self.start_app(box.exe, args=["--images", folder])
        self.assert_board_shows(app, folder)

    def test_set_in_the_users_own_folder(self):
        data = os.path.join(self.work, "data")
        env = dict(os.environ, XDG_DATA_HOME=data)
        done = self.pack([self.photos], env=env)
        folder = os.path.join(data, "picture-board", "images")
        self.assertTrue(os.path.isfile(os.path.join(folder, "20.bmp")), done.stderr)
        # No images folder beside the program: the board looks in the user's folder.
        box = self.sandbox(with_images=False)
        app = self.start_app(box.exe, env={"XDG_DATA_HOME": data})
        self.assert_board_shows(app, folder)


if __name__ == "__main__":
    e2e.main()
