"""The board as a screen reader reads it, in a real window with a session bus of the test's own: the
accessibility bus (at-spi-bus-launcher and its registry, from at-spi2-core) says it is enabled, and a
python3-pyatspi script (atspi_probe.py) finds the board's frame, reads twenty push buttons named by
their words, or "Picture N", hears the focus move with Tab, and runs one button's action, whose sound
plays. Where the bus does not say so, the board does not connect at all."""

import json
import os
import shutil
import subprocess
import sys

import e2e
from test_sounds import float_wav

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The system's Python, which python3-pyatspi is installed for (the tests may run under another one).
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
WORDS = {18: "ябълка", 19: "топка", 20: "куче"}


class Accessibility(e2e.TestCase):
    def session_bus(self):
        """A private session bus, on which the accessibility bus is started as desktops start it (D-Bus
        activates at-spi2-core's launcher, which starts its registry); its environment. Everything on it
        ends with the bus, which ends with the test or with the harness."""
        for tool in ("dbus-daemon", "dbus-send", LAUNCHER):
            if not shutil.which(tool) and not os.path.exists(tool):
                self.fail("the accessibility test needs %s (dbus, at-spi2-core)" % tool)
        # What the bus starts keeps its settings in memory: turning the accessibility bus on here must
        # not turn it on in the settings of whoever runs the tests.
        quiet = dict(os.environ, GSETTINGS_BACKEND="memory")
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=quiet,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=e2e._die_with_parent)
        self.addCleanup(lambda: (daemon.kill(), daemon.wait(), daemon.stdout.close()))
        address = daemon.stdout.readline().decode().strip()
        env = self.x.env({"DBUS_SESSION_BUS_ADDRESS": address})
        e2e.wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0, what="the accessibility bus")
        return env

    def enable(self, env):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], env=env, check=True, capture_output=True)

    def start_board(self, env):
        box = self.sandbox()
        for n, word in WORDS.items():
            with open(box.image("%d.txt" % n), "w", encoding="utf-8") as f:
                f.write(word + "\n")
        self.heard = float_wav(box.image("19.wav"), 1900000)
        self.out = os.path.join(box.dir, "heard.raw")
        extra = {k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS",)}
        extra.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.out})
        self.start_app(box.exe, env=extra)
        win = self.wait_window(e2e.MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        win.focus()
        return win

    def times_heard(self):
        if not os.path.exists(self.out):
            return 0
        with open(self.out, "rb") as f:
            return f.read().count(self.heard[:8192])

    def probe(self, env, *args):
        run = subprocess.run([PYTHON, PROBE, e2e.MAIN_CAPTION] + list(args), env=env,
                             capture_output=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
        return json.loads(run.stdout.decode())

    def test_a_screen_reader_reads_the_pictures_follows_the_focus_and_presses(self):
        env = self.session_bus()
        self.enable(env)
        win = self.start_board(env)
        found = self.probe(env, "--act", WORDS[19], "--keys", "Tab", "Tab")
        self.assertTrue(found["found"], "no frame named %r on the accessibility bus" % e2e.MAIN_CAPTION)
        buttons = found["buttons"]
        self.assertEqual(len(buttons), 20)
        self.assertEqual({b["role"] for b in buttons}, {"push button"})
        names = [b["name"] for b in buttons]
        self.assertEqual(names, ["Picture %d" % n for n in range(1, 18)] + [WORDS[n] for n in (18, 19, 20)])
        for b in buttons:
            self.assertIn("focusable", b["states"])
            self.assertEqual(b["actions"], 1)
        # Every picture shows a strip or more of itself; each lies where the cascade puts it on the screen.
        self.assertTrue(all("showing" in b["states"] for b in buttons))
        geometry = win.geometry()
        for n, b in enumerate(buttons, 1):
            x, y, w, h = b["extents"]
            self.assertEqual((x - geometry.x, y - geometry.y, w, h),
                             (n * e2e.CASCADE_STEP, n * e2e.CASCADE_STEP) + tuple(e2e.PICTURE_SIZE), b["name"])
        # Tab moves the focus from picture to picture, and each move is heard.
        self.assertEqual(len(found["focus_events"]), 2, found["focus_events"])
        self.assertTrue(all(name in names for name in found["focus_events"]), found["focus_events"])
        self.assertNotEqual(found["focus_events"][0], found["focus_events"][1])
        # The action did what Space does: the picture's sound.
        self.assertTrue(found["acted"])
        e2e.wait_for(lambda: self.times_heard() == 1, timeout=5, what="picture 19's sound")

    def test_without_the_desktop_asking_the_board_stays_off_the_bus(self):
        env = self.session_bus()
        self.start_board(env)
        found = self.probe(env)
        self.assertFalse(found["found"])


if __name__ == "__main__":
    e2e.main()
