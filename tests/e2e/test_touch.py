"""Fingers in a real window: finger events as SDL queues them for a touch screen (the test program pushes
them into SDL's own queue) move picture 20, and two fingers move two pictures at once. Runs its own program
(programs/test_touch.cpp): the board, reading fingers from standard input."""

import os

import e2e

STEP = e2e.CASCADE_STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
CLIENT_W, CLIENT_H = e2e.CLIENT_SIZE
IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "images")


class Touch(e2e.BoardTestCase):
    def start(self):
        self.app = self.start_app(args=["--images", IMAGES, "--scale", "1"], stdin=True)
        win = self.wait_window(e2e.MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        win.focus()
        self.glyphs = {n: e2e.read_bmp(os.path.join(IMAGES, "%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        self.wait_board(win, self.glyphs, "the board at rest")
        return win

    def finger(self, kind, finger, x, y):
        self.app.send("%s %d %.6f %.6f" % (kind, finger, (x + 0.5) / CLIENT_W, (y + 0.5) / CLIENT_H))

    def test_a_finger_drags_picture_20(self):
        win = self.start()
        x, y = 20 * STEP + WIDTH // 2, 20 * STEP + HEIGHT // 2
        self.finger("down", 1, x, y)
        for i in range(1, 6):
            self.finger("move", 1, x + 30 * i, y - 50 * i)
        self.finger("up", 1, x + 150, y - 250)
        moved = {20: (20 * STEP + 150, 20 * STEP - 250, WIDTH, HEIGHT)}
        # Pressed by a finger it took the focus; lifted, it shows no hot look.
        self.wait_board(win, self.glyphs, "picture 20 where the finger left it", bounds=moved, focused=20)
        self.save_screen("one-finger")

    def test_two_fingers_drag_two_pictures_at_once(self):
        win = self.start()
        a = (20 * STEP + WIDTH // 2, 20 * STEP + HEIGHT // 2)  # picture 20's middle
        b = (19 * STEP + 10, 19 * STEP + 10)  # picture 19's corner that 20 leaves uncovered, past its bands
        self.finger("down", 1, *a)
        self.finger("down", 2, *b)
        for i in range(1, 6):
            self.finger("move", 1, a[0] + 30 * i, a[1] - 50 * i)
            self.finger("move", 2, b[0] - 60 * i, b[1])
        self.finger("up", 1, a[0] + 150, a[1] - 250)
        self.finger("up", 2, b[0] - 300, b[1])
        moved = {20: (20 * STEP + 150, 20 * STEP - 250, WIDTH, HEIGHT), 19: (19 * STEP - 300, 19 * STEP, WIDTH, HEIGHT)}
        self.wait_board(win, self.glyphs, "both pictures where their fingers left them", bounds=moved, focused=19)
        self.save_screen("two-fingers")

    def test_two_fingers_pinch_picture_20_smaller_about_their_middle(self):
        win = self.start()
        x, y = 20 * STEP + WIDTH // 2, 20 * STEP + HEIGHT // 2
        self.finger("down", 1, x - 50, y)
        self.finger("down", 2, x + 50, y)
        for i in range(1, 5):
            self.finger("move", 1, x - 50 + 5 * i, y)
            self.finger("move", 2, x + 50 - 5 * i, y)
        self.finger("up", 2, x + 30, y)
        self.finger("up", 1, x - 30, y)
        # 60 apart instead of 100: 0.6 times the size, the middle where it was.
        pinched = {20: (x - 71, y - 59, 142, 118)}
        self.wait_board(win, self.glyphs, "picture 20 pinched about its middle", bounds=pinched, focused=20)
        self.save_screen("pinched")


if __name__ == "__main__":
    e2e.main()
