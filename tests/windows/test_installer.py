"""The Windows installer under Wine: installed silently for the user alone, the board started from its
Start-menu entry's target, then uninstalled with nothing of it left.

Usage: python3 tests/windows/test_installer.py build-win/picture-board-wine [unittest arguments]
with WINEPREFIX set; the installer is the picture-board-*-win64.exe beside the launcher.
"""

import getpass
import glob
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

PROGRAMS = ("AppData", "Local", "Programs", "Picture Board")
MENU = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Picture Board")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\PictureBoard"


def user_folder():
    # Wine names the user's folder after the Unix account.
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser())


def files_under(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        # Wine's own scratch space comes and goes with every program.
        if os.path.basename(root) == "Temp":
            dirs[:] = []
            continue
        found.update(os.path.relpath(os.path.join(root, f), folder) for f in files + dirs)
    return found


class Installer(e2e.TestCase):
    def wine(self, *args, timeout=120):
        env = dict(self.x.env(), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        return subprocess.run(["wine"] + list(args), env=env, capture_output=True, timeout=timeout)

    def registry_has(self, key):
        return self.wine("reg", "query", key).returncode == 0

    def test_installs_for_the_user_runs_from_the_menu_and_uninstalls_whole(self):
        installers = glob.glob(os.path.join(os.path.dirname(e2e.EXE), "picture-board-*-win64.exe"))
        self.assertEqual(len(installers), 1, installers)
        home = user_folder()
        program_dir = os.path.join(home, *PROGRAMS)
        menu_dir = os.path.join(home, *MENU)
        self.assertFalse(os.path.exists(program_dir), "installed before the test")
        before = files_under(home)

        self.assertEqual(self.wine(installers[0], "/S").returncode, 0)
        exe = os.path.join(program_dir, "picture-board.exe")
        for part in ("picture-board.exe", "images/20.bmp", "images/2x/20.bmp", "locale/bg/LC_MESSAGES/picture-board.mo",
                     "fonts/DejaVuSans.ttf", "LICENSE.txt", "COPYRIGHT.txt", "Uninstall.exe",
                     "licences/LGPL-2.1.txt", "licences/SOURCES.txt"):
            self.assertTrue(os.path.isfile(os.path.join(program_dir, part)), part)
        # Each library linked in has its papers, and the archive of sources beside the installer holds
        # every source package named.
        with open(os.path.join(program_dir, "licences", "SOURCES.txt")) as f:
            named = [line.strip() for line in f if "_" in line]
        with zipfile.ZipFile(installers[0].replace(".exe", "-sources.zip")) as z:
            held = {os.path.basename(n) for n in z.namelist()}
        for source in named:
            package = source.split("_")[0]
            self.assertTrue(os.path.isfile(os.path.join(program_dir, "licences", package + ".txt")), package)
            self.assertIn(source + ".dsc", held)
        for package in ("libsndfile", "mpg123", "lame", "gettext", "libsdl2", "freetype"):
            self.assertIn(package, " ".join(named))
        self.assertTrue(any(n.startswith("picture-board-") and n.endswith(".tar.gz") for n in held), held)
        link = os.path.join(menu_dir, "Picture Board.lnk")
        self.assertTrue(os.path.isfile(link))
        with open(link, "rb") as f:
            self.assertIn("picture-board.exe".encode("utf-16-le"), f.read())
        self.assertTrue(self.registry_has(UNINSTALL_KEY), "no uninstaller registered for the user")
        # Nothing for all users: no administrator was needed.
        self.assertFalse(self.registry_has(r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PictureBoard"))

        # The entry's target, started as the Start menu starts it.
        env = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
        app = self.start_app("wine", args=[e2e.windows_path(exe)], env=env)
        win = self.wait_window(e2e.MAIN_CAPTION)
        win.move_pointer(*e2e.AWAY)
        glyphs = {n: e2e.read_bmp(os.path.join(program_dir, "images", "%d.bmp" % n)) for n in range(1, e2e.PICTURES + 1)}
        self.wait_picture(win, lambda img: e2e.differences(img, e2e.board_picture(glyphs), 0, 0),
                          "the installed board at rest")
        win.request_close()
        self.assertEqual(app.wait(timeout=10), 0, app.describe())

        # The uninstaller runs on from a copy of itself; it is done when the folder has gone.
        self.assertEqual(self.wine(os.path.join(program_dir, "Uninstall.exe"), "/S").returncode, 0)
        e2e.wait_for(lambda: not os.path.exists(program_dir), 60, "the program's folder removed")
        e2e.wait_for(lambda: not os.path.exists(menu_dir), 10, "the Start-menu entry removed")
        self.assertFalse(self.registry_has(UNINSTALL_KEY))
        # %LOCALAPPDATA%\Programs is Windows' own folder for per-user programs (the installer makes it on a
        # new profile): not ours to remove.
        self.assertEqual(files_under(home) - before - {os.path.join(*PROGRAMS[:-1])}, set(), "left behind")


if __name__ == "__main__":
    e2e.main()
