"""Popup menus, hints and message boxes in real windows: a right click on a picture button opens its menu in a
popup window of its own, a click on an item runs it; resting the pointer on the button shows its hint in a
window of its own; a message shown while the form is up is a modal box over it.
Runs its own program (programs/test_popup_menu_and_hint.cpp): a white form at the top-left of the screen with
one button at (40, 40), 160 x 100."""

import signal
import time

import e2e

CAPTION = "Popup menu and hint test"
APP_TITLE = "Menu test"
MENU_FACE = (240, 240, 240)
MENU_FRAME = (160, 160, 160)
HIGHLIGHT = (0, 120, 215)
HINT_FACE = (255, 255, 225)
RED = (220, 0, 0)
ON_BUTTON = (120, 90)


class PopupMenuAndHint(e2e.TestCase):
    def start(self):
        self.app = self.start_app()
        win = self.wait_window(CAPTION)
        win.move_pointer(380, 280)  # off the button
        e2e.wait_for(lambda: win.capture().pixel(390, 290) == (255, 255, 255), what="the white form")
        return win

    def test_right_click_opens_the_menu_and_a_click_on_an_item_runs_it(self):
        win = self.start()
        win.click(*ON_BUTTON, button=3)
        x, y = win.to_root(*ON_BUTTON)

        def menu_shown():
            img = self.x.capture_root(x, y, 120, 60)
            return img if img.pixel(0, 0) == MENU_FRAME and img.pixel(2, 2) == MENU_FACE else None
        e2e.wait_for(menu_shown, what="the menu's frame and face at the pointer")
        self.save_screen("menu-open")
        # Over the first item ("Red") it lights up; the release on it runs it and the menu goes.
        self.x.move_pointer(x + 40, y + 10)
        e2e.wait_for(lambda: self.x.capture_root(x + 6, y + 10, 1, 1).pixel(0, 0) == HIGHLIGHT,
                     what="the hovered item's highlight")
        self.save_screen("menu-hover")
        self.x.click(x + 40, y + 10)
        e2e.wait_for(lambda: "ran &Red" in self.app.output(), what="the item's handler, in the program's output")
        e2e.wait_for(lambda: win.capture().pixel(390, 290) == RED, what="the form painted by the item")
        self.assertNotEqual(self.x.capture_root(x + 2, y + 2, 1, 1).pixel(0, 0), MENU_FACE)

    def test_a_click_outside_closes_the_menu_running_nothing(self):
        win = self.start()
        win.click(*ON_BUTTON, button=3)
        x, y = win.to_root(*ON_BUTTON)
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 2, 1, 1).pixel(0, 0) == MENU_FACE, what="the menu")
        win.click(300, 20)
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 2, 1, 1).pixel(0, 0) != MENU_FACE,
                     what="the menu gone")
        time.sleep(0.3)
        self.assertNotIn("ran", self.app.output())
        self.assertEqual(win.capture().pixel(390, 290), (255, 255, 255))

    def test_resting_on_the_button_shows_its_hint_below_the_pointer(self):
        win = self.start()
        win.move_pointer(*ON_BUTTON)
        x, y = win.to_root(*ON_BUTTON)
        # 20 pixels below the pointer, clear of its shape.
        img = e2e.wait_for(lambda: (lambda i: i if i.pixel(2, 2) == HINT_FACE else None)(
            self.x.capture_root(x, y + 20, 80, 24)), what="the hint window")
        self.assertEqual(img.pixel(0, 0), (0, 0, 0))  # its frame
        dark = [p for p in img.colors() if sum(p) < 150]
        self.assertTrue(dark, "no text in the hint window")
        self.save_screen("hint")
        # It goes after a few seconds on its own.
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 22, 1, 1).pixel(0, 0) != HINT_FACE, timeout=6,
                     what="the hint gone after a while")

    def test_a_message_from_the_menu_is_a_modal_box_over_the_window(self):
        win = self.start()
        win.click(*ON_BUTTON, button=3)
        x, y = win.to_root(*ON_BUTTON)
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 2, 1, 1).pixel(0, 0) == MENU_FACE, what="the menu")
        self.x.key("s")
        box = self.wait_window(APP_TITLE, visible=True)
        # The window manager keeps it above the form and with it: it is the form's transient.
        hint = e2e.run_tool(["xprop", "-id", str(box.id), "WM_TRANSIENT_FOR"], env=self.x.env()).decode()
        self.assertRegex(hint, r"window id # 0x[0-9a-f]+")
        self.assertEqual(int(hint.rsplit("#", 1)[1], 16), win.id, hint)
        g, form = box.geometry(), win.geometry()
        self.assertLessEqual(abs((g.x + g.width // 2) - (form.x + form.width // 2)), 1, "not centred across the form")
        self.assertLessEqual(abs((g.y + g.height // 2) - (form.y + form.height // 2)), 1, "not centred down the form")
        # Modal: the form takes no click while the box is up; the item's handler goes on once it closes.
        on_button = [(bx, by) for bx, by in ((45, 45), (195, 45), (45, 135), (195, 135))
                     if not (g.x <= form.x + bx < g.x + g.width and g.y <= form.y + by < g.y + g.height)]
        self.assertTrue(on_button, "the box covers the whole button")
        bx, by = on_button[0]
        win.click(bx, by, button=3)
        time.sleep(0.3)
        self.assertNotEqual(self.x.capture_root(form.x + bx + 2, form.y + by + 2, 1, 1).pixel(0, 0), MENU_FACE,
                            "the button's menu opened while the box was up")
        self.assertNotIn("ran", self.app.output())
        box.key("Return")
        box.wait_gone()
        e2e.wait_for(lambda: "ran &Show a message" in self.app.output(), what="the item's handler after the box")

    def test_a_termination_signal_ends_the_program_while_the_menu_is_open(self):
        win = self.start()
        win.click(*ON_BUTTON, button=3)
        x, y = win.to_root(*ON_BUTTON)
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 2, 1, 1).pixel(0, 0) == MENU_FACE, what="the menu")
        self.app.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.app.wait(timeout=2), 0, self.app.describe())
        self.assertNotIn("ran", self.app.output())

    def test_a_termination_signal_wakes_the_timed_wait_of_a_shown_hint(self):
        win = self.start()
        win.move_pointer(*ON_BUTTON)
        x, y = win.to_root(*ON_BUTTON)
        e2e.wait_for(lambda: self.x.capture_root(x + 2, y + 22, 1, 1).pixel(0, 0) == HINT_FACE,
                     what="the hint window")
        # The loop now sleeps until the hint's time is up; the signal alone must end that sleep.
        self.app.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.app.wait(timeout=1), 0, self.app.describe())


if __name__ == "__main__":
    e2e.main()
