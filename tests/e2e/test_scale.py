"""The board at a device scale in a real window: the desktop's scale from Xft.dpi and GDK_SCALE, --scale, a
monitor's physical size that changes nothing, full screen as big as the screen allows, double-size pictures,
and a drag and an edge resize in device pixels."""

import os
import struct
import time

import e2e

STEP = e2e.CASCADE_STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
TOP = e2e.PICTURES * STEP  # picture 20's left and top, in logical pixels
BORDER = e2e.rgb(e2e.NORMAL_LOOK.border)
FORM = e2e.rgb(e2e.FORM_COLOR)
MARK = (0x12, 0x9A, 0x34)  # the double-size picture's colour, found nowhere else


def device(logical, scale):
    """The device edge of a logical one, as the program rounds it."""
    return int(logical * scale + 0.5)


def solid_bmp(path, width, height, color):
    """A 24-bit bitmap of one colour."""
    row = bytes((color[2], color[1], color[0])) * width
    row += b"\0" * (-len(row) % 4)
    data = row * height
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0))
        f.write(data)


class Scale(e2e.TestCase):
    def on_screen(self, width, height, dpi=96):
        """A server of this size and physical resolution instead of the usual one."""
        self.x.stop()
        self.x = e2e.XServer(width, height, dpi)
        self.x.start()
        self.addCleanup(self.x.stop)

    def set_resources(self, text):
        """What a desktop's settings daemon puts in the root window's resource database."""
        e2e.run_tool(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", text],
                     env=self.x.env())

    def start(self, args=(), env=None, box=None):
        box = box or self.sandbox()
        self.app = self.start_app(box.exe, list(args), env=env)
        win = self.wait_window(e2e.MAIN_CAPTION)
        return win

    def wait_size(self, win, width, height):
        e2e.wait_for(lambda: (lambda g: (g.width, g.height) == (width, height))(win.geometry()),
                     what="the window at %d x %d" % (width, height))

    def assert_picture_20(self, img, scale, left=TOP, top=TOP, width=WIDTH, height=HEIGHT):
        """Picture 20's border on its logical edges' device pixels, the form right outside it."""
        l, t = device(left, scale), device(top, scale)
        r, b = device(left + width, scale), device(top + height, scale)
        middle_y, middle_x = (t + b) // 2, (l + r) // 2
        for x, y, want, what in ((l, middle_y, BORDER, "left border"), (r - 1, middle_y, BORDER, "right border"),
                                 (middle_x, t, BORDER, "top border"), (middle_x, b - 1, BORDER, "bottom border"),
                                 (r, middle_y, FORM, "the form right of it"),
                                 (middle_x, b, FORM, "the form below it")):
            self.assertEqual(img.pixel(x, y), want, "%s at (%d, %d), scale %s" % (what, x, y, scale))

    def test_the_desktops_scale_sizes_the_window_and_the_physical_size_does_not(self):
        # (what, screen, its dpi, resources, environment, arguments, window size)
        cases = [
            ("Xft.dpi 192", (1920, 1200), 96, "Xft.dpi:\t192\n", None, (), (1792, 1194)),
            ("Xft.dpi 192 on 2560 x 1600", (2560, 1600), 96, "Xft.dpi:\t192\n", None, (), (1792, 1194)),
            ("GDK_SCALE=2", (1920, 1200), 96, None, {"GDK_SCALE": "2"}, (), (1792, 1194)),
            ("--scale 1.5 over Xft.dpi 192", (1920, 1200), 96, "Xft.dpi:\t192\n", None, ("--scale", "1.5"),
             (1344, 896)),
            ("a screen that says 25 dpi", (1280, 1024), 25, None, None, (), (896, 597)),
            ("Xft.dpi 120 alone: a quarter more", (1280, 1024), 96, "Xft.dpi:\t120\n", None, (), (1120, 746)),
        ]
        for what, screen, dpi, resources, env, args, size in cases:
            with self.subTest(what):
                self.on_screen(*screen, dpi=dpi)
                if resources:
                    self.set_resources(resources)
                win = self.start(args, env)
                self.wait_size(win, *size)
                scale = size[0] / 896.0
                win.move_pointer(size[0] - 5, 5)
                img = e2e.wait_for(lambda: (lambda i: i if i.pixel(device(TOP, scale), device(500, scale)) == BORDER
                                            else None)(win.capture()), what="picture 20 drawn")
                self.assert_picture_20(img, scale)
                self.app.stop()

    def test_a_new_scale_while_running_redraws_the_board_at_it(self):
        # (what, arguments, window size after Xft.dpi becomes 192)
        cases = [("following the desktop", (), (1792, 1194)), ("at a scale asked for", ("--scale", "1"), (896, 597))]
        for what, args, size in cases:
            with self.subTest(what):
                self.on_screen(1920, 1200)
                win = self.start(args)
                self.wait_size(win, 896, 597)
                win.move_pointer(1900, 5)
                e2e.wait_for(lambda: win.capture().pixel(TOP, 500) == BORDER, what="picture 20 at 1x")
                self.set_resources("Xft.dpi:\t192\n")
                if size == (896, 597):
                    time.sleep(1.5)  # what the other case waits for at most, and more
                self.wait_size(win, *size)
                scale = size[0] / 896.0
                img = e2e.wait_for(lambda: (lambda i: i if i.pixel(device(TOP, scale), device(500, scale)) == BORDER
                                            else None)(win.capture()), what="picture 20 at the new scale")
                self.assert_picture_20(img, scale)
                self.assertTrue(self.app.running, self.app.output())
                self.app.stop()

    def test_a_desktop_scale_the_screen_cannot_hold_gives_way_to_the_largest_that_fits(self):
        # Scale 2 would make the board 1792 x 1194 on a screen 1080 high and cut off every picture's bottom.
        fit = min(1920 / 896.0, 1080 / 597.0)
        size = (device(896, fit), device(597, fit))
        self.assertLessEqual(size, (1920, 1080))
        self.assertGreaterEqual(size[0], 1500)
        for what, live in (("at the start", False), ("when the desktop's scale changes", True)):
            with self.subTest(what):
                self.on_screen(1920, 1080)
                if not live:
                    self.set_resources("Xft.dpi:\t192\n")
                win = self.start()
                if live:
                    self.wait_size(win, 896, 597)
                    self.set_resources("Xft.dpi:\t192\n")
                self.wait_size(win, *size)
                win.move_pointer(size[0] - 5, 5)
                img = e2e.wait_for(lambda: (lambda i: i if i.pixel(device(TOP, fit), device(500, fit)) == BORDER
                                            else None)(win.capture()), what="picture 20 drawn whole")
                self.assert_picture_20(img, fit)
                self.app.stop()

    def test_double_size_pictures_are_drawn_where_they_exist(self):
        self.on_screen(1920, 1200)
        self.set_resources("Xft.dpi:\t192\n")
        box = self.sandbox()
        solid_bmp(os.path.join(box.images, "2x", "20.bmp"), 2 * WIDTH, 2 * HEIGHT, MARK)
        os.remove(os.path.join(box.images, "2x", "19.bmp"))
        # Picture 18's double is the wrong size: named on standard error, drawn from the usual one.
        solid_bmp(os.path.join(box.images, "2x", "18.bmp"), 100, 100, MARK)
        win = self.start(box=box)
        self.wait_size(win, 1792, 1194)
        win.move_pointer(1780, 5)
        # A glyph as large as the picture: the double covers its middle.
        middle = (2 * TOP + WIDTH, 2 * TOP + HEIGHT)
        img = e2e.wait_for(lambda: (lambda i: i if i.pixel(*middle) == MARK else None)(win.capture()),
                           what="picture 20 from its double")
        self.assert_picture_20(img, 2)
        # Pictures 19 (no double) and 18 (a double of the wrong size) are their own pictures, enlarged, in the
        # strips above the next picture.
        for n in (18, 19):
            at = n * STEP
            strip = img.crop(2 * at, 2 * at, 2 * WIDTH, 2 * STEP)
            self.assertNotIn(MARK, set(strip.colors()), "picture %d" % n)
        self.assertIn("the double-size picture is 100 x 100 pixels", self.app.output().lower())
        self.assertTrue(self.app.running, self.app.output())

    def test_full_screen_makes_the_pictures_as_big_as_the_screen_allows(self):
        for screen in ((1366, 768), (1920, 1080)):
            with self.subTest(screen="%d x %d" % screen):
                self.on_screen(*screen)
                win = self.start(["--fullscreen"])
                self.wait_size(win, *screen)
                scale = min(screen[0] / 896.0, screen[1] / 597.0)
                win.move_pointer(screen[0] - 5, 5)
                img = e2e.wait_for(lambda: (lambda i: i if i.pixel(device(TOP, scale), device(500, scale)) == BORDER
                                            else None)(win.capture()), what="picture 20 drawn")
                self.assert_picture_20(img, scale)
                self.assertEqual(img.pixel(screen[0] - 1, screen[1] - 1), FORM)
                self.app.stop()

    def test_a_drag_and_an_edge_resize_at_scale_2(self):
        self.on_screen(1920, 1200)
        win = self.start(["--scale", "2"])
        self.wait_size(win, 1792, 1194)
        # Taken in the middle and moved 200 device pixels right and 300 up, clear of the others: 100 and 150
        # logical ones.
        x, y = 2 * (TOP + WIDTH // 2), 2 * (TOP + HEIGHT // 2)
        win.drag(x, y, x + 200, y - 300, steps=10)
        win.move_pointer(1780, 5)
        left, top = TOP + 100, TOP - 150
        img = e2e.wait_for(lambda: (lambda i: i if i.pixel(2 * left, 2 * (top + 100)) == BORDER else None)(
            win.capture()), what="picture 20 moved by (100, -150)")
        self.assert_picture_20(img, 2, left=left, top=top)
        # Its right edge band is the last 4 logical pixels, 8 device ones. Out by 40 device pixels: 20 wider.
        right = 2 * (left + WIDTH) - 3
        win.drag(right, 2 * (top + 100), right + 40, 2 * (top + 100), steps=8)
        win.move_pointer(1780, 5)
        img = e2e.wait_for(lambda: (lambda i: i if i.pixel(2 * (left + WIDTH + 20) - 1, 2 * (top + 100)) == BORDER
                                    else None)(win.capture()), what="picture 20 twenty pixels wider")
        self.assert_picture_20(img, 2, left=left, top=top, width=WIDTH + 20)


if __name__ == "__main__":
    e2e.main()
