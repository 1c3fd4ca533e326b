"""Harness for end-to-end tests on a real Wayland compositor: sway on wlroots' headless backend, one output of
1280x800, the board's window floating; input through a virtual pointer and a virtual keyboard, pixels through
grim.

    with wayland.Session() as s:
        exe = s.install(e2e.EXE)
        app = s.start_app(exe)
        win = s.wait_window(app)
        s.input.move(*win.to_output(518, 498))
        img = s.capture(win)

sway refuses to run as root: as root the session runs sway and every client of it as an unprivileged system
user of its own (created when missing), with its own runtime folder; the program and its pictures are copied
where that user can read them. Otherwise it runs as the current user.

The input devices are this module's own small Wayland client (Python's standard library only): sway's
headless backend has no input devices, so its seat offers clients no pointer and no keyboard at all; and while
a button is held, `swaymsg seat seat0 cursor set` only warps sway's cursor and tells the window nothing, so it
cannot drag. The virtual keyboard stays plugged in for the whole session, as a real one does: a tool that plugs
a new keyboard in for each key (wtype) makes sway take the keyboard focus away and give it back before every
key, and the window loses it again when the tool ends.

Needs sway, swaymsg and grim.
"""

import json
import os
import pwd
import shutil
import socket
import struct
import subprocess
import tempfile
import time

import e2e

APP_ID = "example.volp_et.PictureBoard"
OUTPUT = "HEADLESS-1"
OUTPUT_SIZE = (1280, 800)
USER = "pb-e2e-wayland"
TIMEOUT = 5.0
REQUIRED_TOOLS = ("sway", "swaymsg", "grim")


def missing_tools():
    return [t for t in REQUIRED_TOOLS if shutil.which(t) is None]


# --- a minimal Wayland client -------------------------------------------------------------------------------

class _Connection:
    """The Wayland wire protocol, just enough to bind globals and send requests: each message is the object's
    id, then its size and opcode, then 32-bit arguments; strings carry their length and are padded to 4 bytes;
    descriptors travel beside the bytes."""

    def __init__(self, path, timeout=TIMEOUT):
        self.timeout = timeout
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)
        self._next_id = 2  # 1 is wl_display
        self._buffer = b""
        self._waiting, self._done = set(), set()
        self.globals = {}
        self.registry = self.new_id()
        self.request(1, 1, struct.pack("<I", self.registry))  # wl_display.get_registry
        self.roundtrip()

    def close(self):
        self.sock.close()

    def new_id(self):
        self._next_id += 1
        return self._next_id - 1

    def request(self, obj, opcode, payload=b"", fds=()):
        message = struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload
        if fds:
            socket.send_fds(self.sock, [message], list(fds))
        else:
            self.sock.sendall(message)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def bind(self, interface, version):
        if interface not in self.globals:
            raise e2e.HarnessError("the compositor offers no %s" % interface)
        name, offered = self.globals[interface]
        if offered < version:
            raise e2e.HarnessError("the compositor offers %s version %d, not %d" % (interface, offered, version))
        obj = self.new_id()
        self.request(self.registry, 0, struct.pack("<I", name) + self.string(interface) +
                     struct.pack("<II", version, obj))
        return obj

    def roundtrip(self):
        """Returns once the compositor has handled every request sent so far; raises its protocol errors."""
        callback = self.new_id()
        self._waiting.add(callback)
        self.request(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while callback not in self._done:
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                raise e2e.HarnessError("the compositor did not answer within %.1f s" % self.timeout) from None
            if not chunk:
                raise e2e.HarnessError("the compositor closed the connection")
            self._buffer += chunk
            while len(self._buffer) >= 8:
                obj, word = struct.unpack_from("<II", self._buffer)
                size = word >> 16
                if len(self._buffer) < size:
                    break
                self._event(obj, word & 0xFFFF, self._buffer[8:size])
                self._buffer = self._buffer[size:]
        self._waiting.discard(callback)
        self._done.discard(callback)

    def _event(self, obj, opcode, body):
        if obj == 1 and opcode == 0:  # wl_display.error
            culprit, code, length = struct.unpack_from("<III", body)
            raise e2e.HarnessError("Wayland protocol error %d on object %d: %s" % (
                code, culprit, body[12:12 + length - 1].decode(errors="replace")))
        if obj == self.registry and opcode == 0:  # wl_registry.global
            name, length = struct.unpack_from("<II", body)
            interface = body[8:8 + length - 1].decode()
            version, = struct.unpack_from("<I", body, 8 + (length + 3) // 4 * 4)
            self.globals[interface] = (name, version)
        elif obj in self._waiting and opcode == 0:  # wl_callback.done
            self._done.add(obj)


# evdev codes of the keys the tests press, with key names as xdotool writes them.
_KEYS = {"Tab": 15, "space": 57, "Return": 28, "Escape": 1, "shift": 42, "ctrl": 29, "alt": 56}
_BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # left, middle, right
# The usual US layout by name, keys where a real keyboard has them; the compositor compiles it and hands the
# program the keymap in full.
_KEYMAP = b"""xkb_keymap {
  xkb_keycodes { include "evdev+aliases(qwerty)" };
  xkb_types { include "complete" };
  xkb_compatibility { include "complete" };
  xkb_symbols { include "pc+us+inet(evdev)" };
};
"""


class VirtualInput:
    """A pointer and a keyboard plugged into the compositor's seat for as long as the connection lasts.
    Coordinates are the output's."""

    def __init__(self, socket_path):
        self._wire = _Connection(socket_path)
        self._start = time.monotonic()
        # The compositor takes new object ids only in the order they were handed out.
        seat = self._wire.bind("wl_seat", 1)
        pointers = self._wire.bind("zwlr_virtual_pointer_manager_v1", 1)
        self._pointer = self._wire.new_id()
        self._wire.request(pointers, 0, struct.pack("<II", seat, self._pointer))
        keyboards = self._wire.bind("zwp_virtual_keyboard_manager_v1", 1)
        self._keyboard = self._wire.new_id()
        self._wire.request(keyboards, 0, struct.pack("<II", seat, self._keyboard))
        fd = os.memfd_create("keymap")
        try:
            os.write(fd, _KEYMAP + b"\0")
            self._wire.request(self._keyboard, 0, struct.pack("<II", 1, len(_KEYMAP) + 1), fds=[fd])  # XKB v1
        finally:
            os.close(fd)
        self._wire.roundtrip()
        self.position = None

    def close(self):
        self._wire.close()

    def _time(self):
        return int((time.monotonic() - self._start) * 1000) & 0xFFFFFFFF

    def _pointer_event(self, opcode, payload):
        self._wire.request(self._pointer, opcode, struct.pack("<I", self._time()) + payload)
        self._wire.request(self._pointer, 4)  # frame
        self._wire.roundtrip()

    def move(self, x, y):
        # The middle of the pixel: the compositor's arithmetic in floating point may put a pixel's own
        # corner a hair above or left of it, and clients cut positions down to whole pixels.
        self._pointer_event(1, struct.pack("<IIII", 2 * x + 1, 2 * y + 1, 2 * OUTPUT_SIZE[0], 2 * OUTPUT_SIZE[1]))
        self.position = (x, y)

    def press(self, button=1):
        self._pointer_event(2, struct.pack("<II", _BUTTONS[button], 1))

    def release(self, button=1):
        self._pointer_event(2, struct.pack("<II", _BUTTONS[button], 0))

    def _key(self, name, state):
        self._wire.request(self._keyboard, 1, struct.pack("<III", self._time(), _KEYS[name], state))
        self._wire.roundtrip()

    def key_down(self, name):
        self._key(name, 1)

    def key_up(self, name):
        self._key(name, 0)

    def key(self, *combos):
        """Types each combination, e.g. "Tab" or "shift+Tab": presses its keys in order, releases them
        backwards."""
        for combo in combos:
            names = combo.split("+")
            for n in names:
                self.key_down(n)
            for n in reversed(names):
                self.key_up(n)


# --- the compositor -----------------------------------------------------------------------------------------

def _session_user():
    """(uid, gid) of the user to run sway and its clients as, or None to stay who we are."""
    if os.geteuid() != 0:
        return None
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        # A second test creating the user at the same moment makes this fail; the look-up below decides.
        subprocess.run(["useradd", "--system", "--user-group", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, check=False)
        try:
            entry = pwd.getpwnam(USER)
        except KeyError:
            raise e2e.HarnessError("cannot create the user %s that runs sway (sway refuses root)" % USER) from None
    return entry.pw_uid, entry.pw_gid


class Window:
    """The board's window as sway shows it: its content rectangle in output coordinates, and sway's node."""

    def __init__(self, node):
        self.node = node
        frame, inner = node["rect"], node["window_rect"]
        self.x, self.y = frame["x"] + inner["x"], frame["y"] + inner["y"]
        self.width, self.height = inner["width"], inner["height"]

    def __repr__(self):
        return "Window(%r at %d,%d %dx%d)" % (self.node.get("name"), self.x, self.y, self.width, self.height)

    def to_output(self, cx, cy):
        return self.x + cx, self.y + cy


class App(e2e.App):
    """The program under test as a client of the session, with nothing of this process's environment but PATH:
    no DISPLAY, so that only the Wayland display can show it."""

    def __init__(self, session, exe, args=()):
        self.x = session
        self.exe = exe
        self._out = tempfile.TemporaryFile()
        self._final_output = ""
        self.proc = subprocess.Popen([exe] + list(args), cwd=os.path.dirname(exe), env=session.app_env(),
                                     stdin=subprocess.DEVNULL, stdout=self._out, stderr=subprocess.STDOUT,
                                     preexec_fn=e2e._die_with_parent, **session.as_user)


class Session:
    """sway on the headless backend in a folder of its own, with the virtual input plugged in (self.input).
    Use as a context manager, or call start() and stop()."""

    def __init__(self, timeout=TIMEOUT):
        self.timeout = timeout
        self.dir = None
        self.sway = None
        self.input = None
        self._log = None
        self._apps = []
        self.as_user = {}

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        self.dir = tempfile.mkdtemp(prefix="pb-e2e-wayland-")
        os.chmod(self.dir, 0o755)
        user = _session_user()
        if user:
            self.as_user = {"user": user[0], "group": user[1], "extra_groups": []}
            parent = os.path.dirname(self.dir)
            while parent != os.path.dirname(parent):
                if not os.stat(parent).st_mode & 0o001:
                    raise e2e.HarnessError("%s cannot reach %s: %s is closed to other users (set TMPDIR)" % (
                        USER, self.dir, parent))
                parent = os.path.dirname(parent)
        self.runtime_dir = self._private_dir("run")
        self.home = self._private_dir("home")
        config = os.path.join(self.dir, "sway.conf")
        # No borders: with a title bar sway first reports the title as part of the content, until the
        # window's first layout has been carried out.
        with open(config, "w") as f:
            f.write("xwayland disable\n"
                    "swaynag_command -\n"
                    "default_border none\n"
                    "default_floating_border none\n"
                    "output %s resolution %dx%d\n" % ((OUTPUT,) + OUTPUT_SIZE) +
                    'for_window [app_id="%s"] floating enable\n' % APP_ID)
        os.chmod(config, 0o644)
        self._log = open(os.path.join(self.dir, "sway.log"), "w+b")
        env = {"HOME": self.home, "PATH": os.environ.get("PATH", os.defpath), "XDG_RUNTIME_DIR": self.runtime_dir,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.sway = subprocess.Popen(["sway", "--config", config], cwd=self.home, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
                                     preexec_fn=e2e._die_with_parent, **self.as_user)
        self.display, self.ipc = e2e.wait_for(self._sockets, self.timeout, "sway's sockets")
        outputs = e2e.wait_for(self._outputs, self.timeout, "sway to answer on its IPC socket")
        sizes = {o["name"]: (o["rect"]["width"], o["rect"]["height"]) for o in outputs}
        if sizes != {OUTPUT: OUTPUT_SIZE}:
            raise e2e.HarnessError("sway's outputs are %r, not one %s of %dx%d" % ((sizes, OUTPUT) + OUTPUT_SIZE))
        self.input = VirtualInput(os.path.join(self.runtime_dir, self.display))

    def _private_dir(self, name):
        path = os.path.join(self.dir, name)
        os.mkdir(path, 0o700)
        if self.as_user:
            os.chown(path, self.as_user["user"], self.as_user["group"])
        return path

    def _sockets(self):
        if self.sway.poll() is not None:
            raise e2e.HarnessError("sway ended with exit code %d: %s" % (self.sway.returncode, self.log()))
        names = os.listdir(self.runtime_dir)
        display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
        return (display[0], os.path.join(self.runtime_dir, ipc[0])) if display and ipc else None

    def _outputs(self):
        try:
            return json.loads(self.swaymsg("-t", "get_outputs"))
        except e2e.HarnessError:
            if self.sway.poll() is not None:
                raise e2e.HarnessError("sway ended with exit code %d: %s" % (self.sway.returncode, self.log()))
            return None

    def log(self):
        if not self._log or self._log.closed:
            return ""
        self._log.seek(0)
        return self._log.read().decode(errors="replace")[-3000:]

    def stop(self):
        try:
            for app in self._apps:
                app.stop()
            if self.input:
                self.input.close()
                self.input = None
            if self.sway:
                e2e._kill_group(self.sway)
                self.sway = None
        finally:
            if self._log:
                self._log.close()
            if self.dir:
                shutil.rmtree(self.dir, ignore_errors=True)
                self.dir = None

    # clients

    def client_env(self):
        return {"HOME": self.home, "PATH": os.environ.get("PATH", os.defpath), "XDG_RUNTIME_DIR": self.runtime_dir,
                "WAYLAND_DISPLAY": self.display, "SWAYSOCK": self.ipc}

    def app_env(self):
        env = self.client_env()
        del env["SWAYSOCK"]
        return env

    def run(self, args):
        """Runs a client of the session to its end; returns its standard output as bytes."""
        try:
            done = subprocess.run(args, env=self.client_env(), cwd=self.home, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=self.timeout,
                                  **self.as_user)
        except subprocess.TimeoutExpired:
            raise e2e.HarnessError("%s did not finish within %.1f s" % (" ".join(args), self.timeout)) from None
        if done.returncode != 0:
            raise e2e.HarnessError("%s failed with exit code %d: %s %s" % (
                " ".join(args), done.returncode, done.stdout.decode(errors="replace").strip(),
                done.stderr.decode(errors="replace").strip()))
        return done.stdout

    def swaymsg(self, *args):
        return self.run(["swaymsg"] + list(args)).decode(errors="replace")

    def install(self, exe):
        """A copy of the program with the pictures beside it, where the session's user can read both."""
        folder = os.path.join(self.dir, "app")
        shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(exe)), "images"),
                        os.path.join(folder, "images"))
        copy = os.path.join(folder, os.path.basename(exe))
        shutil.copy2(exe, copy)
        for root, dirs, files in os.walk(folder):
            os.chmod(root, 0o755)
            for name in files:
                os.chmod(os.path.join(root, name), 0o644)
        os.chmod(copy, 0o755)
        return copy

    def start_app(self, exe, args=()):
        app = App(self, exe, args)
        self._apps.append(app)
        return app

    # windows

    def windows(self):
        """sway's nodes of the board's windows."""
        found, todo = [], [json.loads(self.swaymsg("-t", "get_tree"))]
        while todo:
            node = todo.pop()
            if node.get("app_id") == APP_ID:
                found.append(node)
            todo += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def wait_window(self, app, timeout=None):
        """The window of app, once sway knows its place. sway puts a new window on the output only once the
        program has answered its first configure with a frame, or after 200 ms; a press before then starts
        moving the window instead: wait for its picture first."""
        def shown():
            if not app.running:
                raise AssertionError("the program ended before its window came: %s" % app.describe())
            # A window of a program that has just ended may linger for a moment.
            nodes = [n for n in self.windows() if n.get("pid") == app.proc.pid]
            if len(nodes) > 1:
                raise AssertionError("several windows of %s: %r" % (app.exe, nodes))
            return Window(nodes[0]) if nodes and nodes[0]["window_rect"]["width"] > 0 else None
        try:
            return e2e.wait_for(shown, timeout or self.timeout, "a window with app_id %s" % APP_ID)
        except e2e.WaitTimeout as e:
            raise e2e.WaitTimeout("%s; the program: %s; sway: %s" % (e, app.describe(), self.log())) from None

    def capture(self, window):
        """The window's content as the output shows it, the pointer included (the headless output draws it)."""
        geometry = "%d,%d %dx%d" % (window.x, window.y, window.width, window.height)
        return e2e.Image.from_ppm(self.run(["grim", "-t", "ppm", "-g", geometry, "-"]))
