"""Pictures that say their name, heard through SDL's disk audio driver in the real window: a press plays the
picture's sound sample for sample, another press switches, a drag plays once, --quiet and a set without
sounds write nothing; sounds far bigger than their output keep to the output's size and never hold the
window up; a pipe swapped in for a sound stops nothing; a folder of many other files starts as quickly."""

import os
import signal
import statistics
import struct
import subprocess
import sys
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


def _crc8(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def _crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def _utf8_number(n):
    if n < 0x80:
        return bytes([n])
    if n < 0x800:
        return bytes([0xC0 | n >> 6, 0x80 | n & 0x3F])
    return bytes([0xE0 | n >> 12, 0x80 | n >> 6 & 0x3F, 0x80 | n & 0x3F])


def steady_flac(path, rate, channels, seconds, level):
    """A 16-bit FLAC file holding one steady level in every channel: each frame of 4096 samples is a
    constant subframe per channel, so that half a minute of eight channels at 384 kHz takes under 100 KB."""
    frames, block = int(rate * seconds), 4096
    info = struct.pack(">HH", block, block) + bytes(6)
    info += ((rate << 44) | ((channels - 1) << 41) | (15 << 36) | frames).to_bytes(8, "big") + bytes(16)
    out = [b"fLaC", bytes([0x80, 0, 0, len(info)]), info]
    subframes = (b"\0" + struct.pack(">h", level)) * channels
    for number, start in enumerate(range(0, frames, block)):
        n = min(block, frames - start)
        # Block size 4096 (code 12) or 16 bits at the end (code 7); the rate from the stream's header;
        # independent channels of 16 bits.
        head = bytes([0xFF, 0xF8, 0xC0 if n == block else 0x70, (channels - 1) << 4 | 0x08]) + _utf8_number(number)
        if n != block:
            head += struct.pack(">H", n - 1)
        frame = head + bytes([_crc8(head)]) + subframes
        out.append(frame + struct.pack(">H", _crc16(frame)))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError("no %s for process %d" % (field, pid))


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, what, timeout=240):
    """Waits until the process uses less than a tenth of a processor over two seconds."""
    hz = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + timeout
    last = cpu_ticks(pid)
    while True:
        time.sleep(2.0)
        now = cpu_ticks(pid)
        if now - last < 0.2 * hz:
            return
        if time.monotonic() > deadline:
            raise e2e.WaitTimeout("waited %d s for %s" % (timeout, what))
        last = now


# Turns images/N.wav from a sound into a pipe and back, for each N given, until it is killed.
SWAP = """
import os, sys
spare, images, numbers = sys.argv[1], sys.argv[2], sys.argv[3:]
while True:
    for n in numbers:
        for kind in ("pipe", "sound"):
            link = os.path.join(spare, n + ".new")
            os.link(os.path.join(spare, n + "." + kind), link)
            os.replace(link, os.path.join(images, n + ".wav"))
"""

TOP = e2e.PICTURES * e2e.CASCADE_STEP
ON_1 = (30, 120)  # picture 1's strip, left of picture 2
FACE_20 = (TOP + 6, TOP + 6)  # on the top picture's face, away from its glyph


def hot_face_row(row):
    return tuple(e2e.gradient_rows(e2e.HOT_LOOK.face, e2e.HOT_LOOK.grad, e2e.PICTURE_SIZE[1])[row])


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


    def test_big_sounds_keep_to_the_outputs_size_and_never_hold_the_window_up(self):
        # The board's peak without sounds, as a floor.
        plain = self.sandbox()
        app = self.start_app(plain.exe)
        self.wait_window(MAIN_CAPTION)
        wait_idle(app.proc.pid, "the board without sounds to settle")
        floor = status_kib(app.proc.pid, "VmHWM")
        app.stop()
        e2e.wait_for(lambda: not self.x.find_windows(MAIN_CAPTION), what="the window to go")

        # Twenty sounds of half a minute in eight channels at 384 kHz: 368 MB each as read, 11.5 MB each as heard.
        box = self.sandbox()
        steady_flac(box.image("1.flac"), 384000, 8, 30, 4000)
        for n in range(2, 21):
            os.link(box.image("1.flac"), box.image("%d.flac" % n))
        out = os.path.join(box.dir, "heard.raw")
        app = self.start_app(box.exe, env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out})
        win = self.wait_window(MAIN_CAPTION)
        e2e.wait_for(lambda: os.path.exists(out), what="the sound output")
        # Picture 1's sound comes last in the background's order: the press finds it not decoded.
        win.click(*ON_1)
        pressed = time.monotonic()
        win.move_pointer(*FACE_20)
        face = hot_face_row(FACE_20[1] - TOP)
        e2e.wait_for(lambda: win.capture().pixel(*FACE_20) == face, timeout=10, what="the hot look under the pointer")
        answered = time.monotonic() - pressed
        self.assertLess(answered, 1.0, "the window answered %.2f s after the press" % answered)

        # Its sound once it is ready, though the pointer moved on: no other press came.
        heard = {"at": 0}

        def sounding():
            with open(out, "rb") as f:
                f.seek(heard["at"])
                data = f.read()
            heard["at"] += len(data) - len(data) % 4096
            return data.strip(b"\0")
        e2e.wait_for(sounding, timeout=60, what="picture 1's sound")

        wait_idle(app.proc.pid, "the sounds to be decoded")
        peak = status_kib(app.proc.pid, "VmHWM")
        output_size = 20 * 30 * 48000 * 2 * 4 // 1024
        margin = 64 * 1024
        self.assertLess(peak - floor, output_size + margin,
                        "peak %d KiB against %d KiB without sounds" % (peak, floor))
        self.assertNotIn("stays silent", app.output())

    def test_a_pipe_swapped_in_for_a_sound_stops_nothing(self):
        # Picture 3's sound is a pipe; the others turn from a sound into a pipe and back as fast as they can
        # while the board starts, again and again: one start in four or so catches a name between its
        # check and its opening.
        box = self.sandbox()
        os.mkfifo(box.image("3.ogg"))
        spare = os.path.join(box.dir, "spare")
        os.mkdir(spare)
        for n in range(4, 21):
            float_wav(os.path.join(spare, "%d.sound" % n), n)
            os.mkfifo(os.path.join(spare, "%d.pipe" % n))
        # Two processes, each with its own names, swap faster than one could.
        swappers = [subprocess.Popen([sys.executable, "-c", SWAP, spare, box.images] +
                                     [str(n) for n in range(first, 21, 2)]) for first in (4, 5)]
        try:
            for run in range(15):
                app = self.start_app(box.exe, env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.devnull})
                win = self.wait_window(MAIN_CAPTION)
                time.sleep(1.0)
                win.move_pointer(*FACE_20)
                face = hot_face_row(FACE_20[1] - TOP)
                e2e.wait_for(lambda: win.capture().pixel(*FACE_20) == face, timeout=5, what="the hot look")
                win.move_pointer(*e2e.AWAY)
                app.proc.send_signal(signal.SIGTERM)
                try:
                    app.wait(timeout=5)
                except e2e.WaitTimeout:
                    self.fail("start %d did not end on SIGTERM" % (run + 1))
                said = app.output()
                self.assertEqual(said.count("3.ogg"), 1, said)
                self.assertIn("picture 3 stays silent", said)
                app.stop()
        finally:
            for swapper in swappers:
                swapper.kill()
                swapper.wait()

    def test_a_folder_of_many_other_files_starts_as_quickly(self):
        plain = self.sandbox()
        crowded = self.sandbox()
        for i in range(20000):
            open(os.path.join(crowded.images, "other-%05d.dat" % i), "wb").close()

        def time_to_window(box):
            started = time.monotonic()
            app = self.start_app(box.exe)
            self.wait_window(MAIN_CAPTION)
            taken = time.monotonic() - started
            app.stop()
            e2e.wait_for(lambda: not self.x.find_windows(MAIN_CAPTION), what="the window to go")
            return taken
        times = {"plain": [], "crowded": []}
        for run in range(6):
            for name, box in (("plain", plain), ("crowded", crowded))[::1 if run % 2 else -1]:
                if run > 0:  # the first round fills the caches
                    times[name].append(time_to_window(box))
                else:
                    time_to_window(box)
        plain_s, crowded_s = statistics.median(times["plain"]), statistics.median(times["crowded"])
        # The window is looked for every 50 ms or so: a tenth of a second is as close as it can be told.
        self.assertLess(crowded_s, 1.5 * plain_s + 0.1,
                        "%.2f s to the window with 20,000 other files, %.2f s without" % (crowded_s, plain_s))


if __name__ == "__main__":
    e2e.main()
