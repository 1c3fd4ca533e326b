"""The board as a native Wayland client of a real compositor (sway, headless): the same first picture as on X11,
hover, press and drag, the keyboard, its ends through the compositor's close and through SIGTERM, and the loss
of the compositor."""

import os
import signal
import tempfile
import time
import unittest

import e2e
import wayland

TOP = e2e.PICTURES * e2e.CASCADE_STEP  # the top picture's left and top in the client area
WIDTH, HEIGHT = e2e.PICTURE_SIZE
MIDDLE = (TOP + WIDTH // 2, TOP + HEIGHT // 2)
AWAY = e2e.AWAY
PARKED = (0, 0)  # a corner of the output, off the window wherever sway puts it
CURSOR_REACH = 32  # the pointer's picture lies within this many pixels of its hot spot, either way
PICTURE_TIMEOUT = 8.0
APP_TITLE = "VOLP ET [www.volp-et.example]"  # the caption of the program's boxes


def outside_pointer(width, height, pointer):
    """Regions of a width x height picture (for e2e.differences) that leave out the pointer's square; the
    headless output draws the pointer into every capture."""
    if pointer is None:
        return [(0, 0, width, height)]
    px, py = pointer
    top, bottom = py - CURSOR_REACH, py + CURSOR_REACH
    return [(0, 0, width, top), (0, bottom, width, height),
            (0, top, px - CURSOR_REACH, bottom), (px + CURSOR_REACH, top, width, bottom)]


class Wayland(unittest.TestCase):
    def setUp(self):
        missing = wayland.missing_tools()
        if missing:
            self.fail("the Wayland end-to-end test needs these programs (Debian packages sway and grim): %s" %
                      ", ".join(missing))
        if e2e.EXE is None:
            self.fail("no executable given: run as  python3 %s <picture-board executable>" % __file__)
        self.session = wayland.Session()
        self.session.start()
        self.addCleanup(self.session.stop)
        self.exe = self.session.install(e2e.EXE)
        self.glyphs = {n: e2e.read_bmp(os.path.join(os.path.dirname(self.exe), "images", "%d.bmp" % n))
                       for n in range(1, e2e.PICTURES + 1)}
        self.input = self.session.input
        self.input.move(*PARKED)

    def start_board(self):
        """The program started and its window shown; the program stays in self.app."""
        self.app = self.session.start_app(self.exe)
        win = self.session.wait_window(self.app)
        self.assertEqual((win.width, win.height), e2e.CLIENT_SIZE, "the window's content area")
        return win

    def show_board(self):
        """The board at rest with the pointer on the form, off every picture."""
        win = self.start_board()
        self.move(win, *AWAY)
        self.wait_board(win, "the board at rest")
        return win

    def move(self, win, cx, cy):
        self.input.move(*win.to_output(cx, cy))

    def pointer_in(self, win):
        if self.input.position is None:
            return None
        x, y = self.input.position
        return x - win.x, y - win.y

    def wait_picture(self, win, expected, what):
        """Captures the window until it shows expected wherever the pointer does not cover it; returns that
        capture, or fails with the differences and keeps the last capture."""
        last = {}

        def right():
            img = self.session.capture(win)
            regions = outside_pointer(expected.width, expected.height, self.pointer_in(win))
            last["img"], last["wrong"] = img, e2e.differences(img, expected, 0, 0, regions)
            return img if not last["wrong"] else None
        try:
            return e2e.wait_for(right, PICTURE_TIMEOUT, what, interval=0.1)
        except e2e.WaitTimeout as e:
            folder = os.environ.get("PB_E2E_ARTIFACTS") or tempfile.gettempdir()
            path = os.path.join(folder, "%s-wrong.ppm" % self.id().rsplit(".", 1)[-1])
            last["img"].save_ppm(path)
            raise e2e.WaitTimeout("%s; %s; the last capture is %s" % (e, "; ".join(last["wrong"]), path)) from None

    def wait_board(self, win, what, **changes):
        return self.wait_picture(win, e2e.board_picture(self.glyphs, **changes), what)

    # --- the tests ---

    def test_first_picture_equals_the_one_on_x11(self):
        missing = e2e.missing_tools()
        if missing:
            self.fail("the comparison with X11 needs these programs: %s" % ", ".join(missing))
        with e2e.XServer() as x:
            x11 = e2e.App(x, self.exe)
            try:
                x11_win = x.wait_window(e2e.MAIN_CAPTION)
                x11_win.move_pointer(*AWAY)
                expected = e2e.board_picture(self.glyphs)

                def at_rest():
                    img = x11_win.capture()
                    return img if not e2e.differences(img, expected, 0, 0) else None
                reference = e2e.wait_for(at_rest, PICTURE_TIMEOUT, "the board at rest on X11")
            finally:
                x11.stop()
        # The pointer waits off the window, so the first frame is the untouched board.
        win = self.start_board()
        self.assertEqual(win.node["name"], e2e.MAIN_CAPTION)
        self.assertEqual(win.node["type"], "floating_con", "sway's rule for the app_id did not match")
        self.wait_picture(win, reference, "the same picture as on X11")

    def test_hover_and_press_change_the_look_and_a_drag_moves_the_picture(self):
        win = self.show_board()
        self.move(win, *MIDDLE)
        self.wait_board(win, "the hot look under the pointer", looks={20: e2e.HOT_LOOK})
        self.input.press()
        try:
            self.wait_board(win, "the pressed look", looks={20: e2e.DOWN_LOOK}, focused=20)
            # While the button is held the picture follows the pointer, pressed.
            for i in range(1, 5):
                self.move(win, MIDDLE[0] + 25 * i, MIDDLE[1] - 150 * i // 4)
            self.wait_board(win, "the pressed picture halfway", bounds={20: (500, 250, WIDTH, HEIGHT)},
                            looks={20: e2e.DOWN_LOOK}, focused=20)
            for i in range(1, 5):
                self.move(win, MIDDLE[0] + 100 + 25 * i, MIDDLE[1] - 150 - 37 * i)
        finally:
            self.input.release()
        moved = {20: (600, 102, WIDTH, HEIGHT)}
        self.wait_board(win, "the hot picture at its new place", bounds=moved, looks={20: e2e.HOT_LOOK}, focused=20)
        self.move(win, *AWAY)
        img = self.wait_board(win, "the picture at its new place", bounds=moved, focused=20)
        border = e2e.rgb(e2e.NORMAL_LOOK.border)
        form = e2e.rgb(e2e.FORM_COLOR)
        for x, y, color in ((600, 102, border), (835, 102, border), (600, 297, border), (835, 297, border),
                            (635, 595, form), (616, 500, form), (500, 576, form), (615, 575, border)):
            self.assertEqual(img.pixel(x, y), color, "at (%d, %d)" % (x, y))

    def test_release_past_the_window_edge_pulls_the_picture_back(self):
        # Past each edge of the window the compositor goes on telling the window of the held pointer, in its
        # own coordinates, below 0 or beyond its size; the pointer goes to the output's last pixel on that side.
        # Where the release puts the picture: back on the left or top edge, or 10 pixels inside the right or
        # bottom one. The release lies inside the picture, in its own coordinates, so it turns hot; the
        # pointer's coming back onto the form is no leave for it.
        width, height = e2e.CLIENT_SIZE
        out_w, out_h = wayland.OUTPUT_SIZE
        cases = [
            ("left", lambda win: (-win.x, MIDDLE[1]), (0, TOP)),
            ("top", lambda win: (MIDDLE[0], -win.y), (TOP, 0)),
            ("right", lambda win: (out_w - 1 - win.x, MIDDLE[1]), (width - 10, TOP)),
            ("bottom", lambda win: (MIDDLE[0], out_h - 1 - win.y), (TOP, height - 10)),
        ]
        for name, edge, released in cases:
            with self.subTest(past=name):
                win = self.show_board()
                try:
                    target = edge(win)
                    x, y = TOP + target[0] - MIDDLE[0], TOP + target[1] - MIDDLE[1]
                    # Far enough for the picture to pass the window's edge, wherever sway put the window.
                    self.assertTrue(x < 0 or y < 0 or x > width or y > height,
                                    "no room on the output past the %s edge" % name)
                    self.move(win, *MIDDLE)
                    self.input.press()
                    try:
                        for i in range(1, 9):
                            self.move(win, MIDDLE[0] + (target[0] - MIDDLE[0]) * i // 8,
                                      MIDDLE[1] + (target[1] - MIDDLE[1]) * i // 8)
                    finally:
                        self.input.release()
                    pulled = {20: released + (WIDTH, HEIGHT)}
                    self.wait_board(win, "the picture pulled back", bounds=pulled, looks={20: e2e.HOT_LOOK},
                                    focused=20)
                    self.move(win, *AWAY)
                    img = self.wait_board(win, "the picture pulled back, the pointer on the form", bounds=pulled,
                                          looks={20: e2e.HOT_LOOK}, focused=20)
                    left, top = released
                    self.assertEqual(img.pixel(left, top + 5), e2e.rgb(e2e.NORMAL_LOOK.border))
                    self.assertEqual(img.pixel(left + 5, top), e2e.rgb(e2e.NORMAL_LOOK.border))
                finally:
                    self.app.stop()

    def test_tab_moves_the_focus_and_space_presses_the_focused_picture(self):
        win = self.show_board()
        # From none, Tab goes to the first picture made; the order wraps around at both ends.
        for combo, focused in (("Tab", 1), ("Tab", 2), ("shift+Tab", 1), ("shift+Tab", 20), ("Tab", 1)):
            self.input.key(combo)
            self.wait_board(win, "the focus on picture %d after %s" % (focused, combo), focused=focused)
        self.input.key_down("space")
        try:
            img = self.wait_board(win, "picture 1 pressed while Space is held", looks={1: e2e.DOWN_LOOK}, focused=1)
            down_border = e2e.rgb(e2e.DOWN_LOOK.border)
            for x, y in ((0, 0), (0, 10), (10, 0), (WIDTH - 1, 10)):
                self.assertEqual(img.pixel(e2e.CASCADE_STEP + x, e2e.CASCADE_STEP + y), down_border,
                                 "picture 1 at (%d, %d)" % (x, y))
        finally:
            self.input.key_up("space")
        self.wait_board(win, "picture 1 back to normal once Space is up", focused=1)

    def test_a_key_pressed_as_the_focus_returns_counts(self):
        win = self.show_board()
        self.input.key("Tab")
        self.wait_board(win, "the focus on picture 1", focused=1)
        other = self.session.start_app(self.exe)
        self.session.wait_window(other)

        def focused_pid():
            return [n.get("pid") for n in self.session.windows() if n.get("focused")]
        e2e.wait_for(lambda: focused_pid() == [other.proc.pid], PICTURE_TIMEOUT, "the second board focused")
        # Stopped, the program reads the focus and the press in one go when it goes on.
        self.app.proc.send_signal(signal.SIGSTOP)
        try:
            self.session.swaymsg("[pid=%d]" % self.app.proc.pid, "focus")
            self.input.key_down("space")
        finally:
            self.app.proc.send_signal(signal.SIGCONT)
        try:
            self.wait_board(win, "picture 1 pressed by Space right after the focus came back",
                            looks={1: e2e.DOWN_LOOK}, focused=1)
        finally:
            self.input.key_up("space")
        self.wait_board(win, "picture 1 up again", focused=1)
        other.stop()

    def test_at_output_scale_2_the_board_is_drawn_at_the_outputs_own_pixels(self):
        # Twice the pixels in the same layout: the window keeps its size in the compositor's points, and
        # the board draws a pixel of its own as 2 x 2 of the output's, lines two pixels wide.
        width, height = wayland.OUTPUT_SIZE
        self.session.swaymsg("output", wayland.OUTPUT, "resolution", "%dx%d" % (2 * width, 2 * height), "scale", "2")
        win = self.start_board()
        self.move(win, *AWAY)
        border = e2e.rgb(e2e.NORMAL_LOOK.border)

        def drawn():
            img = self.session.capture(win)
            if (img.width, img.height) != (2 * e2e.CLIENT_SIZE[0], 2 * e2e.CLIENT_SIZE[1]):
                raise AssertionError("the capture is %d x %d" % (img.width, img.height))
            return img if img.pixel(2 * TOP, 2 * 500) == border else None
        img = e2e.wait_for(drawn, PICTURE_TIMEOUT, "picture 20 drawn at twice the pixels")
        for x, y, is_border in ((2 * TOP, 1000, True), (2 * TOP + 1, 1000, True), (2 * TOP + 2, 1000, False),
                                (1000, 2 * TOP, True), (1000, 2 * TOP + 1, True), (1000, 2 * TOP + 2, False),
                                (2 * (TOP + WIDTH) - 1, 1000, True), (2 * (TOP + WIDTH) - 2, 1000, True),
                                (2 * (TOP + WIDTH), 1000, False)):
            self.assertEqual(img.pixel(x, y) == border, is_border, "at (%d, %d)" % (x, y))
        # The face's shading steps over the output's rows: an enlarged picture would repeat every row twice.
        column = 2 * TOP + 20
        rows = [img.pixel(column, y) for y in range(2 * TOP + 2, 2 * (TOP + HEIGHT) - 2)]
        self.assertGreater(sum(rows[i] != rows[i + 1] for i in range(0, len(rows) - 1, 2)), 20,
                           "the face is the 1x one enlarged")
        # A drag in the compositor's points moves the picture as far in the board's pixels.
        self.move(win, *MIDDLE)
        self.input.press()
        try:
            for i in range(1, 5):
                self.move(win, MIDDLE[0] + 10 * i, MIDDLE[1] - 20 * i)
        finally:
            self.input.release()
        self.move(win, *AWAY)
        e2e.wait_for(lambda: self.session.capture(win).pixel(2 * (TOP + 40), 2 * 400) == border, PICTURE_TIMEOUT,
                     "picture 20 moved by (40, -80)")
        self.app.stop()

    def test_compositor_close_and_sigterm_end_with_exit_code_0(self):
        def close_through_sway():
            self.session.swaymsg('[app_id="%s"]' % wayland.APP_ID, "kill")

        def terminate():
            self.app.proc.send_signal(signal.SIGTERM)

        for name, end in (("the compositor's close", close_through_sway), ("SIGTERM", terminate)):
            with self.subTest(end=name):
                win = self.show_board()
                try:
                    # A drag first, then a while idle: the end must wake a loop that sleeps in its wait.
                    self.move(win, *MIDDLE)
                    self.input.press()
                    self.move(win, MIDDLE[0] - 120, MIDDLE[1] - 90)
                    self.input.release()
                    self.move(win, *AWAY)
                    time.sleep(1.0)
                    end()
                    self.assertEqual(self.app.wait(timeout=3), 0, self.app.describe())
                    self.assertEqual(self.app.output(), "", "the program wrote on its way")
                    e2e.wait_for(lambda: not self.session.windows(), 3, "the window to go")
                finally:
                    self.app.stop()

    def test_the_missing_picture_box_is_a_window_of_its_own_and_return_closes_it(self):
        os.remove(os.path.join(os.path.dirname(self.exe), "images", "5.bmp"))
        self.app = self.session.start_app(self.exe)
        box = self.session.wait_window(self.app)
        # The box comes alone: the main window shows only once it is closed.
        self.assertEqual(box.node["name"], APP_TITLE)
        self.assertLess(box.width, e2e.CLIENT_SIZE[0])
        text = self.session.capture(box).crop(0, 0, box.width, box.height - 45)
        dark = sum(n for c, n in text.colors().items() if max(c) < 100)
        self.assertGreater(dark, 100, "the box shows no text")
        self.input.key("Return")
        win = e2e.wait_for(lambda: next((w for w in [self.session.wait_window(self.app)]
                                         if w.node["name"] == e2e.MAIN_CAPTION), None),
                           PICTURE_TIMEOUT, "the main window after the box")
        self.move(win, *AWAY)
        # Pictures 1 to 4, and the small empty button where picture 5 would be.
        layers = [(n * e2e.CASCADE_STEP, n * e2e.CASCADE_STEP,
                   e2e.button_picture(WIDTH, HEIGHT, e2e.NORMAL_LOOK, self.glyphs[n], False)) for n in range(1, 5)]
        layers.append((5 * e2e.CASCADE_STEP, 5 * e2e.CASCADE_STEP, e2e.button_picture(75, 25, e2e.NORMAL_LOOK)))
        expected = e2e.compose(e2e.CLIENT_SIZE[0], e2e.CLIENT_SIZE[1], e2e.FORM_COLOR, layers)
        self.wait_picture(win, expected, "pictures 1 to 4 and the small button")
        self.assertTrue(self.app.running, self.app.describe())

    # As on X11, where a lost display ends the program at once with a message.
    def test_losing_the_compositor_ends_the_program_with_a_message(self):
        self.show_board()
        self.session.sway.kill()
        self.assertNotEqual(self.app.wait(timeout=3), 0, self.app.describe())
        self.assertNotEqual(self.app.output().strip(), "", "the program ended without a word")


if __name__ == "__main__":
    e2e.main()
