"""A switch interface that is a joystick, in a real window: step scanning with SDL's virtual joystick
(plugged in after the board started, as a child's interface is), its second button moving the frame and
its first pressing the framed picture, heard through SDL's disk audio driver. Runs its own program
(programs/test_switches.cpp): the board, with buttons pressed from standard input."""

import os
import shutil
import time

import e2e
from test_access import framed
from test_sounds import float_wav

IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "images")


class Switches(e2e.TestCase):
    def test_a_joysticks_buttons_move_and_press(self):
        box = self.sandbox(with_images=False)
        shutil.copytree(IMAGES, box.images)
        heard = {n: float_wav(box.image("%d.wav" % n), 100000 * n) for n in (19, 20)}
        out = os.path.join(box.dir, "heard.raw")
        app = self.start_app(args=["--images", box.images, "--scale", "1", "--scan", "step"], stdin=True,
                             env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out})
        win = self.wait_window(e2e.MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        e2e.wait_for(lambda: "joystick plugged in" in app.output(), what="the joystick")
        e2e.wait_for(lambda: framed(win.capture(), 20), timeout=5, what="the frame on picture 20")

        def press(button):
            app.send("down %d" % button)
            time.sleep(0.15)
            app.send("up %d" % button)

        def count(n):
            if not os.path.exists(out):
                return 0
            with open(out, "rb") as f:
                return f.read().count(heard[n][:8192])

        # Held a moment, as a hand does: the joystick is read as its state, not as a queue of changes.
        press(1)
        e2e.wait_for(lambda: framed(win.capture(), 19), timeout=5, what="the frame moved to picture 19")
        press(0)
        e2e.wait_for(lambda: count(19) == 1, timeout=5, what="picture 19's sound")
        e2e.wait_for(lambda: framed(win.capture(), 20), timeout=5, what="the frame back on picture 20")
        self.assertEqual(count(20), 0)


if __name__ == "__main__":
    e2e.main()
