#!/usr/bin/env python3
"""Fails when a C++ source includes a header from a layer above its own, or SDL's headers where they
do not belong.

Usage: python3 tools/check_layers.py [ROOT]
ROOT is the repository (default: the folder above this script's folder). Prints one line per
broken rule and exits 1, or prints a summary and exits 0.
"""

import os
import re
import sys

# Each folder with sources, and the folders it may include besides itself. A name stands for that
# folder and everything it may include in turn; "=name" for that folder alone.
LAYERS = {
    "platform/system": [],
    "platform/graphics": ["platform/system"],
    "platform/backend": ["platform/graphics"],
    "platform/backend/sdl": ["platform/backend"],
    "platform/backend/headless": ["platform/backend"],
    "platform/audio": ["platform/backend"],
    # Geometry only: rectangles, points and the device scale from graphics.
    "platform/ui/layout": ["platform/graphics"],
    "platform/ui/core": ["platform/ui/layout", "platform/backend"],
    # Form descriptions know the core's classes; the layers above register their own.
    "platform/ui/streaming": ["platform/ui/core"],
    "platform/ui/popups": ["platform/ui/core"],
    "platform/ui/menus": ["platform/ui/popups", "platform/ui/streaming"],
    "platform/ui/dragdrop": ["platform/ui/core"],
    "platform/ui/dialogs": ["platform/ui/core"],
    "platform/ui/accessibility": ["platform/ui/core"],
    "platform/ui/accessibility/atk": ["platform/ui/core"],
    "controls": ["platform/ui/streaming"],
    "app/pictures": [],
    # The program's entry point chooses the real window system's backend.
    "app": ["controls", "app/pictures", "platform/ui/menus", "platform/ui/dragdrop", "platform/ui/dialogs",
            "platform/ui/accessibility", "platform/audio", "=platform/backend/sdl"],
}

SOURCE_ROOTS = ("platform", "controls", "app")
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# SDL's headers: only the SDL backend's layer includes them. The benchmarks and the end-to-end test
# programs stand outside the layers and go through the backend too; one of their files may include SDL
# only where it needs SDL itself, and then it is named here with the reason. A name whose file includes
# no SDL header is an error as well, so that the list never allows more than is used.
SDL_LAYER = "platform/backend/sdl"
PROGRAM_ROOTS = ("bench", "tests/e2e/programs")
SDL_ALLOWED = {
    "bench/audio/AudioLatency.cpp": "names the SDL audio driver its measurement went through",
    "tests/e2e/programs/test_touch.cpp": "plays the touch screen: pushes the finger events SDL would queue",
    "tests/e2e/programs/test_switches.cpp": "plays a switch interface: plugs in SDL's virtual joystick",
}
SDL_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](?:SDL2/)?SDL[^/>"]*[>"]')


def allowed_layers(table):
    """For each layer, every layer it may include, with the table's names followed through."""
    for layer, names in table.items():
        for name in names:
            if name.lstrip("=") not in table:
                raise ValueError("layer %s names %s, which is not in the table" % (layer, name))

    done = {}

    def visit(layer, path):
        if layer in done:
            return done[layer]
        if layer in path:
            raise ValueError("the layers include each other: " + " -> ".join(path + [layer]))
        result = set()
        for name in table[layer]:
            if name.startswith("="):
                result.add(name[1:])
            else:
                result.add(name)
                result |= visit(name, path + [layer])
        done[layer] = result
        return result

    for layer in table:
        visit(layer, [])
    return done


# A folder's side of its seam for each operating system; the build compiles the one it is for into the
# folder's own library.
OS_FOLDERS = ("posix", "windows")


def layer_of(rel_path):
    # A file belongs to its own folder only: the build makes one library of each folder without
    # its subfolders (but for the operating system's), so a subfolder of a known folder is a new layer
    # that the table must name.
    folder = rel_path.rpartition("/")[0]
    parent, _, last = folder.rpartition("/")
    if last in OS_FOLDERS and parent in LAYERS:
        return parent
    return folder if folder in LAYERS else None


def source_files(root, tops=SOURCE_ROOTS):
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build") and d not in ("tests", "test"))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def sdl_includes(root, path):
    """The numbers of the lines of the file that include an SDL header."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return [number for number, line in enumerate(f, 1) if SDL_INCLUDE.match(line)]


def check_programs(root):
    """Returns (problems, files checked) for the benchmarks and test programs: SDL only where allowed."""
    problems = []
    files = 0
    for path in source_files(root, PROGRAM_ROOTS):
        files += 1
        if path in SDL_ALLOWED:
            continue
        for number in sdl_includes(root, path):
            problems.append("%s:%d: includes an SDL header; a program goes through the backend, or is named "
                            "with its reason in SDL_ALLOWED in %s" % (path, number, os.path.basename(__file__)))
    for path in sorted(SDL_ALLOWED):
        if not os.path.isfile(os.path.join(root, path)):
            problems.append("%s: allowed SDL in SDL_ALLOWED, but there is no such file" % path)
        elif not sdl_includes(root, path):
            problems.append("%s: allowed SDL in SDL_ALLOWED, but includes no SDL header" % path)
    return problems, files


def resolve(root, including, header):
    """The project file that a quoted include names, as the compiler finds it, or None."""
    for base in (os.path.dirname(os.path.join(root, including)), root):
        candidate = os.path.normpath(os.path.join(base, header))
        rel = os.path.relpath(candidate, root)
        inside = rel != os.pardir and not rel.startswith(os.pardir + os.sep)
        if inside and os.path.isfile(candidate):
            return rel.replace(os.sep, "/")
    return None


def check(root):
    """Returns (problems, files checked, includes checked)."""
    allowed = allowed_layers(LAYERS)
    problems = []
    files = includes = 0
    for path in source_files(root):
        files += 1
        layer = layer_of(path)
        if layer is None:
            problems.append('%s: its folder "%s" is in no layer; add it to the table in %s' % (
                path, path.rpartition("/")[0], os.path.basename(__file__)))
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if SDL_INCLUDE.match(line):
                    if layer != SDL_LAYER:
                        problems.append("%s:%d: %s includes an SDL header; only %s may" % (
                            path, number, layer, SDL_LAYER))
                    continue
                match = INCLUDE.match(line)
                if not match:
                    continue
                includes += 1
                header = match.group(1)
                where = "%s:%d: %s" % (path, number, layer)
                target = resolve(root, path, header)
                if target is None:
                    problems.append('%s includes "%s", which is no file of the project' % (where, header))
                    continue
                target_layer = layer_of(target)
                if target_layer == layer:
                    continue
                if target_layer is None:
                    problems.append('%s includes "%s", whose folder "%s" is in no layer' % (
                        where, header, target.rpartition("/")[0]))
                elif target_layer not in allowed[layer]:
                    relation = "lies above it" if layer in allowed[target_layer] else "is not below it"
                    problems.append('%s includes "%s" (%s), which %s' % (where, header, target_layer, relation))
    return problems, files, includes


def main(argv):
    if len(argv) > 2:
        print("usage: check_layers.py [ROOT]", file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(root):
        print("check_layers: %s is no folder" % root, file=sys.stderr)
        return 2
    problems, files, includes = check(root)
    if files == 0:
        # A wrong root would otherwise pass without looking at anything.
        print("check_layers: no C++ sources under %s in %s" % (", ".join(SOURCE_ROOTS), root), file=sys.stderr)
        return 2
    program_problems, programs = check_programs(root)
    problems += program_problems
    for problem in problems:
        print(problem)
    if problems:
        print("check_layers: %d problem%s in %d files" % (len(problems), "" if len(problems) == 1 else "s",
                                                          files + programs), file=sys.stderr)
        return 1
    print("check_layers: %d files, %d project includes, every one within its layers; %d files of benchmarks and "
          "test programs, SDL only where allowed" % (files, includes, programs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
