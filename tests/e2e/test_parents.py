"""What parents set up and rely on: the lock and the way out, full screen by F11, Home dealing the pictures
again, a pressed picture raised, and the pictures' places kept between runs."""

import os
import signal
import tempfile
import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
TOP = e2e.PICTURES * e2e.CASCADE_STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
MIDDLE = (TOP + WIDTH // 2, TOP + HEIGHT // 2)  # inside picture 20
ON_FIRST = (25, 120)  # the strip of picture 1 that the cascade leaves in view
AWAY = e2e.AWAY
MOVED = {20: (600, 102, WIDTH, HEIGHT)}  # picture 20 after the drag below
COUNTDOWN = (0x20, 0x20, 0x20)  # the lock's countdown


class Parents(e2e.BoardTestCase):
    def drag_twenty(self, win):
        win.drag(MIDDLE[0], MIDDLE[1], MIDDLE[0] + 200, MIDDLE[1] - 298, steps=8)
        win.move_pointer(*AWAY)

    def size(self, win):
        g = win.geometry()
        return g.width, g.height

    def test_shift_ctrl_escape_ends_the_board(self):
        win, _ = self.show_board()
        win.key("shift+ctrl+Escape")
        self.assertEqual(self.app.wait(timeout=3), 0, self.app.describe())

    def test_the_lock_keeps_the_window_until_shift_ctrl_escape_is_held(self):
        win, glyphs = self.show_board(args=["--lock"])
        win.request_close()
        win.key("F11")
        win.key("Escape")
        # A short press of the three, and a child's hand holding more keys than the three for long.
        win.key("shift+ctrl+Escape")
        for k in ("ctrl", "shift", "a", "z", "x", "Escape"):
            win.key_down(k)
        time.sleep(2.5)
        for k in ("Escape", "x", "z", "a", "shift", "ctrl"):
            win.key_up(k)
        time.sleep(0.3)
        self.assertTrue(self.app.running, "the locked board closed: %s" % self.app.describe())
        self.assertEqual(self.size(win), e2e.CLIENT_SIZE, "F11 works under the lock")
        self.wait_board(win, glyphs, "the board as it was")
        # Held alone: the countdown shows in the middle of the board, and the board ends after two seconds.
        for k in ("shift", "ctrl"):
            win.key_down(k)
        win.key_down("Escape")
        started = time.monotonic()
        middle = (e2e.CLIENT_SIZE[0] // 2, e2e.CLIENT_SIZE[1] // 2)
        shown = e2e.wait_for(lambda: "ended" if not self.app.running else win.capture().pixel(*middle) == COUNTDOWN,
                             what="the countdown on the board")
        self.assertIs(shown, True, "the board ended without showing the countdown")
        self.assertEqual(self.app.wait(timeout=4), 0, self.app.describe())
        self.assertGreaterEqual(time.monotonic() - started, 1.9)
        for k in ("Escape", "ctrl", "shift"):
            self.x.key_up(k)

    def test_letting_go_calls_the_countdown_off(self):
        win, glyphs = self.show_board(args=["--lock"])
        for k in ("shift", "ctrl", "Escape"):
            win.key_down(k)
        time.sleep(1)
        win.key_up("Escape")
        time.sleep(2)
        win.key_up("ctrl")
        win.key_up("shift")
        self.assertTrue(self.app.running, self.app.describe())
        self.wait_board(win, glyphs, "the board without the countdown")

    def test_a_locked_board_comes_back_when_minimised(self):
        # A window manager that minimises windows, as a desktop's title bar button asks it to.
        wm = e2e.start_window_manager(self.x)
        self.addCleanup(wm.stop)
        for args in (["--lock"], []):
            with self.subTest(args=args):
                win, _ = self.show_board(args=args)
                win.minimize()
                if args:
                    e2e.wait_for(lambda: win.visible and not win.minimized(), timeout=3,
                                 what="the locked board back from being minimised")
                else:
                    e2e.wait_for(lambda: win.minimized(), what="the board minimised")
                self.app.stop()

    def test_f11_fills_the_screen_and_gives_the_window_back(self):
        win, glyphs = self.show_board()
        win.key("F11")
        e2e.wait_for(lambda: self.size(win) == (e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT), what="the board on the whole screen")
        win.key("F11")
        e2e.wait_for(lambda: self.size(win) == e2e.CLIENT_SIZE, what="the board in its window again")
        self.wait_board(win, glyphs, "the board as it was")
        # Without the lock the window system's close still ends it.
        win.request_close()
        self.assertEqual(self.app.wait(timeout=3), 0, self.app.describe())

    def test_home_deals_the_pictures_again(self):
        win, glyphs = self.show_board(args=["--raise"])
        self.drag_twenty(win)
        # Picture 1 raised and moved, a corner of 19 pulled bigger.
        win.drag(ON_FIRST[0], ON_FIRST[1], ON_FIRST[0] + 300, ON_FIRST[1] + 10, steps=6)
        corner = (19 * 20 + WIDTH - 3, 19 * 20 + HEIGHT - 3)
        win.drag(corner[0], corner[1], corner[0] + 40, corner[1] + 30, steps=4)
        win.move_pointer(*AWAY)
        win.key("Home")
        self.wait_board(win, glyphs, "every picture at its start-up place, stacked as at the start, none focused")

    def test_raise_brings_a_pressed_picture_to_the_top(self):
        for raised in (True, False):
            with self.subTest(raise_option=raised):
                win, glyphs = self.show_board(args=["--raise"] if raised else [])
                win.click(*ON_FIRST)
                win.move_pointer(*AWAY)
                order = list(range(2, 21)) + [1] if raised else None
                self.wait_board(win, glyphs, "picture 1 %s" % ("on top" if raised else "where it was"),
                                focused=1, order=order)
                self.app.stop()

    def test_remember_keeps_the_places_between_runs(self):
        env, state = e2e.state_place(self)
        box = self.sandbox()
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}

        def start():
            self.app = self.start_app(box.exe, args=["--remember", "--raise"], env=env)
            win = self.wait_window(MAIN_CAPTION)
            win.move_pointer(*AWAY)
            return win

        win = start()
        self.wait_board(win, glyphs, "the board at rest")
        self.drag_twenty(win)
        win.click(*ON_FIRST)
        win.move_pointer(*AWAY)
        order = list(range(2, 21)) + [1]
        self.wait_board(win, glyphs, "20 moved, 1 on top", bounds=MOVED, order=order, focused=1)
        win.request_close()
        self.assertEqual(self.app.wait(timeout=3), 0, self.app.describe())
        saved = os.path.join(state, "picture-board", "board")
        self.assertTrue(os.path.isfile(saved))

        win = start()
        self.wait_board(win, glyphs, "the same places and stacking after a new start", bounds=MOVED, order=order)
        win.key("Home")
        self.wait_board(win, glyphs, "dealt again")
        win.request_close()
        self.assertEqual(self.app.wait(timeout=3), 0, self.app.describe())

        # A file that is not to be trusted is named once and the board starts as it always does.
        with open(saved) as f:
            good = f.read()
        bad = {
            "another folder": good.replace("folder ", "folder /elsewhere"),
            "garbage": "\x00\xff" * 100,
            "cut short": good[:len(good) // 2],
        }
        for what, text in bad.items():
            with self.subTest(state=what):
                with open(saved, "w", errors="surrogateescape") as f:
                    f.write(text)
                win = start()
                self.wait_board(win, glyphs, "the board at rest")
                e2e.wait_for(lambda: "not used" in self.app.output(), what="the message about the file")
                self.assertEqual(self.app.output().count("not used"), 1, self.app.output())
                self.app.stop()

    def test_a_second_board_does_not_write_over_the_first_ones_places(self):
        env, state = e2e.state_place(self)
        saved = os.path.join(state, "picture-board", "board")
        box = self.sandbox()
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        first = self.app = self.start_app(box.exe, args=["--remember"], env=env)
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*AWAY)
        self.wait_board(win, glyphs, "the first board at rest")
        # Started again, as by a double click on the menu entry: it runs, and says it does not remember.
        second = self.start_app(box.exe, args=["--remember"], env=env)
        e2e.wait_for(lambda: "does not remember" in second.output(), what="the second board's message")
        e2e.wait_for(lambda: len(self.x.find_windows(MAIN_CAPTION, None, True)) == 2, what="two boards")
        self.assertTrue(second.running, second.describe())
        # The first board's move after the second started is what is kept, whichever ends last.
        self.x.xdotool("windowraise", str(win.id))
        self.wait_board(win, glyphs, "the first board on top again")
        self.drag_twenty(win)
        e2e.wait_for(lambda: os.path.isfile(saved) and "\n20 600 102 " in open(saved).read(),
                     what="the first board's move kept")
        # Ended as a session ends them, which closes a board as its window's close does.
        second.proc.send_signal(signal.SIGTERM)
        self.assertEqual(second.wait(timeout=3), 0, second.describe())
        self.assertIn("\n20 600 102 ", open(saved).read())
        first.proc.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(timeout=3), 0, first.describe())
        self.assertIn("\n20 600 102 ", open(saved).read())
        # The lock went with the first board: the next one remembers again.
        self.app = self.start_app(box.exe, args=["--remember"], env=env)
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*AWAY)
        self.wait_board(win, glyphs, "the first board's places", bounds=MOVED)
        self.assertNotIn("does not remember", self.app.output())


if __name__ == "__main__":
    e2e.main()
