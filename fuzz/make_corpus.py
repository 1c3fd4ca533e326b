"""Writes the fuzz target's seed corpus: one small file of every bitmap kind the decoder reads.

    python3 fuzz/make_corpus.py        (from the repository's top folder; gives the same files every run)
"""

import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, bits, pixels, compression=0, palette=(), masks=(), header=40, core=False):
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        pal = b"".join(struct.pack("<BBB", c & 255, (c >> 8) & 255, c >> 16) for c in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                           len(palette), 0)
        extra = b"".join(struct.pack("<I", m) for m in masks)
        if header > 40:
            info = (info + extra).ljust(header, b"\0")
        else:
            info += extra
        pal = b"".join(struct.pack("<I", c) for c in palette)
    offset = 14 + len(info) + len(pal)
    body = info + pal + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def rows(rng, width, height, bits):
    stride = (width * bits + 31) // 32 * 4
    return bytes(rng.randrange(256) for _ in range(stride * height))


def main():
    rng = random.Random(12)
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    pal = lambda n: [rng.randrange(1 << 24) for _ in range(n)]
    w, h = 5, 3
    files = {
        "pal1": bmp(w, h, 1, rows(rng, w, h, 1), palette=pal(2)),
        "pal2": bmp(w, h, 2, rows(rng, w, h, 2), palette=pal(4)),
        "pal4": bmp(w, h, 4, rows(rng, w, h, 4), palette=pal(16)),
        "pal8": bmp(w, h, 8, rows(rng, w, h, 8), palette=pal(256)),
        "pal8_short_palette": bmp(w, h, 8, rows(rng, w, h, 8), palette=pal(5)),
        # A run, an absolute run with its pad, a delta, a row end; then the end mark.
        "rle8": bmp(w, h, 8, bytes([3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 2, 2, 0, 2, 2, 1, 4, 3, 0, 1]), 1, pal(4)),
        # The last row filled and no end mark after it.
        "rle8_no_end_mark": bmp(2, 2, 8, bytes([2, 1, 0, 0, 1, 2, 1, 0]), 1, pal(3)),
        "rle4": bmp(w, h, 4, bytes([5, 0x12, 0, 0, 0, 2, 1, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 0, 1]), 2, pal(4)),
        "rgb16_555": bmp(w, h, 16, rows(rng, w, h, 16)),
        "rgb16_565": bmp(w, h, 16, rows(rng, w, h, 16), 3, masks=(0xF800, 0x07E0, 0x001F)),
        "rgb24": bmp(w, h, 24, rows(rng, w, h, 24)),
        "rgb24_top_down": bmp(w, -h, 24, rows(rng, w, h, 24)),
        "rgb32": bmp(w, h, 32, rows(rng, w, h, 32)),
        "argb32_alpha_masks": bmp(w, h, 32, rows(rng, w, h, 32), 6,
                                  masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
        "rgb32_v4": bmp(w, h, 32, rows(rng, w, h, 32), 3, masks=(0xFF00, 0xFF0000, 0xFF000000, 0xFF), header=108),
        "rgb24_v5": bmp(w, h, 24, rows(rng, w, h, 24), header=124),
        "os2_core_pal8": bmp(w, h, 8, rows(rng, w, h, 8), palette=pal(256), core=True),
        "os2_core_rgb24": bmp(w, h, 24, rows(rng, w, h, 24), core=True),
        "os2_v2_rgb24": bmp(w, h, 24, rows(rng, w, h, 24), header=64),
    }
    for name, data in files.items():
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
