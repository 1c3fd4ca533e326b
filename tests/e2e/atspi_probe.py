"""Reads the picture board as a screen reader does, through AT-SPI (python3-pyatspi), and prints what it
found as JSON on standard output. Run by test_accessibility.py in the test's own session bus.

  atspi_probe.py TITLE [--act NAME] [--keys KEY...]

Finds the application whose frame is named TITLE (within 10 s), lists the frame's push buttons with
their names, states and extents, then presses each KEY in turn with xdotool and records the focus
events that follow, then runs the action of the button named NAME."""

import json
import sys
import time

import pyatspi
from gi.repository import GLib

import subprocess


def find_frame(title, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for child in app:
                if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == title:
                    return app, child
        time.sleep(0.2)
    return None, None


def states(obj):
    s = obj.getState()
    names = {pyatspi.STATE_FOCUSABLE: "focusable", pyatspi.STATE_FOCUSED: "focused",
             pyatspi.STATE_PRESSED: "pressed", pyatspi.STATE_SHOWING: "showing", pyatspi.STATE_ENABLED: "enabled"}
    return sorted(n for st, n in names.items() if s.contains(st))


def main():
    args = sys.argv[1:]
    title = args[0]
    act = args[args.index("--act") + 1] if "--act" in args else None
    keys = args[args.index("--keys") + 1:] if "--keys" in args else []
    app, frame = find_frame(title, 10)
    out = {"found": frame is not None}
    if frame is None:
        print(json.dumps(out))
        return
    out["application"] = app.name
    buttons = []
    for child in frame:
        ext = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        buttons.append({"role": child.getRoleName(), "name": child.name, "states": states(child),
                        "extents": [ext.x, ext.y, ext.width, ext.height],
                        "actions": child.queryAction().nActions})
    out["buttons"] = buttons

    focus = []

    def heard(event):
        if event.detail1 == 1 and event.source is not None:
            focus.append(event.source.name)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    context = GLib.MainContext.default()
    for key in keys:
        before = len(focus)
        subprocess.run(["xdotool", "key", key], check=True)
        deadline = time.monotonic() + 5
        while len(focus) == before and time.monotonic() < deadline:
            context.iteration(False)
            time.sleep(0.01)
    out["focus_events"] = focus
    if act:
        for child in frame:
            if child.name == act:
                out["acted"] = child.queryAction().doAction(0)
    print(json.dumps(out))


if __name__ == "__main__":
    main()
