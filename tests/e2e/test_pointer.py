"""The pointer on the pictures: hover, moving a picture by its middle, resizing it by a corner, the pull-back
into the window on release, and the pointer shape over the edges."""

import time

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
TOP = e2e.PICTURES * e2e.CASCADE_STEP  # the top picture's left and top in the client area
WIDTH, HEIGHT = e2e.PICTURE_SIZE
MIDDLE = (TOP + WIDTH // 2, TOP + HEIGHT // 2)  # (518, 498), 118 and 98 inside the top picture
AWAY = e2e.AWAY


class Pointer(e2e.BoardTestCase):
    def press_and_move(self, win, start, end, steps=8):
        """Presses the left button at start and moves in steps to end, without releasing."""
        win.move_pointer(*start)
        self.x.press()
        for i in range(1, steps + 1):
            win.move_pointer(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)

    def test_hover_lights_the_picture_up_until_the_pointer_leaves(self):
        win, glyphs = self.show_board()
        win.move_pointer(*MIDDLE)
        self.wait_board(win, glyphs, "the hot look under the pointer", looks={20: e2e.HOT_LOOK})
        # Onto the form, not onto another picture.
        win.move_pointer(*AWAY)
        self.wait_board(win, glyphs, "the normal look once the pointer has left")

    def test_drag_by_the_middle_moves_the_picture(self):
        win, glyphs = self.show_board()
        # Halfway through the drag the picture already follows the pointer, pressed and focused.
        self.press_and_move(win, MIDDLE, (MIDDLE[0] + 100, MIDDLE[1] - 150))
        try:
            self.wait_board(win, glyphs, "the pressed picture halfway", bounds={20: (500, 250, WIDTH, HEIGHT)},
                            looks={20: e2e.DOWN_LOOK}, focused=20)
            for i in range(1, 5):
                win.move_pointer(MIDDLE[0] + 100 + 25 * i, MIDDLE[1] - 150 - 37 * i)
        finally:
            self.x.release()
        # The release inside leaves it hot; off it, normal with the focus it took at the press. Where it
        # lay, picture 19 shows whole and the form shows around it.
        moved = {20: (600, 102, WIDTH, HEIGHT)}
        self.wait_board(win, glyphs, "the hot picture at its new place", bounds=moved,
                        looks={20: e2e.HOT_LOOK}, focused=20)
        win.move_pointer(*AWAY)
        img = self.wait_board(win, glyphs, "the picture at its new place", bounds=moved, focused=20)
        border = e2e.rgb(e2e.NORMAL_LOOK.border)
        form = e2e.rgb(e2e.FORM_COLOR)
        for x, y, color in ((600, 102, border), (835, 102, border), (600, 297, border), (835, 297, border),
                            (635, 595, form), (616, 500, form), (500, 576, form), (615, 575, border)):
            self.assertEqual(img.pixel(x, y), color, "at (%d, %d)" % (x, y))

    def test_drag_of_the_bottom_right_corner_resizes_the_picture(self):
        win, glyphs = self.show_board()
        # 3 pixels inside both the right and the bottom edge: the corner's band.
        corner = (TOP + WIDTH - 3, TOP + HEIGHT - 3)
        self.press_and_move(win, corner, (corner[0] + 100, corner[1] - 50))
        self.x.release()
        resized = {20: (TOP, TOP, WIDTH + 100, HEIGHT - 50)}
        self.wait_board(win, glyphs, "the resized picture, hot", bounds=resized, looks={20: e2e.HOT_LOOK},
                        focused=20)
        win.move_pointer(*AWAY)
        img = self.wait_board(win, glyphs, "the resized picture", bounds=resized, focused=20)
        border = e2e.rgb(e2e.NORMAL_LOOK.border)
        for x, y in ((400, 400), (735, 400), (400, 545), (735, 545), (600, 400), (600, 545), (400, 470), (735, 470)):
            self.assertEqual(img.pixel(x, y), border, "outline at (%d, %d)" % (x, y))
        # Below the shortened picture, picture 19's bottom edge shows again.
        self.assertEqual(img.pixel(500, 575), border)

    def test_release_outside_the_window_pulls_the_picture_back(self):
        # Where the pointer takes the middle of the top picture (client coordinates; the window sits at the
        # screen's top-left corner, so the screen ends at 0 on the left and the top), where the picture is
        # before the release, where the release puts it, and its look once the pointer is back on the form.
        # Released off the window, the picture turns hot (the release lies inside it, in its own
        # coordinates) while the pointer is over no control; the pointer's coming back onto the form is no
        # leave for the picture, so it stays hot.
        cases = [
            ("left", (0, MIDDLE[1]), (-118, TOP), (0, TOP), e2e.NORMAL_LOOK),
            ("top", (MIDDLE[0], 0), (TOP, -98), (TOP, 0), e2e.NORMAL_LOOK),
            ("right", (1100, MIDDLE[1]), (982, TOP), (886, TOP), e2e.HOT_LOOK),
            ("bottom", (MIDDLE[0], 900), (TOP, 802), (TOP, 587), e2e.HOT_LOOK),
        ]
        for name, target, dragged, released, look in cases:
            with self.subTest(past=name):
                win, glyphs = self.show_board()
                try:
                    self.press_and_move(win, MIDDLE, target)
                    try:
                        self.wait_board(win, glyphs, "the dragged picture", bounds={20: dragged + (WIDTH, HEIGHT)},
                                        looks={20: e2e.DOWN_LOOK}, focused=20)
                    finally:
                        self.x.release()
                    win.move_pointer(*AWAY)
                    img = self.wait_board(win, glyphs, "the picture pulled back",
                                          bounds={20: released + (WIDTH, HEIGHT)}, looks={20: look}, focused=20)
                    left, top = released
                    # Its outline's first column or row is back on the window's edge, or 10 pixels inside.
                    self.assertEqual(img.pixel(left, top + 5), e2e.rgb(e2e.NORMAL_LOOK.border))
                    self.assertEqual(img.pixel(left + 5, top), e2e.rgb(e2e.NORMAL_LOOK.border))
                finally:
                    self.app.stop()

    def settled_cursor(self, previous, timeout=5.0):
        """The pointer shape once it has changed from previous and read the same twice in a row."""
        def settled():
            first = self.x.cursor()
            if first == previous:
                return None
            time.sleep(0.15)
            return first if self.x.cursor() == first else None
        return e2e.wait_for(settled, timeout, "the pointer shape to change from %r" % (previous.name,))

    def test_pointer_shape_shows_the_zone_a_press_would_choose(self):
        win, _ = self.show_board()
        # Points of the top picture in its own coordinates and the shape each should show; each shape
        # differs from the one before it, so a change tells that the program has seen the move. The bands
        # are 5 pixels wide on the left and the top and 4 on the right and the bottom.
        visits = [
            ((2, 100), "WE"), ((118, 98), "arrow"), ((4, 100), "WE"), ((5, 100), "arrow"),
            ((232, 100), "WE"), ((231, 100), "arrow"), ((233, 100), "WE"), ((100, 2), "NS"),
            ((100, 5), "arrow"), ((100, 4), "NS"), ((2, 2), "NWSE"), ((100, 193), "NS"),
            ((233, 193), "NWSE"), ((100, 192), "NS"), ((100, 191), "arrow"), ((233, 2), "NESW"),
            ((118, 98), "arrow"), ((2, 193), "NESW"),
        ]
        seen = {}
        shape = self.x.cursor()
        for (x, y), expected in visits:
            win.move_pointer(TOP + x, TOP + y)
            shape = self.settled_cursor(shape)
            seen.setdefault(expected, []).append(((x, y), shape))
        # The form around the pictures shows the arrow as well.
        win.move_pointer(*AWAY)
        seen["arrow"].append(("form", self.settled_cursor(shape)))

        names = {k: sorted({s.name for _, s in v}) for k, v in seen.items()}
        for expected, readings in seen.items():
            first = readings[0][1]
            for where, s in readings:
                # Not assertEqual: the pixels would bury the names.
                self.assertTrue(s == first, "%s at %s shows %r, at %s %r" % (
                    expected, where, s.name, readings[0][0], first.name))
        shapes = [v[0][1] for v in seen.values()]
        self.assertEqual(len(set(shapes)), len(shapes), "two zones share a shape: %r" % names)


if __name__ == "__main__":
    e2e.main()
