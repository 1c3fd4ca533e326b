"""`cmake --install` into a temporary prefix: the files land where the desktop looks for them, the
validators accept them, and the installed program starts with the installed pictures."""

import os
import shutil
import subprocess
import tempfile

import e2e
import installed


class Install(e2e.TestCase, installed.InstalledTree):
    def install(self):
        build_dir = os.path.dirname(e2e.EXE)
        prefix = tempfile.mkdtemp(prefix="pb-e2e-prefix-")
        self.addCleanup(shutil.rmtree, prefix, True)
        done = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "board"],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return prefix

    def test_installed_files_and_the_program_started_from_them(self):
        prefix = self.install()
        self.check_files(prefix)
        self.check_starts_with_installed_pictures(prefix)
        self.save_screen("installed")
        self.check_validators(prefix)


if __name__ == "__main__":
    e2e.main()
