"""The window as a desktop window: a drag keeps the pointer's shape and the pictures' looks while it passes
over other pictures, the focus rectangle follows the window's own keyboard focus, and the window can be
made larger with the board staying as it was."""

import ctypes
import ctypes.util
import signal
import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
STEP = e2e.CASCADE_STEP
TOP = e2e.PICTURES * STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
MIDDLE = (TOP + WIDTH // 2, TOP + HEIGHT // 2)
AWAY = e2e.AWAY
# Longer than the X server's auto-repeat delay (660 ms by default) and a few repeats after it.
AUTO_REPEAT_WAIT = 1.5


class OtherWindow:
    """A plain X window of another client, mapped on the right of the screen, that can take the focus."""

    def __init__(self, x):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib = self.xlib
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                             ctypes.c_ulong]
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = xlib.XOpenDisplay(x.display.encode())
        if not self.dpy:
            raise e2e.HarnessError("cannot open display %s" % x.display)
        root = xlib.XDefaultRootWindow(self.dpy)
        self.id = xlib.XCreateSimpleWindow(self.dpy, root, 1150, 900, 100, 100, 0, 0, 0xFFFFFF)
        xlib.XMapWindow(self.dpy, self.id)
        xlib.XSync(self.dpy, 0)
        self.window = e2e.Window(x, self.id)

    def close(self):
        if self.dpy:
            self.xlib.XDestroyWindow(self.dpy, self.id)
            self.xlib.XCloseDisplay(self.dpy)
            self.dpy = None


class WindowBehaviour(e2e.BoardTestCase):
    def settled_cursor(self, timeout=5.0):
        """The pointer shape once it reads the same twice in a row."""
        def settled():
            first = self.x.cursor()
            time.sleep(0.15)
            return first if self.x.cursor() == first else None
        return e2e.wait_for(settled, timeout, "the pointer shape to settle")

    def test_a_drag_over_the_pictures_above_keeps_its_shape_and_looks(self):
        win, glyphs = self.show_board()
        arrow = self.settled_cursor()
        # Picture 1's right edge, in the strip above picture 2: the resize shape.
        edge = (STEP + WIDTH - 3, STEP + 10)
        win.move_pointer(*edge)
        resize = e2e.wait_for(lambda: (lambda c: c if c != arrow else None)(self.settled_cursor()), 5.0,
                              "the resize shape over the edge")
        win.move_pointer(*edge)
        self.x.press()
        try:
            # Down and right across pictures 2 to 10; the edge follows, the pointer stays inside picture 1.
            steps = 8
            for i in range(1, steps + 1):
                win.move_pointer(edge[0] + 100 * i // steps, edge[1] + 170 * i // steps)
            widened = {1: (STEP, STEP, WIDTH + 100, HEIGHT)}
            self.wait_board(win, glyphs, "picture 1 pressed under the pictures above, none of them hot",
                            bounds=widened, looks={1: e2e.DOWN_LOOK}, focused=1)
            self.assertTrue(self.settled_cursor() == resize, "the shape changed while dragging over pictures")
            # Below picture 1, over pictures above it only: it leaves, and nothing else lights up.
            win.move_pointer(edge[0] + 100, STEP + HEIGHT + 10)
            self.wait_board(win, glyphs, "picture 1 left, no other picture entered", bounds=widened, focused=1)
            self.assertTrue(self.settled_cursor() == resize, "the shape changed off the captured picture")
        finally:
            self.x.release()
        # The release lights up the picture under the pointer, picture 11, and its shape shows.
        self.wait_board(win, glyphs, "the picture under the pointer hot after the release", bounds=widened,
                        looks={11: e2e.HOT_LOOK}, focused=1)
        self.assertTrue(self.settled_cursor() == arrow, "the shape did not follow the pointer after the release")

    def test_the_focus_rectangle_follows_the_windows_focus(self):
        win, glyphs = self.show_board()
        win.click(*MIDDLE)
        win.move_pointer(*AWAY)
        win.focus()
        self.wait_board(win, glyphs, "the focus rectangle on the clicked picture", focused=20)
        other = OtherWindow(self.x)
        self.addCleanup(other.close)
        try:
            other.window.focus()
            self.wait_board(win, glyphs, "no focus rectangle while another window has the focus")
            win.focus()
            self.wait_board(win, glyphs, "the focus rectangle back with the focus", focused=20)

            # Space held while the focus goes away: the pressed look goes with the focus, and the release
            # in the other window presses nothing when the focus comes back.
            win.key_down("space")
            try:
                self.wait_board(win, glyphs, "the picture pressed by Space", looks={20: e2e.DOWN_LOOK}, focused=20)
                other.window.focus()
                self.wait_board(win, glyphs, "neither pressed nor focused with the focus away")
            finally:
                self.x.key_up("space")
            win.focus()
            self.wait_board(win, glyphs, "the focus rectangle back, the picture not pressed", focused=20)
        finally:
            other.close()

    def test_a_key_pressed_as_the_focus_returns_counts_and_one_held_from_before_does_not(self):
        win, glyphs = self.show_board()
        win.click(*MIDDLE)
        win.move_pointer(*AWAY)
        other = OtherWindow(self.x)
        self.addCleanup(other.close)
        other.window.focus()
        self.wait_board(win, glyphs, "no focus rectangle while another window has the focus")

        # Stopped, the program reads the focus and the press in one go when it goes on.
        self.app.proc.send_signal(signal.SIGSTOP)
        try:
            win.focus()
            self.x.key_down("space")
        finally:
            self.app.proc.send_signal(signal.SIGCONT)
        try:
            self.wait_board(win, glyphs, "the picture pressed by Space right after the focus came back",
                            looks={20: e2e.DOWN_LOOK}, focused=20)
        finally:
            self.x.key_up("space")
        self.wait_board(win, glyphs, "the picture up again", focused=20)

        # Space held down in the other window goes on repeating in this one once it has the focus: those
        # repeats press nothing, neither does the release.
        other.window.focus()
        self.wait_board(win, glyphs, "no focus rectangle with the focus away again")
        self.x.key_down("space")
        try:
            time.sleep(0.3)
            win.focus()
            self.wait_board(win, glyphs, "the focus rectangle back", focused=20)
            time.sleep(AUTO_REPEAT_WAIT)
            self.assertEqual(e2e.differences(win.capture(), e2e.board_picture(glyphs, focused=20), 0, 0), [],
                             "a key held since before the focus came pressed the picture")
        finally:
            self.x.key_up("space")
        time.sleep(0.3)
        self.assertEqual(e2e.differences(win.capture(), e2e.board_picture(glyphs, focused=20), 0, 0), [],
                         "the release of a key held since before the focus changed the picture")

    def test_a_larger_window_shows_the_form_and_keeps_a_picture_dropped_there(self):
        win, glyphs = self.show_board()
        self.x.xdotool("windowsize", str(win.id), "1100", "800")
        e2e.wait_for(lambda: (lambda g: g.width == 1100 and g.height == 800)(win.geometry()), 10.0,
                     "the window at 1100 x 800")
        form = e2e.rgb(e2e.FORM_COLOR)

        def new_area_is_form(img):
            wrong = []
            if (img.width, img.height) != (1100, 800):
                return ["the capture is %d x %d" % (img.width, img.height)]
            for part in (img.crop(896, 0, 204, 800), img.crop(0, 597, 1100, 203)):
                others = part.width * part.height - part.count(form)
                if others:
                    wrong.append("%d pixels of the new area are not the form's colour" % others)
            return wrong
        self.wait_picture(win, lambda img: new_area_is_form(img) + e2e.differences(
            img, e2e.board_picture(glyphs), 0, 0), "the board unchanged and the new area in the form's colour")

        # Picture 20 dropped in the new area stays there: the pull-back uses the window's size now.
        self.x.drag(*win.to_root(*MIDDLE), *win.to_root(MIDDLE[0] + 520, MIDDLE[1] + 250), steps=10)
        win.move_pointer(*AWAY)
        dropped = (TOP + 520, TOP + 250)
        moved = e2e.board_picture(glyphs, bounds={20: dropped + (WIDTH, HEIGHT)}, focused=20)
        face = e2e.button_picture(WIDTH, HEIGHT, e2e.NORMAL_LOOK, glyphs[20], True)
        img = self.wait_picture(win, lambda img: e2e.differences(img, moved, 0, 0) + e2e.differences(
            img, face, dropped[0], dropped[1]), "picture 20 where it was dropped")
        self.assertEqual(img.pixel(dropped[0] - 1, dropped[1] + 10), form)


if __name__ == "__main__":
    e2e.main()
