"""The picture-set tool's own Debian package: its contents, that libvips comes with it and not with the
board's package, the tool run from the unpacked package, and lintian.

Run as  python3 tests/package/test_pack_deb.py build/picture-board-pack_<v>_<arch>.deb build/picture-board_<v>_<arch>.deb
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PACK_DEB = BOARD_DEB = None


def fields(deb, *names):  # two names or more: with one, dpkg-deb prints the bare value
    out = subprocess.run(["dpkg-deb", "-f", deb] + list(names), capture_output=True, text=True, check=True).stdout
    return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)


class PackPackage(unittest.TestCase):
    def test_contents(self):
        listing = subprocess.run(["dpkg-deb", "-c", PACK_DEB], capture_output=True, text=True, check=True).stdout
        entries = {}
        for line in listing.splitlines():
            parts = line.split(None, 5)
            entries[parts[5].lstrip(".")] = parts
        self.assertEqual(entries["/usr/bin/picture-board-pack"][0], "-rwxr-xr-x")
        for f in ("/usr/share/man/man1/picture-board-pack.1.gz", "/usr/share/doc/picture-board-pack/copyright"):
            self.assertEqual(entries[f][0], "-rw-r--r--", f)
        self.assertEqual([p for p in entries if not p.startswith("/usr/") and p != "/"], [])

    def test_only_the_tool_depends_on_libvips(self):
        pack = fields(PACK_DEB, "Package", "Depends", "Section")
        self.assertEqual(pack["Package"], "picture-board-pack")
        self.assertIn("libvips", pack["Depends"])
        self.assertNotIn("libvips", fields(BOARD_DEB, "Package", "Depends")["Depends"])

    def test_each_package_its_own_papers(self):
        """Each package its own changelog and copyright: the tool's names no pictures; the board suggests the
        tool; both say MIT."""
        self.assertEqual(fields(BOARD_DEB, "Package", "Suggests")["Suggests"], "picture-board-pack")
        root = tempfile.mkdtemp(prefix="pb-pack-docs-")
        self.addCleanup(shutil.rmtree, root, True)
        for name, deb in (("picture-board-pack", PACK_DEB), ("picture-board", BOARD_DEB)):
            subprocess.run(["dpkg-deb", "-x", deb, os.path.join(root, name)], check=True)
            docs = os.path.join(root, name, "usr", "share", "doc", name)
            with open(os.path.join(docs, "copyright")) as f:
                copyright = f.read()
            self.assertIn("License: MIT", copyright)
            self.assertNotIn("proprietary", copyright)
            self.assertEqual("OFL-1.1" in copyright, name == "picture-board", name)
            changelog = subprocess.run(["zcat", os.path.join(docs, "changelog.gz")], capture_output=True, text=True,
                                       check=True).stdout
            self.assertTrue(changelog.startswith(name + " ("), changelog[:80])

    def test_unpacked_tool_makes_a_set(self):
        if shutil.which("convert") is None:
            self.fail("making a test picture needs ImageMagick's convert")
        root = tempfile.mkdtemp(prefix="pb-pack-deb-")
        self.addCleanup(shutil.rmtree, root, True)
        subprocess.run(["dpkg-deb", "-x", PACK_DEB, os.path.join(root, "tree")], check=True)
        tool = os.path.join(root, "tree", "usr", "bin", "picture-board-pack")
        done = subprocess.run([tool, "--version"], capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith("picture-board-pack "), done.stdout)
        photo = os.path.join(root, "photo.jpg")
        subprocess.run(["convert", "-size", "640x480", "gradient:red-blue", photo], check=True)
        done = subprocess.run([tool, "--into", os.path.join(root, "set"), photo], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Twenty pictures, and the same at twice the size in 2x.
        self.assertEqual(sorted(os.listdir(os.path.join(root, "set"))),
                         sorted(["%d.bmp" % n for n in range(1, 21)] + ["2x"]))
        self.assertEqual(len(os.listdir(os.path.join(root, "set", "2x"))), 20)

    def test_lintian_finds_no_error(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        done = subprocess.run(["lintian", "--fail-on", "error", PACK_DEB], capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3 or not all(a.endswith(".deb") and os.path.isfile(a) for a in sys.argv[1:3]):
        sys.stderr.write("usage: python3 %s <picture-board-pack .deb> <picture-board .deb>\n" % sys.argv[0])
        sys.exit(2)
    PACK_DEB, BOARD_DEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
