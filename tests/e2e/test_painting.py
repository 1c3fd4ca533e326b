"""The window at rest, read back from the screen: the cascade of pictures and the form around it."""

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
PICTURES, STEP = e2e.PICTURES, e2e.CASCADE_STEP
WIDTH, HEIGHT = e2e.PICTURE_SIZE
TOP = PICTURES * STEP  # the top picture's left and top in the client area
AWAY = e2e.AWAY

BORDER = e2e.rgb(e2e.NORMAL_LOOK.border)
LIGHT = e2e.rgb(e2e.NORMAL_LOOK.light)
DARK = e2e.rgb(e2e.NORMAL_LOOK.dark)


def cascade_span(y):
    """The columns [x0, x1) that the cascade covers on client row y, or None: the pictures on a row
    overlap each other, so together they cover one run."""
    on = [n for n in range(1, PICTURES + 1) if n * STEP <= y < n * STEP + HEIGHT]
    return (on[0] * STEP, on[-1] * STEP + WIDTH) if on else None


def form_differences(img, limit=8):
    form = bytes(e2e.rgb(e2e.FORM_COLOR))
    wrong = []
    for y in range(img.height):
        span = cascade_span(y) or (img.width, img.width)
        for x0, x1 in ((0, span[0]), (span[1], img.width)):
            row = img.data[(y * img.width + x0) * 3:(y * img.width + x1) * 3]
            if row != form * (x1 - x0):
                x = x0 + next(k for k in range(0, len(row), 3) if row[k:k + 3] != form) // 3
                wrong.append("form at (%d, %d) is #%s" % (x, y, bytes(img.pixel(x, y)).hex()))
                if len(wrong) >= limit:
                    return wrong
    return wrong


class Painting(e2e.TestCase):
    def show_board(self):
        box = self.sandbox()
        self.start_app(box.exe)
        win = self.wait_window(MAIN_CAPTION)
        # A picture under the pointer would show its hot look.
        win.move_pointer(*AWAY)
        glyphs = {n: e2e.read_bmp(box.image("%d.bmp" % n)) for n in range(1, PICTURES + 1)}
        return win, glyphs

    def test_top_picture_outline_edges_and_face(self):
        win, glyphs = self.show_board()
        points = [
            # The outline: corners and the middle of each side.
            ((0, 0), BORDER), ((235, 0), BORDER), ((0, 195), BORDER), ((235, 195), BORDER),
            ((118, 0), BORDER), ((118, 195), BORDER), ((0, 98), BORDER), ((235, 98), BORDER),
            # Light down the left and along the top, Dark down the right and along the bottom; the top-right
            # inner corner ends Dark, the bottom-left one Light.
            ((1, 1), LIGHT), ((1, 98), LIGHT), ((118, 1), LIGHT), ((233, 1), LIGHT), ((1, 194), LIGHT),
            ((234, 1), DARK), ((234, 98), DARK), ((234, 194), DARK), ((118, 194), DARK), ((2, 194), DARK),
            # Bare face: row 2 lies two steps below Face; in row 147 green runs at 201.4999..., which
            # start + i * step would put at exactly 201.5 and round to 202.
            ((118, 2), (255, 236, 197)), ((2, 147), (255, 201, 91)),
        ]
        rows = e2e.gradient_rows(e2e.NORMAL_LOOK.face, e2e.NORMAL_LOOK.grad, HEIGHT)
        glyph = glyphs[PICTURES]
        key = glyph.pixel(0, 0)
        # The picture fills the button exactly, so the face shows where its pixels have its corner's colour.
        self.assertEqual((glyph.width, glyph.height), (WIDTH, HEIGHT))
        bare = {y: [x for x in range(2, WIDTH - 2) if glyph.pixel(x, y) == key] for y in range(2, HEIGHT - 2)}
        self.assertTrue(all(bare[y] for y in (2, 98, 147, 193)), "the top picture leaves no face bare to check")

        def check(img):
            wrong = ["(%d, %d) is %r, expected %r" % (x, y, img.pixel(TOP + x, TOP + y), color)
                     for (x, y), color in points if img.pixel(TOP + x, TOP + y) != color]
            for y, xs in bare.items():
                want = tuple(rows[y])
                off = [x for x in xs if img.pixel(TOP + x, TOP + y) != want]
                if off:
                    wrong.append("face row %d is %r at x = %d (and %d more), expected %r" % (
                        y, img.pixel(TOP + off[0], TOP + y), off[0], len(off) - 1, want))
            return wrong
        self.wait_picture(win, check, "the top picture in its normal look")

    def test_cascade_and_form_show_every_visible_pixel(self):
        win, glyphs = self.show_board()
        pictures = {n: e2e.button_picture(WIDTH, HEIGHT, e2e.NORMAL_LOOK, glyphs[n]) for n in glyphs}

        def check(img):
            wrong = []
            for n, picture in pictures.items():
                # Each picture below the top one shows only its top and left strips, a step wide.
                strips = None if n == PICTURES else [(0, 0, WIDTH, STEP), (0, STEP, STEP, HEIGHT)]
                wrong += ["picture %d: %s" % (n, d)
                          for d in e2e.differences(img, picture, n * STEP, n * STEP, strips, limit=3)]
            return wrong + form_differences(img)
        img = self.wait_picture(win, check, "the cascade on the form")
        self.save_screen("cascade")

        # Picture 19's strips, spelled out: its outline and edges run on under the top picture's corner.
        for x, y, color in ((380, 380, BORDER), (615, 380, BORDER), (380, 575, BORDER), (381, 381, LIGHT),
                            (614, 381, DARK), (381, 574, LIGHT), (614, 399, DARK), (399, 574, DARK)):
            self.assertEqual(img.pixel(x, y), color, "picture 19 at (%d, %d)" % (x, y))


if __name__ == "__main__":
    e2e.main()
