"""Checks shared by the tests of an installed tree (`cmake --install`, or an unpacked Debian package):
which files are where, the icon theme's files, the validators, and the program started from there."""

import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ET

import e2e

APP_ID = "example.volp_et.PictureBoard"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
MAIN_CAPTION = "VOLP ET [www.volp-et.example] for DARA"


def expected_files():
    """Paths relative to the prefix that must be installed."""
    files = ["bin/picture-board",
             "share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID,
             "share/man/man1/picture-board.1.gz",
             "share/doc/picture-board/copyright",
             "share/doc/picture-board/changelog.gz"]
    files += ["share/picture-board/images/%d.bmp" % n for n in range(1, e2e.PICTURES + 1)]
    files += ["share/picture-board/images/2x/%d.bmp" % n for n in range(1, e2e.PICTURES + 1)]
    files += ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]
    return files


def png_header(path):
    """(width, height, bit depth, colour type) from a PNG file's IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG file" % path)
    return struct.unpack(">IIBB", head[16:26])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


class InstalledTree:
    """Mixin for e2e.TestCase: checks on a prefix holding an installation."""

    def check_files(self, prefix):
        missing = [f for f in expected_files() if not os.path.isfile(os.path.join(prefix, f))]
        self.assertEqual(missing, [], "not installed under %s" % prefix)
        self.assertTrue(os.access(os.path.join(prefix, "bin/picture-board"), os.X_OK))
        for s in ICON_SIZES:
            width, height, depth, color_type = png_header(
                os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID)))
            self.assertEqual((width, height, depth, color_type), (s, s, 8, 6), "icon %d: RGBA, 8 bits" % s)
        entry = desktop_entry(os.path.join(prefix, "share/applications/%s.desktop" % APP_ID))
        self.assertEqual(entry["Exec"], "picture-board")
        self.assertEqual(entry["Icon"], APP_ID)
        # One main category, so that menus list the board once.
        self.assertEqual(entry["Categories"], "Education;KidsGame;")
        with open(os.path.join(prefix, "share/doc/picture-board/copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        self.assertIn("License: OFL-1.1", copyright_text)
        self.assertIn("SIL OPEN FONT LICENSE Version 1.1", copyright_text)
        with gzip.open(os.path.join(prefix, "share/man/man1/picture-board.1.gz"), "rt") as f:
            self.assertIn("--fullscreen", f.read().replace("\\-", "-"))

    def check_validators(self, prefix):
        """desktop-file-validate and appstreamcli, where they are installed (build.sh installs them)."""
        checks = [("desktop-file-validate", [os.path.join(prefix, "share/applications/%s.desktop" % APP_ID)]),
                  ("appstreamcli", ["validate", "--no-net",
                                    os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)])]
        ran = 0
        for tool, args in checks:
            if shutil.which(tool) is None:
                continue
            done = subprocess.run([tool] + args, capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, "%s: %s%s" % (tool, done.stdout, done.stderr))
            self.assertNotIn("error", done.stdout.lower() + done.stderr.lower())
            ran += 1
        if ran < len(checks):
            self.skipTest("a validator is not installed: %s" % [t for t, _ in checks if shutil.which(t) is None])

    def check_starts_with_installed_pictures(self, prefix):
        """The installed program, started as the menu starts it (the desktop entry's command, found on
        PATH) from /, with no folder beside it and no pictures of the user's own, shows the pictures
        installed with it."""
        self.assertFalse(os.path.exists(os.path.join(prefix, "bin/images")))
        command = desktop_entry(os.path.join(prefix, "share/applications/%s.desktop" % APP_ID))["Exec"].split()
        home = tempfile.mkdtemp(prefix="pb-e2e-home-")
        self.addCleanup(shutil.rmtree, home, True)
        env = {"HOME": home, "PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")}
        saved = os.environ.pop("XDG_DATA_HOME", None)
        try:
            app = self.start_app(command[0], command[1:], cwd="/", env=env)
        finally:
            if saved is not None:
                os.environ["XDG_DATA_HOME"] = saved
        images = os.path.join(prefix, "share/picture-board/images")
        glyphs = {n: e2e.read_bmp(os.path.join(images, "%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(880, 10)
        self.wait_picture(win, lambda img: e2e.differences(img, e2e.board_picture(glyphs), 0, 0, limit=4),
                          "the installed pictures in the cascade")
        self.assertTrue(app.running, app.output())
        self.check_one_application_id(prefix, win)
        return win

    def check_one_application_id(self, prefix, win):
        """The desktop entry's name, its StartupWMClass, the AppStream id and launchable, and the window's
        WM_CLASS (name and class) are one id, by which docks and shells match the window to its entry."""
        entry = desktop_entry(os.path.join(prefix, "share/applications/%s.desktop" % APP_ID))
        self.assertEqual(entry.get("StartupWMClass"), APP_ID)
        meta = ET.parse(os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)).getroot()
        self.assertEqual(meta.findtext("id"), APP_ID)
        self.assertEqual(meta.findtext("launchable"), APP_ID + ".desktop")
        out = e2e.run_tool(["xprop", "-id", str(win.id), "WM_CLASS"], env=win.x.env(), timeout=30).decode()
        self.assertEqual(out.strip(), 'WM_CLASS(STRING) = "%s", "%s"' % (APP_ID, APP_ID))
