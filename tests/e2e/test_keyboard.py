"""The keyboard on the pictures: the focus rectangle, Tab in creation order, and the pressed look while Space
is held."""

import e2e

MAIN_CAPTION = e2e.MAIN_CAPTION
STEP = e2e.CASCADE_STEP
TOP = e2e.PICTURES * STEP  # the top picture's left and top in the client area
WIDTH, HEIGHT = e2e.PICTURE_SIZE
MIDDLE = (TOP + WIDTH // 2, TOP + HEIGHT // 2)
# Over the form, off every picture. Keys go to the window that has the X input focus, which the harness
# sets before each key; the pointer stays over the window all the same.
AWAY = e2e.AWAY
FOCUS = e2e.rgb(e2e.FOCUS_RECT_COLOR)


class Keyboard(e2e.BoardTestCase):
    def show_board_focused_on_top(self):
        """The board with the top picture clicked, so that it holds the focus, and the pointer gone off it."""
        win, glyphs = self.show_board()
        win.click(*MIDDLE)
        win.move_pointer(*AWAY)
        return win, glyphs

    def assert_focus_rect(self, img, n):
        """The focus rectangle's row 3 and column 3 of picture n, which lie in its visible strips even when
        pictures above it cover the rest."""
        left = n * STEP
        for x, y in ((3, 3), (3, 19), (19, 3), (3, HEIGHT - 4), (WIDTH - 4, 3)):
            self.assertEqual(img.pixel(left + x, left + y), FOCUS, "picture %d at (%d, %d)" % (n, x, y))

    def test_click_takes_the_focus_and_tab_walks_in_creation_order(self):
        win, glyphs = self.show_board_focused_on_top()
        img = self.wait_board(win, glyphs, "the focus rectangle on the clicked picture", focused=20)
        self.assert_focus_rect(img, 20)
        for x, y in ((WIDTH - 4, 100), (100, HEIGHT - 4)):
            self.assertEqual(img.pixel(TOP + x, TOP + y), FOCUS, "picture 20 at (%d, %d)" % (x, y))

        # The pictures were made 1 to 20; past either end the order wraps around.
        for keys, focused in (("Tab", 1), ("Tab", 2), ("shift+Tab", 1), ("shift+Tab", 20)):
            win.key(keys)
            img = self.wait_board(win, glyphs, "the focus on picture %d after %s" % (focused, keys),
                                  focused=focused)
            self.assert_focus_rect(img, focused)

    def test_space_shows_the_pressed_look_while_held(self):
        win, glyphs = self.show_board_focused_on_top()
        self.wait_board(win, glyphs, "the focus on the clicked picture", focused=20)
        down_border = e2e.rgb(e2e.DOWN_LOOK.border)
        # The top picture, whole, then picture 1, reached by Tab, in its strips.
        for n, keys in ((20, ()), (1, ("Tab",))):
            with self.subTest(picture=n):
                if keys:
                    win.key(*keys)
                self.wait_board(win, glyphs, "the focus on picture %d" % n, focused=n)
                win.key_down("space")
                try:
                    img = self.wait_board(win, glyphs, "picture %d pressed while Space is held" % n,
                                          looks={n: e2e.DOWN_LOOK}, focused=n)
                    left = n * STEP
                    for x, y in ((0, 0), (0, 10), (10, 0), (WIDTH - 1, 10)):
                        self.assertEqual(img.pixel(left + x, left + y), down_border, "picture %d at (%d, %d)" % (
                            n, x, y))
                    self.assert_focus_rect(img, n)
                finally:
                    win.key_up("space")
                self.wait_board(win, glyphs, "picture %d back to normal once Space is up" % n, focused=n)


if __name__ == "__main__":
    e2e.main()
