"""The board for children who press by switch or by resting the pointer, in a real window: automatic
scanning frames pictures 20, 19 and 18 in turn and Space on the third presses picture 18 (its sound through
SDL's disk audio driver); the same from the parent's settings file; resting the pointer fills a ring and
presses after a second, once, until the pointer leaves."""

import os
import time

import e2e
from test_sounds import float_wav

STEP = e2e.CASCADE_STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
YELLOW, FILL, TRACK = (255, 255, 0), (255, 216, 0), (64, 64, 64)


def framed(img, n):
    """Whether picture n has the scanning frame: yellow in the middle of its band, on its left and top."""
    x, y = n * STEP, n * STEP
    return img.pixel(x - 6, y + HEIGHT // 2) == YELLOW and img.pixel(x + WIDTH // 2, y - 6) == YELLOW


class Access(e2e.TestCase):
    def start(self, args=(), env=None, sounds=(18, 19, 20)):
        box = self.sandbox()
        self.heard = {n: float_wav(box.image("%d.wav" % n), 100000 * n) for n in sounds}
        self.out = os.path.join(box.dir, "heard.raw")
        extra = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.out}
        extra.update(env or {})
        self.app = self.start_app(box.exe, args=args, env=extra)
        win = self.wait_window(e2e.MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        return win

    def count(self, n):
        """How many times the start of picture n's sound was written."""
        if not os.path.exists(self.out):
            return 0
        with open(self.out, "rb") as f:
            return f.read().count(self.heard[n][:8192])

    def scan_and_press_18(self, win):
        seen = []
        for n in (20, 19, 18):
            e2e.wait_for(lambda: framed(win.capture(), n), timeout=5, what="the frame on picture %d" % n, interval=0.02)
            seen.append(n)
        win.key("space")
        e2e.wait_for(lambda: self.count(18) == 1, timeout=5, what="picture 18's sound")
        # The frame starts again at the top.
        e2e.wait_for(lambda: framed(win.capture(), 20), timeout=5, what="the frame back on picture 20")
        self.assertEqual(self.count(19), 0)
        self.assertEqual(self.count(20), 0)
        return seen

    def test_automatic_scanning_and_a_switch(self):
        win = self.start(args=("--scan", "auto", "--scan-time", "0.5"))
        win.focus()
        self.assertEqual(self.scan_and_press_18(win), [20, 19, 18])
        self.save_screen("scanning")

    def test_the_settings_file_starts_the_scanning(self):
        env, config = e2e.settings_place(self)
        os.makedirs(os.path.join(config, "picture-board"))
        with open(os.path.join(config, "picture-board", "settings"), "w") as f:
            f.write("# for Mila\nscan = auto\nscan-time = 0.5\nscan-time = fast\n")
        win = self.start(env=env)
        win.focus()
        self.scan_and_press_18(win)
        # The bad line was named once, with its number, and the one before it held.
        said = self.app.output()
        self.assertEqual(said.count("settings:4:"), 1, said)

    def test_resting_the_pointer_presses_once_with_a_ring(self):
        win = self.start(args=("--dwell", "1"))
        time.sleep(0.5)
        x, y = 20 * STEP + 120, 20 * STEP + 100
        win.move_pointer(x, y)
        rested = time.monotonic()
        # The ring around the pointer: filling from the top; its bottom not yet.
        img = e2e.wait_for(lambda: (lambda i: i if i.pixel(x + 2, y - 26) == FILL else None)(win.capture()),
                           timeout=3, what="the ring filling", interval=0.05)
        self.assertEqual(img.pixel(x - 2, y + 26), TRACK)
        self.save_screen("ring")
        e2e.wait_for(lambda: self.count(20) == 1, timeout=5, what="picture 20's sound")
        took = time.monotonic() - rested
        self.assertGreater(took, 0.9, "pressed %.2f s after the pointer came to rest" % took)
        # Still there: no second press.
        time.sleep(2.5)
        self.assertEqual(self.count(20), 1)
        # Away and back: another.
        win.move_pointer(*e2e.AWAY)
        time.sleep(0.3)
        win.move_pointer(x, y)
        e2e.wait_for(lambda: self.count(20) == 2, timeout=5, what="picture 20's sound again")


if __name__ == "__main__":
    e2e.main()
