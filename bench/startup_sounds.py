#!/usr/bin/env python3
"""Start-up of the board with a set of twenty 3-second sounds beside the same set without them: exec to the
first frame, timed by the shared perf probe under a private Xvfb, in alternating rounds; prints the
medians and their ratio.

Usage: python3 bench/startup_sounds.py build/picture-board build/pack/picture-board-pack [ROUNDS]
Needs what ../shared/perf/compare.sh needs (gcc, libx11-dev, libxdamage-dev, libxtst-dev, xvfb).
"""

import math
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
PROBE_SOURCE = os.path.join(HERE, "..", "..", "shared", "perf", "probe.c")


def tone(path, seconds=3.0, rate=44100, pitch=330.0):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(6000 * math.sin(2 * math.pi * pitch * i / rate)))
                               for i in range(int(seconds * rate))))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    board, pack = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    work = tempfile.mkdtemp(prefix="pb-startup-sounds-")
    try:
        probe = os.path.join(work, "probe")
        subprocess.run(["gcc", "-O2", "-o", probe, PROBE_SOURCE, "-lX11", "-lXdamage", "-lXtst", "-lm"], check=True)
        # Twenty photos, each with a 3-second recording beside it: the tool makes the set with its Ogg sounds.
        photos = os.path.join(work, "photos")
        os.makedirs(photos)
        images = os.path.join(os.path.dirname(board), "images")
        for n in range(1, 21):
            shutil.copy(os.path.join(images, "%d.bmp" % n), os.path.join(photos, "p%02d.bmp" % n))
            tone(os.path.join(photos, "p%02d.wav" % n), pitch=220 + 20 * n)
        sounds = os.path.join(work, "sounds")
        subprocess.run([pack, "--into", sounds, photos], check=True, stdout=subprocess.DEVNULL)
        plain = os.path.join(work, "plain")
        shutil.copytree(sounds, plain, ignore=shutil.ignore_patterns("*.ogg"))
        display = ":%d" % (90 + os.getpid() % 100)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.devnull)
        times = {"plain": [], "sounds": []}
        try:
            for r in range(rounds + 1):
                order = ["plain", "sounds"] if r % 2 else ["sounds", "plain"]
                for name in order:
                    folder = plain if name == "plain" else sounds
                    out = subprocess.run([probe, "-T", "VOLP ET [www.volp-et.example] for DARA", "-t", "60", "-s", "100", "--", board, "--images",
                                          folder], env=env, capture_output=True, text=True).stdout
                    m = re.search(r"frame_ms=([0-9.]+)", out)
                    if not m:
                        sys.exit("no start-up figure from the probe: %r" % out)
                    if r > 0:  # the first round warms the caches
                        times[name].append(float(m.group(1)))
        finally:
            xvfb.terminate()
        plain_ms, sounds_ms = statistics.median(times["plain"]), statistics.median(times["sounds"])
        print("rounds=%d start_ms_plain=%.1f start_ms_sounds=%.1f ratio=%.2f" %
              (rounds, plain_ms, sounds_ms, sounds_ms / plain_ms))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
