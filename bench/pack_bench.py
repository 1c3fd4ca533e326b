#!/usr/bin/env python3
"""Times picture-board-pack making a set from twenty 4000 x 3000 JPEG photos, beside the floor: libvips's own
vipsthumbnail making 236 x 196 thumbnails of the same files, in the same run. Prints the medians of wall and
processor time, the ratio, and the peak memory (largest resident set) of each.

    python3 bench/pack_bench.py [build/pack/picture-board-pack] [--runs N] [--keep DIR]

Needs the `vips` and `vipsthumbnail` programs (Debian: libvips-tools). The photos are made once per run
(a few seconds each): smooth noise in colour, which JPEG compresses about as well as a real photo.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PHOTOS, WIDTH, HEIGHT = 20, 4000, 3000


def make_photos(folder):
    names = []
    for i in range(PHOTOS):
        path = os.path.join(folder, "IMG_%04d.jpg" % (i + 1))
        bands = []
        for b, cell in enumerate((400, 150, 60)):
            band = os.path.join(folder, "band%d.v" % b)
            subprocess.run(["vips", "perlin", band, str(WIDTH), str(HEIGHT), "--cell-size", str(cell),
                            "--seed", str(i * 3 + b)], check=True)
            bands.append(band)
        joined = os.path.join(folder, "joined.v")
        subprocess.run(["vips", "bandjoin", " ".join(bands), joined], check=True)
        scaled = os.path.join(folder, "scaled.v")
        # Perlin noise lies in about -1 to 1.
        subprocess.run(["vips", "linear", joined, scaled, "110 110 110", "128 128 128", "--uchar"], check=True)
        subprocess.run(["vips", "copy", scaled, path + "[Q=90]"], check=True)
        for f in bands + [joined, scaled]:
            os.remove(f)
        names.append(path)
    return names


def measure(args):
    """Wall seconds, processor seconds (user + system) and peak resident memory in MiB of one command."""
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (args[0], proc.returncode, err))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("pack", nargs="?", default="build/pack/picture-board-pack")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--keep", help="make the photos in this folder and keep them for the next run")
    opts = parser.parse_args()
    for tool in ("vips", "vipsthumbnail"):
        if shutil.which(tool) is None:
            sys.exit("needs %s (Debian: libvips-tools)" % tool)

    work = tempfile.mkdtemp(prefix="pb-pack-bench-")
    try:
        photos_dir = opts.keep or os.path.join(work, "photos")
        os.makedirs(photos_dir, exist_ok=True)
        photos = sorted(os.path.join(photos_dir, f) for f in os.listdir(photos_dir) if f.endswith(".jpg"))
        if len(photos) != PHOTOS:
            print("making %d photos of %d x %d ..." % (PHOTOS, WIDTH, HEIGHT), flush=True)
            photos = make_photos(photos_dir)
        size = sum(os.path.getsize(p) for p in photos) / PHOTOS / 1e6
        print("%d photos of %d x %d, %.1f MB each on average" % (PHOTOS, WIDTH, HEIGHT, size))

        thumbs = os.path.join(work, "thumbs")
        os.makedirs(thumbs)
        floor_cmd = ["vipsthumbnail", "--size", "236x196", "-o", os.path.join(thumbs, "%s.ppm")] + photos
        pack_cmd = [os.path.abspath(opts.pack), "--into", os.path.join(work, "set")] + photos
        results = {"floor": [], "pack": []}
        measure(floor_cmd)  # warms the file cache for both
        for i in range(opts.runs):
            # Alternating, so a slow spell of the machine falls on both.
            for name, cmd in ((("floor", floor_cmd), ("pack", pack_cmd)) if i % 2 == 0 else
                              (("pack", pack_cmd), ("floor", floor_cmd))):
                results[name].append(measure(cmd))

        def med(name, k):
            return statistics.median(r[k] for r in results[name])

        print("%-36s %10s %10s %10s" % ("median of %d runs" % opts.runs, "wall s", "cpu s", "peak MiB"))
        for name, label in (("floor", "vipsthumbnail (floor)"), ("pack", "picture-board-pack")):
            print("%-36s %10.3f %10.3f %10.1f" % (label, med(name, 0), med(name, 1), max(r[2] for r in results[name])))
        print("picture-board-pack / vipsthumbnail = %.2f wall, %.2f cpu, %.2f peak memory" % (
            med("pack", 0) / med("floor", 0), med("pack", 1) / med("floor", 1),
            max(r[2] for r in results["pack"]) / max(r[2] for r in results["floor"])))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
