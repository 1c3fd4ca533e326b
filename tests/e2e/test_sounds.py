"""Pictures that say their name, heard through SDL's disk audio driver in the real window: a press plays the
picture's sound sample for sample, another press switches, a drag plays once, --quiet and a set without
sounds write nothing."""

import os
import struct
import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
ON = {3: (65, 150), 5: (105, 200)}  # strips of pictures 3 and 5 that the cascade leaves in view
RATE, FRAMES = 48000, 24000  # half a second


def float_wav(path, first):
    """A 48 kHz stereo 32-bit float WAV whose samples are exact binary fractions counting up from first, so
    that the output driver's bytes can be searched for them unchanged."""
    samples = [((first + i) % 1048576) / 2097152.0 for i in range(FRAMES * 2)]
    data = struct.pack("<%df" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 3, 2, RATE, RATE * 8, 8, 32) + b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)
    return data


class Sounds(e2e.TestCase):
    def start(self, args=(), sounds=(3, 5)):
        box = self.sandbox()
        self.heard = {n: float_wav(box.image("%d.wav" % n), 100000 * n) for n in sounds}
        self.out = os.path.join(box.dir, "heard.raw")
        self.app = self.start_app(box.exe, args=args,
                                  env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.out})
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        return win

    def written(self):
        with open(self.out, "rb") as f:
            return f.read()

    def count(self, n, length=8192):
        """How many times the start of picture n's sound was written."""
        out = self.written()
        start = self.heard[n][:length]
        return out.count(start)

    def test_a_press_plays_its_sound_and_another_press_switches(self):
        win = self.start()
        e2e.wait_for(lambda: os.path.exists(self.out), what="the sound output")
        win.click(*ON[3])
        e2e.wait_for(lambda: self.count(3) == 1, what="picture 3's sound")
        win.click(*ON[5])  # while 3 still sounds: it stops, 5 starts
        e2e.wait_for(lambda: self.count(5) == 1, what="picture 5's sound")
        time.sleep(0.8)
        out = self.written()
        # Picture 5's whole sound went out, sample for sample; picture 3's was cut short by it.
        self.assertEqual(out.count(self.heard[5]), 1)
        self.assertEqual(out.count(self.heard[3]), 0)
        self.assertLess(out.find(self.heard[3][:8192]), out.find(self.heard[5][:8192]))

    def test_a_drag_plays_once(self):
        win = self.start()
        e2e.wait_for(lambda: os.path.exists(self.out), what="the sound output")
        x, y = ON[3]
        win.drag(x, y, x + 300, y + 40, steps=8)  # ends inside the picture: a click
        time.sleep(1.2)
        self.assertEqual(self.count(3), 1)
        self.assertEqual(self.written().count(self.heard[3]), 1)

    def test_quiet_and_a_set_without_sounds_open_no_output(self):
        for args, sounds in (((), ()), (("--quiet",), (3, 5))):
            with self.subTest(args=args, sounds=sounds):
                win = self.start(args=args, sounds=sounds)
                win.click(*ON[3])
                time.sleep(0.8)
                self.assertFalse(os.path.exists(self.out), "an audio device was opened")
                self.app.stop()


if __name__ == "__main__":
    e2e.main()
