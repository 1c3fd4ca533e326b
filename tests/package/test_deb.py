"""The Debian package: its contents listed with dpkg-deb -c, unpacked with dpkg-deb -x into a temporary
root and the program started from there; lintian finds no error.

Run as  python3 tests/package/test_deb.py build/picture-board_<version>_<arch>.deb [unittest arguments]
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import e2e  # noqa: E402
import installed  # noqa: E402

DEB = None
ROOT = None  # where the package is unpacked


class Package(e2e.TestCase, installed.InstalledTree):
    def test_contents(self):
        listing = subprocess.run(["dpkg-deb", "-c", DEB], capture_output=True, text=True, check=True).stdout
        entries = {}
        for line in listing.splitlines():
            fields = line.split(None, 5)
            entries[fields[5].split(" -> ")[0].lstrip(".")] = fields
        for f in installed.expected_files():
            self.assertIn("/usr/" + f, entries)
            mode, owner = entries["/usr/" + f][0], entries["/usr/" + f][1]
            self.assertEqual(owner, "root/root", f)
            self.assertEqual(mode, "-rwxr-xr-x" if f.startswith("bin/") else "-rw-r--r--", f)
        self.assertEqual([p for p in entries if not p.startswith("/usr/") and p != "/"], [])
        fields = subprocess.run(["dpkg-deb", "-f", DEB, "Package", "Section", "Depends"], capture_output=True,
                                text=True, check=True).stdout
        self.assertIn("Package: picture-board\n", fields)
        self.assertIn("libsdl2", fields)  # worked out from the libraries linked

    def test_unpacked_program_starts_with_its_pictures(self):
        prefix = os.path.join(ROOT, "usr")
        self.check_files(prefix)
        self.check_starts_with_installed_pictures(prefix)
        self.check_validators(prefix)

    def test_lintian_finds_no_error(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        done = subprocess.run(["lintian", "--fail-on", "error", DEB], capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


def main():
    global DEB, ROOT
    if len(sys.argv) < 2 or not sys.argv[1].endswith(".deb") or not os.path.isfile(sys.argv[1]):
        sys.stderr.write("usage: python3 %s <picture-board .deb> [unittest arguments]\n" % sys.argv[0])
        sys.exit(2)
    DEB = os.path.abspath(sys.argv[1])
    ROOT = tempfile.mkdtemp(prefix="pb-deb-root-")
    try:
        subprocess.run(["dpkg-deb", "-x", DEB, ROOT], check=True)
        # The harness starts the program it is given: here, the one from the package.
        sys.argv[1] = os.path.join(ROOT, "usr", "bin", "picture-board")
        e2e.main()
    finally:
        shutil.rmtree(ROOT, ignore_errors=True)


if __name__ == "__main__":
    main()
