#!/usr/bin/env python3
"""Renders the default picture pack: images/1.bmp ... images/20.bmp, and the same pictures at twice the
size in images/2x/ for high-density screens.

Each picture is one emoji of the Noto Color Emoji font (SIL Open Font License 1.1), scaled up
from the font's 136 px bitmap strike and centred on a plain pastel background. The program
treats the colour of a picture's top-left pixel as transparent, so the background is a key
colour: it must stay exact, and no pixel of the figure may share it.

Usage: python3 tools/make_pictures.py [--font PATH] [--out DIR]
Needs Pillow (Debian: python3-pil) and the font (Debian: fonts-noto-color-emoji).
The output is byte-for-byte the same on every run with the same font and Pillow. The double-size
pictures are rendered from the font's own bitmap, not enlarged from the small ones, with the figure
exactly twice as large and at exactly twice the offset.
"""

import argparse
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 236, 196
DEFAULT_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
STRIKE_SIZE = 109  # the font holds its bitmaps at this size only (136 px wide glyphs)

TARGET_HEIGHT = 164
MAX_WIDTH = 220
MAX_SCALE = 1.6  # beyond this the upscaled bitmap turns soft

# The anti-aliased rim is mixed over a colour close to the button face instead of over the key,
# otherwise the pastel background would show as a halo around the figure on the button.
EDGE_MATTE = (0xFF, 0xD8, 0x90)
ALPHA_CUTOFF = 102  # 40 %: fainter rim pixels become background

# (emoji, background key colour); twenty cheerful motifs, each on its own soft pastel.
PICTURES = [
    ("\U0001F436", (0xCF, 0xE8, 0xFF)),  # dog
    ("\U0001F431", (0xFF, 0xD6, 0xE0)),  # cat
    ("\U0001F430", (0xD9, 0xF2, 0xD0)),  # rabbit
    ("\U0001F43B", (0xE6, 0xDC, 0xFF)),  # bear
    ("\U0001F43C", (0xFF, 0xF0, 0xB8)),  # panda
    ("\U0001F438", (0xFF, 0xE0, 0xCC)),  # frog
    ("\U0001F981", (0xCC, 0xF0, 0xEE)),  # lion
    ("\U0001F418", (0xFF, 0xE8, 0xF4)),  # elephant
    ("\U0001F425", (0xD4, 0xE4, 0xFF)),  # chick
    ("\U0001F420", (0xFF, 0xF4, 0xD8)),  # fish
    ("\U0001F98B", (0xE0, 0xF6, 0xE0)),  # butterfly
    ("\U0001F9F8", (0xD8, 0xF0, 0xFF)),  # teddy bear
    ("\u26BD", (0xF4, 0xD8, 0xF8)),      # ball
    ("\U0001F388", (0xE4, 0xF8, 0xD4)),  # balloon
    ("\U0001F34E", (0xFF, 0xF8, 0xCC)),  # apple
    ("\U0001F34C", (0xDC, 0xE0, 0xFF)),  # banana
    ("\U0001F353", (0xD8, 0xF8, 0xEC)),  # strawberry
    ("\U0001F697", (0xFF, 0xE4, 0xD8)),  # car
    ("\U0001F682", (0xE0, 0xEC, 0xF8)),  # train
    ("\U0001F308", (0xD0, 0xEC, 0xFF)),  # rainbow
]


def render_glyph(font, char):
    """The emoji as an RGBA image cropped to its ink."""
    canvas = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((40, 40), char, font=font, embedded_color=True)
    box = canvas.getchannel("A").getbbox()
    if box is None:
        raise SystemExit(f"the font has no glyph for U+{ord(char):04X}")
    return canvas.crop(box)


def figure_size(glyph):
    w, h = glyph.size
    scale = min(TARGET_HEIGHT / h, MAX_WIDTH / w, MAX_SCALE)
    return (max(1, round(w * scale)), max(1, round(h * scale)))


def scale_figure(glyph, size):
    # Pillow resamples RGBA with premultiplied alpha, so transparent pixels do not bleed colour.
    return glyph.resize(size, Image.Resampling.LANCZOS)


def compose(figure, key, factor=1):
    """The final RGB pixels of a picture factor times the usual size, top row first, as (r, g, b)."""
    width, height = WIDTH * factor, HEIGHT * factor
    pixels = [key] * (width * height)
    fw, fh = figure.size
    # Where the usual-size figure stands, times the factor, so that both sizes match exactly.
    left = (WIDTH - fw // factor) // 2 * factor
    top = (HEIGHT - fh // factor) // 2 * factor
    data = figure.getdata()
    for y in range(fh):
        for x in range(fw):
            r, g, b, a = data[y * fw + x]
            if a < ALPHA_CUTOFF:
                continue
            rgb = tuple((c * a + m * (255 - a) + 127) // 255 for c, m in zip((r, g, b), EDGE_MATTE))
            if rgb == key:
                # The key would punch a hole into the figure; one step is invisible.
                rgb = (rgb[0], rgb[1] - 1 if rgb[1] > 0 else 1, rgb[2])
            pixels[(top + y) * width + left + x] = rgb
    return pixels


def bmp_bytes(pixels, factor=1):
    """An uncompressed 24-bit bitmap with a BITMAPINFOHEADER, rows bottom-up."""
    width, height = WIDTH * factor, HEIGHT * factor
    row_size = (width * 3 + 3) & ~3
    padding = b"\0" * (row_size - width * 3)
    image_size = row_size * height
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y * width:(y + 1) * width]:
            row += bytes((b, g, r))
        rows.append(bytes(row) + padding)
    return header + info + b"".join(rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Render the default picture pack.")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--out", default=os.path.join(here, "..", "images"))
    args = parser.parse_args()

    keys = [key for _, key in PICTURES]
    if len(set(keys)) != len(keys):
        raise SystemExit("two pictures share a background colour")

    font = ImageFont.truetype(args.font, STRIKE_SIZE)
    os.makedirs(os.path.join(args.out, "2x"), exist_ok=True)
    for number, (char, key) in enumerate(PICTURES, start=1):
        glyph = render_glyph(font, char)
        w, h = figure_size(glyph)
        for factor, folder in ((1, args.out), (2, os.path.join(args.out, "2x"))):
            figure = scale_figure(glyph, (w * factor, h * factor))
            path = os.path.join(folder, f"{number}.bmp")
            with open(path, "wb") as f:
                f.write(bmp_bytes(compose(figure, key, factor), factor))
            print(f"{path}: U+{ord(char):04X} {figure.size[0]}x{figure.size[1]}", file=sys.stderr)


if __name__ == "__main__":
    main()
