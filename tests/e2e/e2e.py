"""Harness for end-to-end tests: the real program in a private X server (Xvfb), driven with xdotool.

A test module is a plain unittest module:

    import e2e

    class StartUp(e2e.TestCase):
        def test_window(self):
            app = self.start_app(self.sandbox().exe)
            win = self.wait_window("Caption of the main window")
            ...

    if __name__ == "__main__":
        e2e.main()

and is run as `python3 test_x.py <path of the picture-board executable> [unittest arguments]`.

Every wait has a deadline and raises WaitTimeout (a test failure) when it passes; every process the harness
starts is killed when the test ends, and also when the Python process dies, so nothing is left behind.
Needs Xvfb, xdotool, xwininfo (x11-utils) and ImageMagick's `import`; Python's standard library only
(and libXfixes for reading the pointer shape).
"""

import atexit
import collections
import ctypes
import ctypes.util
import functools
import getpass
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

DEFAULT_TIMEOUT = 20.0
SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024

# Set by main() from the command line.
EXE = None

REQUIRED_TOOLS = ("Xvfb", "xdotool", "xwininfo", "import")


_NO_SETTINGS = []


def _no_settings():
    """An empty folder for the program's settings, made once and removed when the tests end."""
    if not _NO_SETTINGS:
        _NO_SETTINGS.append(tempfile.mkdtemp(prefix="pb-e2e-config-"))
        atexit.register(shutil.rmtree, _NO_SETTINGS[0], True)
    return _NO_SETTINGS[0]


class WaitTimeout(AssertionError):
    """A waited-for state did not come before its deadline."""


class HarnessError(RuntimeError):
    """A tool of the harness failed: the test could not be carried out."""


def wait_for(predicate, timeout=DEFAULT_TIMEOUT, what="a condition", interval=0.05):
    """Calls predicate until it returns something true and returns that; raises WaitTimeout at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise WaitTimeout("waited %.1f s for %s" % (timeout, what))
        time.sleep(interval)


# --- processes -------------------------------------------------------------------------------------------

_libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child before exec: a harness killed by a test runner's timeout takes its X server and
    # program along instead of leaving them running.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    os.setsid()


def _kill_group(proc, grace=3.0):
    """Ends proc and everything it started (its own session): TERM, then KILL after the grace time."""
    if proc.poll() is not None:
        _kill_leftovers(proc.pid)
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass
    _kill_leftovers(proc.pid)
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        raise HarnessError("process %d did not end after SIGKILL" % proc.pid)


def _kill_leftovers(pgid):
    # A process that has ended may leave children in its group (a message box runs in a forked child).
    try:
        os.killpg(pgid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def run_tool(args, env=None, timeout=DEFAULT_TIMEOUT, check=True):
    """Runs a command-line tool to its end and returns its standard output as bytes."""
    try:
        done = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError("%s did not finish within %.1f s" % (" ".join(args), timeout))
    if check and done.returncode != 0:
        raise HarnessError("%s failed with exit code %d: %s" % (
            " ".join(args), done.returncode, done.stderr.decode(errors="replace").strip()))
    return done.stdout


def missing_tools():
    return [t for t in REQUIRED_TOOLS if shutil.which(t) is None]


# --- pictures --------------------------------------------------------------------------------------------

class Image:
    """RGB pixels of a capture; pixel(x, y) gives an (r, g, b) tuple."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise HarnessError("image of %dx%d with %d bytes" % (width, height, len(data)))
        self.width = width
        self.height = height
        self.data = bytes(data)

    @classmethod
    def from_ppm(cls, blob):
        # P6 header: magic, width, height, maxval, each separated by whitespace (comments are not written
        # by ImageMagick), then one whitespace byte and the pixels.
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", blob)
        if not m:
            raise HarnessError("capture is not a binary PPM: %r" % blob[:20])
        width, height, maxval = int(m.group(1)), int(m.group(2)), int(m.group(3))
        if maxval != 255:
            raise HarnessError("capture has %d levels per channel, expected 256" % (maxval + 1))
        return cls(width, height, blob[m.end():m.end() + width * height * 3])

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, width, height):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + width), min(self.height, y + height)
        if x1 <= x0 or y1 <= y0:
            return Image(0, 0, b"")
        rows = [self.data[(row * self.width + x0) * 3:(row * self.width + x1) * 3] for row in range(y0, y1)]
        return Image(x1 - x0, y1 - y0, b"".join(rows))

    def colors(self):
        """Number of pixels of each colour."""
        counts = {}
        d = self.data
        for i in range(0, len(d), 3):
            c = (d[i], d[i + 1], d[i + 2])
            counts[c] = counts.get(c, 0) + 1
        return counts

    def count(self, color, tolerance=0):
        return sum(n for c, n in self.colors().items() if close_color(c, color, tolerance))

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.data)


def close_color(a, b, tolerance=0):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def read_bmp(path):
    """The pixels of an uncompressed 24- or 32-bit Windows bitmap, the kind the default picture pack holds."""
    with open(path, "rb") as f:
        blob = f.read()
    if len(blob) < 54 or blob[:2] != b"BM":
        raise HarnessError("%s is not a Windows bitmap" % path)
    offset, = struct.unpack_from("<I", blob, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", blob, 18)
    if bits not in (24, 32) or compression != 0 or width <= 0 or height == 0:
        raise HarnessError("%s: only uncompressed 24- and 32-bit bitmaps are read here" % path)
    stride, step = (width * bits + 31) // 32 * 4, bits // 8
    rows = []
    for y in range(abs(height)):
        start = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        line = blob[start:start + width * step]
        if len(line) != width * step:
            raise HarnessError("%s is cut short" % path)
        row = bytearray(width * 3)
        row[0::3], row[1::3], row[2::3] = line[2::step], line[1::step], line[0::step]
        rows.append(bytes(row))
    return Image(width, abs(height), b"".join(rows))


def differences(image, expected, left, top, regions=None, limit=8):
    """Where image differs from expected laid on it with its top-left pixel at (left, top): up to limit
    descriptions like "(x, y) is #rrggbb, expected #rrggbb" in image coordinates, then how many more.
    regions: rectangles (x0, y0, x1, y1) of expected to compare, all of it by default; what falls outside
    image is not compared."""
    found, more = [], 0
    for x0, y0, x1, y1 in regions or [(0, 0, expected.width, expected.height)]:
        x0, x1 = max(x0, 0, -left), min(x1, expected.width, image.width - left)
        y0, y1 = max(y0, 0, -top), min(y1, expected.height, image.height - top)
        for y in range(y0, y1):
            want = expected.data[(y * expected.width + x0) * 3:(y * expected.width + x1) * 3]
            i = ((top + y) * image.width + left + x0) * 3
            got = image.data[i:i + len(want)]
            if got == want:
                continue
            for k in range(0, len(want), 3):
                if got[k:k + 3] != want[k:k + 3]:
                    if len(found) < limit:
                        found.append("(%d, %d) is #%s, expected #%s" % (
                            left + x0 + k // 3, top + y, got[k:k + 3].hex(), want[k:k + 3].hex()))
                    else:
                        more += 1
    return found + (["%d more" % more] if more else [])


# --- what the program paints -----------------------------------------------------------------------------

def rgb(color):
    """(r, g, b) of a colour value written 0xBBGGRR."""
    return (color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF)


FORM_COLOR = 0xF0F0F0
FOCUS_RECT_COLOR = 0x4080FF

# One look of the picture button: its colours (0xBBGGRR) and how far glyph and caption shift.
Look = collections.namedtuple("Look", "face grad dark light border shift")

# A new button's colours: its scheme's, but for the Grad colours of the hot and pressed looks, which its
# construction leaves white.
NORMAL_LOOK = Look(0xC6ECFF, 0x37BEFF, 0x009CE8, 0xB9E7FF, 0x005680, 0)
HOT_LOOK = Look(0xB3E7FF, 0xFFFFFF, 0x008ED2, 0x95DAFF, 0x005680, 0)
DOWN_LOOK = Look(0x2BBAFF, 0xFFFFFF, 0x8AD9FF, 0x0077B7, 0x0070A6, 1)


def gradient_rows(start, end, n):
    """Colours of rows 0 to n of a face graded over n rows: each channel's running value grows by its step
    in double precision row after row (never start + i * step) and is rounded half to even."""
    s, e = rgb(start), rgb(end)
    steps = [(b - a) / n if n else 0.0 for a, b in zip(s, e)]
    running = [float(a) for a in s]
    rows = []
    for _ in range(n + 1):
        rows.append(bytes(round(v) & 0xFF for v in running))
        running = [v + d for v, d in zip(running, steps)]
    return rows


def _half(a):
    # Halving toward zero, as the program's integer division does.
    return -(-a // 2) if a < 0 else a // 2


def button_picture(width, height, look, glyph=None, focused=False):
    """The picture a captionless picture button paints: the graded face, the glyph centred with the colour
    of its top-left pixel left out, the outline, the raised edges and, when focused, the focus rectangle."""
    rows = gradient_rows(look.face, look.grad, height)
    data = bytearray(b"".join(rows[y] * width for y in range(height)))

    def put(x, y, color):
        if 0 <= x < width and 0 <= y < height:
            data[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(rgb(color))

    if glyph is not None and glyph.width and glyph.height:
        gx = _half(width) - _half(glyph.width) + look.shift
        gy = _half(height - glyph.height) + look.shift
        key = glyph.data[0:3]
        for j in range(max(0, -gy), min(glyph.height, height - gy)):
            for i in range(max(0, -gx), min(glyph.width, width - gx)):
                p = glyph.data[(j * glyph.width + i) * 3:(j * glyph.width + i) * 3 + 3]
                if p != key:
                    data[((gy + j) * width + gx + i) * 3:((gy + j) * width + gx + i) * 3 + 3] = p
    for x in range(width):
        put(x, 0, look.border)
        put(x, height - 1, look.border)
    for y in range(height):
        put(0, y, look.border)
        put(width - 1, y, look.border)
    for y in range(1, height - 1):
        put(1, y, look.light)
    for x in range(1, width - 1):
        put(x, 1, look.light)
    for y in range(1, height - 1):
        put(width - 2, y, look.dark)
    for x in range(2, width - 1):
        put(x, height - 2, look.dark)
    if focused:
        for x in range(3, width - 3):
            put(x, 3, FOCUS_RECT_COLOR)
            put(x, height - 4, FOCUS_RECT_COLOR)
        for y in range(3, height - 3):
            put(3, y, FOCUS_RECT_COLOR)
            put(width - 4, y, FOCUS_RECT_COLOR)
    return Image(width, height, data)


def compose(width, height, background, layers):
    """A width x height picture in the colour background (0xBBGGRR) with each (left, top, image) of layers
    laid over it in turn, clipped to it."""
    data = bytearray(bytes(rgb(background)) * (width * height))
    for left, top, img in layers:
        x0, x1 = max(0, left), min(width, left + img.width)
        for y in range(max(0, top), min(height, top + img.height)):
            if x0 < x1:
                src = ((y - top) * img.width + x0 - left) * 3
                data[(y * width + x0) * 3:(y * width + x1) * 3] = img.data[src:src + (x1 - x0) * 3]
    return Image(width, height, data)


CLIENT_SIZE = (896, 597)
PICTURES, CASCADE_STEP, PICTURE_SIZE = 20, 20, (236, 196)


@functools.lru_cache(maxsize=64)
def _cached_button_picture(width, height, look, glyph, focused):
    return button_picture(width, height, look, glyph, focused)


def board_picture(glyphs, bounds=None, looks=None, focused=None, order=None):
    """The client area as the program starts it: pictures glyphs[1] to glyphs[20] in the cascade, each above
    the ones before, on the form. bounds {n: (left, top, width, height)} and looks {n: Look} change single
    pictures; focused is the number of the picture that shows the focus rectangle; order lists the pictures
    from the bottom of the stack up."""
    layers = []
    for n in order or range(1, PICTURES + 1):
        left, top, width, height = (bounds or {}).get(n, (n * CASCADE_STEP, n * CASCADE_STEP) + PICTURE_SIZE)
        look = (looks or {}).get(n, NORMAL_LOOK)
        layers.append((left, top, _cached_button_picture(width, height, look, glyphs[n], n == focused)))
    return compose(CLIENT_SIZE[0], CLIENT_SIZE[1], FORM_COLOR, layers)


# --- the X server ----------------------------------------------------------------------------------------

class Geometry:
    """A window's client area in root coordinates, and whether it is on screen."""

    def __init__(self, x, y, width, height, viewable):
        self.x, self.y, self.width, self.height, self.viewable = x, y, width, height, viewable

    def __repr__(self):
        return "Geometry(%d, %d, %dx%d, %s)" % (self.x, self.y, self.width, self.height,
                                                "viewable" if self.viewable else "not viewable")


class Window:
    def __init__(self, x, wid, name=None):
        self.x = x
        self.id = wid
        self._name = name

    def __repr__(self):
        return "Window(0x%x, %r)" % (self.id, self._name)

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return hash(self.id)

    @property
    def name(self):
        return self.x.window_name(self.id)

    def geometry(self):
        return self.x.geometry(self.id)

    @property
    def visible(self):
        g = self.x.geometry(self.id, must_exist=False)
        return bool(g and g.viewable)

    @property
    def exists(self):
        return self.x.geometry(self.id, must_exist=False) is not None

    def capture(self):
        return self.x.capture_window(self.id)

    def to_root(self, cx, cy):
        g = self.geometry()
        return g.x + cx, g.y + cy

    def focus(self, timeout=DEFAULT_TIMEOUT):
        """Gives the window the keyboard; with no window manager running nobody else does."""
        self.x.xdotool("windowfocus", str(self.id))
        wait_for(lambda: self.x.focused_window() == self.id, timeout, "keyboard focus on %r" % self)

    def click(self, cx, cy, button=1, repeat=1):
        self.x.click(*self.to_root(cx, cy), button=button, repeat=repeat)

    def move_pointer(self, cx, cy):
        self.x.move_pointer(*self.to_root(cx, cy))

    def drag(self, fx, fy, tx, ty, button=1, steps=10):
        self.x.drag(*self.to_root(fx, fy), *self.to_root(tx, ty), button=button, steps=steps)

    def key(self, *keys):
        """Presses and releases keys (xdotool names: Return, Escape, ctrl+s ...) with this window focused."""
        self.focus()
        self.x.key(*keys)

    def key_down(self, key):
        """Presses a key and keeps it held, with this window focused."""
        self.focus()
        self.x.key_down(key)

    def key_up(self, key):
        self.focus()
        self.x.key_up(key)

    def request_close(self):
        self.x.send_delete_window(self.id)

    def minimize(self):
        """Asks the window manager to minimise the window, as a title bar's button does."""
        self.x.xdotool("windowminimize", str(self.id))

    def minimized(self):
        """Whether the window manager holds the window minimised (ICCCM's iconic state)."""
        out = run_tool(["xprop", "-id", str(self.id), "WM_STATE"], env=self.x.env(), timeout=self.x.timeout,
                       check=False).decode(errors="replace")
        return "Iconic" in out

    def wait_gone(self, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: not self.visible, timeout, "%r to go away" % self)


_XWININFO_TREE_LINE = re.compile(r'^\s*(0x[0-9a-fA-F]+) (?:"(.*)"|\(has no name\)): \(')


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class _XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


# A pointer shape: the name it was loaded under ("" when it has none), its hot spot, size and ARGB pixels.
Cursor = collections.namedtuple("Cursor", "name xhot yhot width height pixels")


class WindowManager:
    """openbox on an X server, for what only a window manager does (minimising); stop() ends it."""

    def __init__(self, x):
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=x.env(), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)

        def running():
            out = run_tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=x.env(), check=False)
            return b"window id" in out
        wait_for(running, x.timeout, "the window manager")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def start_window_manager(x):
    return WindowManager(x)


class XServer:
    """A private Xvfb on a free display number. Use as a context manager, or call start() and stop()."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, dpi=96, timeout=DEFAULT_TIMEOUT):
        self.width, self.height, self.dpi, self.timeout = width, height, dpi, timeout
        self.proc = None
        self.display = None
        self._log = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            # -displayfd: the server takes the first free display number and writes it once it listens.
            # -noreset: by default the server resets whenever its last client leaves, and refuses the
            # connections that arrive meanwhile; every xdotool call here is such a client.
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % (self.width, self.height), "-dpi", str(self.dpi), "-nolisten", "tcp", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, pass_fds=(write_end,),
                preexec_fn=_die_with_parent)
        finally:
            os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.display = ":%s" % number
        wait_for(self._accepts_clients, self.timeout, "the X server on %s to accept clients" % self.display)

    def _read_display_number(self, fd):
        deadline = time.monotonic() + self.timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None:
                raise HarnessError("Xvfb did not start: %s" % self.log())
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 32)
                if not chunk:
                    raise HarnessError("Xvfb did not start: %s" % self.log())
                text += chunk
        return int(text.strip())

    def _accepts_clients(self):
        return run_tool(["xwininfo", "-root"], env=self.env(), check=False, timeout=self.timeout) != b""

    def log(self):
        if not self._log:
            return ""
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def stop(self):
        if self.proc:
            _kill_group(self.proc)
            self.proc = None
        if self._log:
            self._log.close()
            self._log = None

    def env(self, extra=None):
        env = dict(os.environ)
        # The desktop's scale comes from the test, not from the session that runs it.
        for k in ("WAYLAND_DISPLAY", "XAUTHORITY", "GDK_SCALE"):
            env.pop(k, None)
        env["DISPLAY"] = self.display
        env["SDL_VIDEODRIVER"] = "x11"
        # The settings of whoever runs the tests stay out of them; a test that wants some gives its own.
        env["XDG_CONFIG_HOME"] = _no_settings()
        if extra:
            env.update(extra)
        return env

    # tools

    def xdotool(self, *args):
        return run_tool(["xdotool"] + list(args), env=self.env(), timeout=self.timeout).decode(errors="replace")

    # windows

    def windows(self):
        """Every window with its name, top-level or not, as (id, name); name is None when it has none."""
        # xwininfo, not `xdotool search --name`: xdotool matches names in the C locale and so never finds a
        # window whose name has letters beyond ASCII.
        out = run_tool(["xwininfo", "-root", "-tree"], env=self.env(), timeout=self.timeout)
        found = []
        for line in out.decode("utf-8", errors="replace").splitlines():
            m = _XWININFO_TREE_LINE.match(line)
            if m:
                found.append((int(m.group(1), 16), m.group(2)))
        return found

    def find_windows(self, name=None, pattern=None, visible=None):
        """Windows whose name equals name, or matches the regular expression pattern (re.search).
        visible=True keeps only those on screen, visible=False only those that are not."""
        result = []
        for wid, wname in self.windows():
            if wname is None:
                continue
            if name is not None and wname != name:
                continue
            if pattern is not None and not re.search(pattern, wname):
                continue
            w = Window(self, wid, wname)
            if visible is not None:
                g = self.geometry(wid, must_exist=False)
                if g is None or g.viewable != visible:
                    continue
            result.append(w)
        return result

    def wait_window(self, name=None, pattern=None, visible=True, timeout=DEFAULT_TIMEOUT):
        """The one window that matches; fails when none comes in time or several match."""
        def one():
            found = self.find_windows(name, pattern, visible)
            if len(found) > 1:
                raise AssertionError("several windows match %r: %r" % (name or pattern, found))
            return found[0] if found else None
        state = {True: "visible ", False: "hidden ", None: ""}[visible]
        try:
            return wait_for(one, timeout, "a %swindow named %r" % (state, name or pattern))
        except WaitTimeout as e:
            raise WaitTimeout("%s; windows now: %s" % (e, self.describe_windows())) from None

    def describe_windows(self):
        parts = []
        for wid, wname in self.windows():
            if wname is not None:
                g = self.geometry(wid, must_exist=False)
                parts.append("0x%x %r %s" % (wid, wname, g))
        return ", ".join(parts) or "none with a name"

    def window_name(self, wid):
        out = run_tool(["xwininfo", "-id", str(wid)], env=self.env(), timeout=self.timeout)
        m = re.search(r'^xwininfo: Window id: 0x[0-9a-fA-F]+ "(.*)"$',
                      out.decode("utf-8", errors="replace"), re.M)
        return m.group(1) if m else None

    def geometry(self, wid, must_exist=True):
        """Client area in root coordinates; None for a window that no longer exists (unless must_exist)."""
        out = run_tool(["xwininfo", "-id", str(wid)], env=self.env(), timeout=self.timeout, check=must_exist)
        text = out.decode(errors="replace")
        fields = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State"):
            m = re.search(r"^\s*%s:\s*(\S+)" % re.escape(key), text, re.M)
            if not m:
                if must_exist:
                    raise HarnessError("xwininfo gave no %s for 0x%x" % (key, wid))
                return None
            fields[key] = m.group(1)
        return Geometry(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                        int(fields["Width"]), int(fields["Height"]), fields["Map State"] == "IsViewable")

    def focused_window(self):
        out = run_tool(["xdotool", "getwindowfocus", "-f"], env=self.env(), timeout=self.timeout, check=False)
        try:
            return int(out.strip())
        except ValueError:
            return None

    def send_delete_window(self, wid):
        """Asks the window's program to close it, as a window manager's close button does (WM_DELETE_WINDOW)."""
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(_XEvent)]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = xlib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise HarnessError("cannot open display %s" % self.display)
        try:
            ev = _XEvent()
            ev.xclient.type = 33  # ClientMessage
            ev.xclient.window = wid
            ev.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            ev.xclient.format = 32
            ev.xclient.l[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            ev.xclient.l[1] = 0  # CurrentTime
            if not xlib.XSendEvent(dpy, wid, 0, 0, ctypes.byref(ev)):
                raise HarnessError("cannot send WM_DELETE_WINDOW to 0x%x" % wid)
            xlib.XFlush(dpy)
        finally:
            xlib.XCloseDisplay(dpy)

    def cursor(self):
        """The pointer shape on screen now, read with the XFixes extension."""
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        name = ctypes.util.find_library("Xfixes")
        if not name:
            raise HarnessError("reading the pointer shape needs libXfixes")
        xfixes = ctypes.CDLL(name)
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XFixesCursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        dpy = xlib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise HarnessError("cannot open display %s" % self.display)
        try:
            # Version 2 or later fills in the name.
            major, minor = ctypes.c_int(4), ctypes.c_int(0)
            if not xfixes.XFixesQueryVersion(dpy, ctypes.byref(major), ctypes.byref(minor)) or major.value < 2:
                raise HarnessError("the X server has no XFixes 2 to read the pointer shape with")
            found = xfixes.XFixesGetCursorImage(dpy)
            if not found:
                raise HarnessError("XFixesGetCursorImage failed")
            try:
                c = found.contents
                # Each pixel sits in an unsigned long, 64 bits wide here; only its low 32 bits hold ARGB.
                pixels = tuple(c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height))
                return Cursor((c.name or b"").decode(errors="replace"), c.xhot, c.yhot, c.width, c.height, pixels)
            finally:
                xlib.XFree(ctypes.cast(found, ctypes.c_void_p))
        finally:
            xlib.XCloseDisplay(dpy)

    # pixels

    def capture_window(self, wid):
        out = run_tool(["import", "-silent", "-window", str(wid), "-depth", "8", "ppm:-"], env=self.env(),
                       timeout=self.timeout)
        return Image.from_ppm(out)

    def capture_root(self, x=0, y=0, width=None, height=None):
        """The screen, or a part of it: what the user sees, windows on top of each other included."""
        img = self.capture_window("root")
        if width is None and height is None and x == 0 and y == 0:
            return img
        return img.crop(x, y, img.width - x if width is None else width, img.height - y if height is None else height)

    # input, in root coordinates

    def move_pointer(self, x, y):
        # The pointer stays on the screen; and xdotool's --sync waits some 15 s for a motion that never
        # comes when the pointer is there already.
        x, y = min(max(x, 0), self.width - 1), min(max(y, 0), self.height - 1)
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", str(x), str(y))

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"])

    def click(self, x, y, button=1, repeat=1):
        self.move_pointer(x, y)
        self.xdotool("click", "--repeat", str(repeat), "--delay", "50", str(button))

    def press(self, button=1):
        self.xdotool("mousedown", str(button))

    def release(self, button=1):
        self.xdotool("mouseup", str(button))

    def drag(self, fx, fy, tx, ty, button=1, steps=10):
        """Presses at (fx, fy), moves to (tx, ty) in steps and releases there."""
        self.move_pointer(fx, fy)
        self.press(button)
        try:
            for i in range(1, steps + 1):
                self.move_pointer(fx + (tx - fx) * i // steps, fy + (ty - fy) * i // steps)
        finally:
            self.release(button)

    def key(self, *keys):
        """Keys go to the focused window: see Window.key."""
        self.xdotool("key", "--delay", "30", *keys)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text)


# --- the program ------------------------------------------------------------------------------------------

class App:
    """The program under test, started in the X server in its own process group; output goes to a file."""

    def __init__(self, x, exe, args=(), cwd=None, env=None, stdin=False):
        """With stdin, the program reads what send() writes to it."""
        self.x = x
        self.exe = exe
        self._out = tempfile.TemporaryFile()
        self._final_output = ""
        self.proc = subprocess.Popen([exe] + list(args), cwd=cwd, env=x.env(env),
                                     stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
                                     stdout=self._out, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    @property
    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout("%s still runs after %.1f s" % (self.exe, timeout))

    def output(self):
        if self._out.closed:
            return self._final_output
        self._out.seek(0)
        return self._out.read().decode(errors="replace")

    def describe(self):
        code = self.proc.poll()
        state = "running" if code is None else "ended with exit code %d" % code
        return "%s (pid %d) %s; its output: %r" % (self.exe, self.proc.pid, state, self.output()[-2000:])

    def stop(self):
        if self._out.closed:
            return
        _kill_group(self.proc)
        if self.proc.stdin:
            self.proc.stdin.close()
        self._final_output = self.output()
        self._out.close()


_LOCALES = {}


def locales(*names):
    """A LOCPATH folder holding the named locales (bg_BG.UTF-8 ...), made once with localedef, so that a test
    can run the program in a language the machine has not generated."""
    missing = [n for n in names if n not in _LOCALES]
    if missing:
        folder = _LOCALES.setdefault("folder", tempfile.mkdtemp(prefix="pb-e2e-locales-"))
        for name in missing:
            lang, charset = name.split(".")
            done = subprocess.run(["localedef", "-i", lang, "-f", charset, os.path.join(folder, name)],
                                  capture_output=True, text=True)
            if not os.path.isdir(os.path.join(folder, name)):
                raise HarnessError("cannot make the locale %s: %s" % (name, done.stderr.strip()))
            _LOCALES[name] = True
    return _LOCALES["folder"]


class Sandbox:
    """A folder with a copy of the executable and of its pictures, which a test may change freely."""

    def __init__(self, exe, with_images=True):
        self.dir = tempfile.mkdtemp(prefix="pb-e2e-")
        self.exe = os.path.join(self.dir, os.path.basename(exe))
        shutil.copy2(exe, self.exe)
        self.images = os.path.join(self.dir, "images")
        source = os.path.join(os.path.dirname(os.path.abspath(exe)), "images")
        if with_images:
            if not os.path.isdir(source):
                raise HarnessError("no pictures beside the executable: %s" % source)
            shutil.copytree(source, self.images)
        # The screen reader's module, loaded from beside the program as in the build folder.
        module = os.path.join(os.path.dirname(os.path.abspath(exe)), "picture-board-atk.so")
        if os.path.isfile(module):
            shutil.copy2(module, self.dir)
        # The translations, found beside the program as in the build folder.
        catalogs = os.path.join(os.path.dirname(os.path.abspath(exe)), "locale")
        if os.path.isdir(catalogs):
            shutil.copytree(catalogs, os.path.join(self.dir, "locale"))
        # The Windows program run through its launcher: the executable and the faces it carries.
        beside = os.path.dirname(os.path.abspath(exe))
        if os.path.isfile(os.path.join(beside, "picture-board.exe")):
            shutil.copy2(os.path.join(beside, "picture-board.exe"), self.dir)
            if os.path.isdir(os.path.join(beside, "fonts")):
                shutil.copytree(os.path.join(beside, "fonts"), os.path.join(self.dir, "fonts"))

    def image(self, name):
        return os.path.join(self.images, name)

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class TestCase(unittest.TestCase):
    """Each test gets its own X server (self.x); programs and sandboxes it starts are cleaned up after it."""

    def setUp(self):
        missing = missing_tools()
        if missing:
            self.fail("the end-to-end tests need these programs: %s" % ", ".join(missing))
        if EXE is None:
            self.fail("no executable given: run as  python3 %s <picture-board executable>" % sys.argv[0])
        self._apps = []
        self.x = XServer()
        self.x.start()
        self.addCleanup(self.x.stop)

    def start_app(self, exe=None, args=(), cwd=None, env=None, stdin=False):
        app = App(self.x, exe or EXE, args, cwd, env, stdin)
        self.addCleanup(app.stop)
        self._apps.append(app)
        return app

    def wait_window(self, name=None, pattern=None, visible=True, timeout=DEFAULT_TIMEOUT):
        """XServer.wait_window, and on failure what the programs of this test were doing."""
        try:
            return self.x.wait_window(name, pattern, visible, timeout)
        except WaitTimeout as e:
            live = [a.describe() for a in self._apps if not a._out.closed]
            raise WaitTimeout("%s; programs: %s" % (e, "; ".join(live) or "none running")) from None

    def sandbox(self, with_images=True):
        box = Sandbox(EXE, with_images)
        self.addCleanup(box.remove)
        return box

    def save_screen(self, name):
        """Keeps a picture of the screen for a human to look at, in $PB_E2E_ARTIFACTS when that is set."""
        folder = os.environ.get("PB_E2E_ARTIFACTS") or tempfile.gettempdir()
        path = os.path.join(folder, "%s-%s.ppm" % (self.id().rsplit(".", 1)[-1], name))
        self.x.capture_root().save_ppm(path)
        return path

    def wait_picture(self, window, check, what, timeout=DEFAULT_TIMEOUT):
        """Captures window until check(capture) finds nothing wrong (an empty list of differences) and returns
        that capture; at the deadline fails with the last differences and keeps the last capture."""
        last = {}

        def right():
            img = window.capture()
            last["img"], last["wrong"] = img, check(img)
            return img if not last["wrong"] else None
        try:
            return wait_for(right, timeout, what, interval=0.1)
        except WaitTimeout as e:
            folder = os.environ.get("PB_E2E_ARTIFACTS") or tempfile.gettempdir()
            path = os.path.join(folder, "%s-wrong.ppm" % self.id().rsplit(".", 1)[-1])
            last["img"].save_ppm(path)
            raise WaitTimeout("%s; %s; the last capture is %s" % (e, "; ".join(last["wrong"]), path)) from None


# The program under test is the Windows one, run under Wine through its launcher.
WINDOWS = False


def windows_path(path):
    """A Linux path as the Windows program under Wine names it (Wine's drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _own_folder(testcase, variable, appdata, prefix):
    """A base folder of the program's in this test, emptied now and after it: the environment to start it
    with, and the folder its picture-board folder goes in. Linux: a new folder in the variable given.
    Wine sets %LOCALAPPDATA% and %APPDATA% itself, to the prefix's own folders."""
    if WINDOWS:
        folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser(), "AppData", appdata)
        ours = os.path.join(folder, "picture-board")
        shutil.rmtree(ours, ignore_errors=True)
        testcase.addCleanup(shutil.rmtree, ours, True)
        return {}, folder
    folder = tempfile.mkdtemp(prefix=prefix)
    testcase.addCleanup(shutil.rmtree, folder, True)
    return {variable: folder}, folder


def state_place(testcase):
    """Where the program keeps its state (--remember) in this test: XDG_STATE_HOME, or %LOCALAPPDATA%."""
    return _own_folder(testcase, "XDG_STATE_HOME", "Local", "pb-e2e-state-")


def settings_place(testcase):
    """Where the program reads its settings file in this test: XDG_CONFIG_HOME, or %APPDATA%."""
    return _own_folder(testcase, "XDG_CONFIG_HOME", "Roaming", "pb-e2e-settings-")


def main():
    """Entry point of a test module: takes the executable from the command line, then runs unittest."""
    global EXE, WINDOWS
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.stderr.write("usage: python3 %s <picture-board executable> [unittest arguments]\n" % sys.argv[0])
        sys.exit(2)
    EXE = os.path.abspath(sys.argv[1])
    WINDOWS = os.path.basename(EXE) == "picture-board-wine"
    if not os.access(EXE, os.X_OK):
        sys.stderr.write("not an executable: %s\n" % EXE)
        sys.exit(2)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


MAIN_CAPTION = "VOLP ET [www.volp-et.example] for DARA"
AWAY = (860, 20)  # over the form, off every picture wherever the tests put one


class BoardTestCase(TestCase):
    """A test of the board as the program shows it from its own picture folder."""

    def show_board(self, args=(), env=None):
        """The board at rest with the pointer off every picture; the program stays in self.app."""
        box = self.sandbox()
        self.app = self.start_app(box.exe, args=args, env=env)
        win = self.wait_window(MAIN_CAPTION)
        win.move_pointer(*AWAY)
        glyphs = {n: read_bmp(box.image("%d.bmp" % n)) for n in range(1, PICTURES + 1)}
        self.wait_board(win, glyphs, "the board at rest")
        return win, glyphs

    def wait_board(self, win, glyphs, what, **changes):
        """Waits until the window shows the board with the changes that board_picture takes."""
        expected = board_picture(glyphs, **changes)
        return self.wait_picture(win, lambda img: differences(img, expected, 0, 0), what)
