"""The parents' language: the help, the missing-picture box and the bad-bitmap box under Bulgarian, English,
the plain C locale and a language without a translation. The missing-picture text is the program's own
Bulgarian one except where a translation exists; every other text is English except in Bulgarian."""

import os
import re
import subprocess

import e2e

APP_TITLE = "VOLP ET [www.volp-et.example]"
LANGUAGES = ("bg_BG.UTF-8", "en_US.UTF-8", "C", "de_DE.UTF-8")


class Languages(e2e.TestCase):
    def env(self, lang):
        return {"LOCPATH": e2e.locales("bg_BG.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"), "LANG": lang, "LC_ALL": "",
                "LANGUAGE": ""}

    def box_picture(self, box_dir, lang):
        """The text of the box the program shows first under lang, as a picture (not its button, whose
        caption has its own translation)."""
        app = self.start_app(os.path.join(box_dir.dir, os.path.basename(box_dir.exe)), env=self.env(lang))
        box = self.wait_window(APP_TITLE)
        g = box.geometry()
        e2e.wait_for(lambda: len(box.capture().colors()) > 2, what="the box's text")
        img = box.capture().crop(0, 0, g.width, g.height - 45)
        app.stop()
        box.wait_gone()
        return (g.width, g.height, bytes(img.data))

    def test_help_in_the_users_language(self):
        box = self.sandbox()
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                out = subprocess.run([box.exe, "--help"], capture_output=True, text=True, timeout=30,
                                     env=dict(os.environ, **self.env(lang))).stdout
                # The help fits a terminal of 80 columns; only a folder's path may be longer.
                for line in out.splitlines():
                    if not re.match(r"  \d\. /", line):
                        self.assertLessEqual(len(line), 80, line)
                if lang.startswith("bg"):
                    # The options' texts start in one column.
                    columns = {line.index(word) for line in out.splitlines()
                               for word in ("взима", "запълва", "рисува", "натисната", "запомня", "показва")
                               if line.startswith("  ") and word in line}
                    self.assertEqual(len(columns), 1, out)
                    self.assertIn("Употреба: picture-board [ОПЦИЯ]", out)
                    self.assertIn("Shift+Ctrl+Escape спира таблото", out)
                else:
                    self.assertIn("Usage: picture-board [OPTION]", out)
                    self.assertIn("Shift+Ctrl+Escape ends the board", out)

    def test_a_mistake_on_the_command_line_fits_80_columns(self):
        box = self.sandbox()
        for lang in ("bg_BG.UTF-8", "en_US.UTF-8"):
            with self.subTest(lang=lang):
                done = subprocess.run([box.exe, "--bogus"], capture_output=True, text=True, timeout=30,
                                      env=dict(os.environ, **self.env(lang)))
                self.assertEqual(done.returncode, 2)
                for line in done.stderr.splitlines():
                    self.assertLessEqual(len(line), 80, line)

    def test_the_systems_own_reasons_in_the_parents_alphabet(self):
        # A state folder that is a file: the places cannot be kept, and the system's reason is Bulgarian in
        # Cyrillic letters, not transliterated.
        box = self.sandbox()
        blocker = os.path.join(box.dir, "not-a-folder")
        with open(blocker, "w") as f:
            f.write("a file")
        env = dict(self.env("bg_BG.UTF-8"), XDG_STATE_HOME=blocker)
        app = self.start_app(box.exe, args=["--remember"], env=env)
        win = self.wait_window(e2e.MAIN_CAPTION)
        line = e2e.wait_for(lambda: next((l for l in app.output().splitlines() if blocker in l), None),
                            what="the message about the places")
        reason = line.rsplit(": ", 1)[1]
        self.assertRegex(reason, "^[А-Яа-я ]+$", line)
        # The window's title reaches the window system in UTF-8 all the same.
        out = e2e.run_tool(["xprop", "-id", str(win.id), "_NET_WM_NAME"], env=self.x.env()).decode()
        self.assertIn('"%s"' % e2e.MAIN_CAPTION, out)
        app.stop()

    def test_the_boxes_speak_the_parents_language(self):
        missing = self.sandbox()
        os.remove(missing.image("5.bmp"))
        broken = self.sandbox()
        with open(broken.image("5.bmp"), "wb") as f:
            f.write(b"not a bitmap at all")
        shown = {(kind, lang): self.box_picture(box, lang)
                 for kind, box in (("missing", missing), ("broken", broken)) for lang in LANGUAGES}
        # The missing-picture text: Bulgarian, as the program has it, unless the language has its own words.
        bulgarian = shown[("missing", "C")]
        self.assertEqual(shown[("missing", "bg_BG.UTF-8")], bulgarian)
        self.assertEqual(shown[("missing", "de_DE.UTF-8")], bulgarian)
        self.assertNotEqual(shown[("missing", "en_US.UTF-8")], bulgarian)
        # The bad-bitmap text: English, unless Bulgarian.
        english = shown[("broken", "C")]
        self.assertEqual(shown[("broken", "en_US.UTF-8")], english)
        self.assertEqual(shown[("broken", "de_DE.UTF-8")], english)
        self.assertNotEqual(shown[("broken", "bg_BG.UTF-8")], english)


if __name__ == "__main__":
    e2e.main()
