"""Ending the program: through the window's close and by the termination signals of a session (logout,
Ctrl+C, a closed terminal), with two boards open at once, again and again; each end has exit code 0."""

import os
import signal
import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
APP_TITLE = "VOLP ET [www.volp-et.example]"
MIDDLE = (518, 498)  # inside the top picture
ROUNDS = 6


class Closing(e2e.TestCase):
    def two_boards_after_a_drag(self):
        box = self.sandbox()
        apps, wins = [], []
        for n in (1, 2):
            # One after the other, so that each window is known to belong to its program.
            apps.append(self.start_app(box.exe))
            wins.append(e2e.wait_for(lambda: [w for w in self.x.find_windows(MAIN_CAPTION, visible=True)
                                              if w not in wins], what="board %d" % n)[0])
        # Side by side, so that each gets its own drag.
        self.x.xdotool("windowmove", str(wins[1].id), "380", "0")
        for w in wins:
            w.drag(MIDDLE[0], MIDDLE[1], MIDDLE[0] - 120, MIDDLE[1] - 90, steps=6)
        return apps, wins

    def assert_ended_well(self, apps, wins):
        for a in apps:
            self.assertEqual(a.wait(), 0, a.describe())
            self.assertNotIn("X Error", a.output())
        for w in wins:
            self.assertFalse(w.exists)

    def test_window_close_ends_each_board_with_exit_code_0(self):
        for r in range(ROUNDS):
            with self.subTest(round=r):
                apps, wins = self.two_boards_after_a_drag()
                for w in wins:
                    w.request_close()
                self.assert_ended_well(apps, wins)

    def test_termination_signals_close_like_the_window(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            for r in range(2):
                with self.subTest(signal=sig.name, round=r):
                    apps, wins = self.two_boards_after_a_drag()
                    for a in apps:
                        a.proc.send_signal(sig)
                    self.assert_ended_well(apps, wins)

    def test_signal_while_a_board_waits_idle(self):
        # Long after the last event: the loop sleeps in its wait and the signal alone must wake it.
        apps, wins = self.two_boards_after_a_drag()
        e2e.time.sleep(1.5)
        apps[0].proc.send_signal(signal.SIGTERM)
        self.assertEqual(apps[0].wait(timeout=2), 0, apps[0].describe())
        self.assertTrue(apps[1].running)
        wins[1].request_close()
        self.assertEqual(apps[1].wait(), 0, apps[1].describe())

    def assert_ends_at_once_leaving_no_window(self, app, sig):
        sent = time.monotonic()
        app.proc.send_signal(sig)
        code = app.wait(timeout=1)
        took = time.monotonic() - sent
        if os.environ.get("PB_E2E_TIMES"):
            print("%s ended in %.0f ms" % (sig.name, took * 1000))
        if sig != signal.SIGKILL:
            self.assertEqual(code, 0, app.describe())
            self.assertLess(took, 1.0)
        # The window system's list of windows holds none of ours, nor one that a helper process left.
        left = [(wid, name) for wid, name in self.x.windows() if name and APP_TITLE in name]
        self.assertEqual(left, [], "windows left behind: %s" % self.x.describe_windows())

    def test_a_signal_ends_the_program_while_the_missing_picture_box_is_open(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGKILL):
            with self.subTest(signal=sig.name):
                box = self.sandbox()
                os.remove(box.image("5.bmp"))
                app = self.start_app(box.exe)
                self.wait_window(APP_TITLE, visible=True)
                self.assert_ends_at_once_leaving_no_window(app, sig)

    def test_a_signal_ends_the_program_during_a_drag(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=sig.name):
                app = self.start_app(self.sandbox().exe)
                win = self.wait_window(MAIN_CAPTION, visible=True)
                fx, fy = win.to_root(*MIDDLE)
                self.x.move_pointer(fx, fy)
                self.x.press()
                try:
                    for i in range(1, 6):
                        self.x.move_pointer(fx - 10 * i, fy - 8 * i)
                    self.assert_ends_at_once_leaving_no_window(app, sig)
                finally:
                    self.x.release()

    def test_losing_the_display_ends_at_once_with_a_message(self):
        app = self.start_app(self.sandbox().exe)
        self.wait_window(MAIN_CAPTION, visible=True)
        self.x.proc.kill()
        self.x.proc.wait()
        self.assertNotEqual(app.wait(timeout=3), 0)
        self.assertIn("X connection", app.output())


if __name__ == "__main__":
    e2e.main()
