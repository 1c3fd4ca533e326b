"""Layout in a real window: aligned and anchored buttons follow the window when it is made larger."""

import os
import sys
import unittest

import e2e

CAPTION = "Layout demo"
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)  # border colours of the three buttons

# (left, top, width, height) of each button's border, by client size.
EXPECTED = {
    (400, 300): {"Stretch": (10, 10, 380, 40), "Corner": (310, 200, 80, 40), "Bar": (3, 257, 394, 40)},
    (600, 450): {"Stretch": (10, 10, 580, 40), "Corner": (510, 350, 80, 40), "Bar": (3, 407, 594, 40)},
}
COLORS = {"Stretch": RED, "Corner": GREEN, "Bar": BLUE}


def bounds_of(image, color):
    """The smallest rectangle holding every pixel of the colour, or None."""
    xs, ys = [], []
    d, w = image.data, image.width
    for i in range(0, len(d), 3):
        if (d[i], d[i + 1], d[i + 2]) == color:
            p = i // 3
            xs.append(p % w)
            ys.append(p // w)
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def layout_wrong(size):
    def check(image):
        wrong = []
        for name, box in EXPECTED[size].items():
            got = bounds_of(image, COLORS[name])
            if got != box:
                wrong.append("%s at %r, not %r" % (name, got, box))
        return wrong
    return check


class Layout(e2e.TestCase):
    def test_anchored_and_aligned_buttons_follow_a_larger_window(self):
        self.start_app(e2e.EXE)
        window = self.wait_window(CAPTION, visible=True)
        self.x.xdotool("mousemove", "0", "0")
        self.wait_picture(window, layout_wrong((400, 300)), "the first layout")
        self.x.xdotool("windowsize", str(window.id), "600", "450")
        e2e.wait_for(lambda: (window.geometry().width, window.geometry().height) == (600, 450),
                     what="the window to be 600 by 450")
        self.wait_picture(window, layout_wrong((600, 450)), "the layout of the larger window")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.stderr.write("usage: python3 %s <layout-demo executable>\n" % sys.argv[0])
        sys.exit(2)
    e2e.EXE = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
