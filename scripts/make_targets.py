#!/usr/bin/python3
# Draws the 512 x 512 target picture of every picture level from its level file.
"""Target pictures for the picture levels.

Each level file TextFiles/PatternFlip/<n>.txt becomes Sprites/PatternFlip/<n>.png: the
level's tiles, drawn exactly like the tile faces Sprites/Tiles/<value>, in a grid of square
cells centred on linen. A level file that cannot be read, or that names a colour no tile can
show, is reported and its picture is left as it was.

The how-to-play page shows one target small: Sprites/HowToPlay/Pattern.png is the same level
drawn at 256 x 256 (its tiles drawn at their own size, not scaled down), so the page decodes a
quarter of the pixels of the level's picture.

    /usr/bin/python3 scripts/make_targets.py [--levels DIR] [--out DIR] [--prune] [N ...]
"""

import argparse
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

ROOT = art.ROOT
DEFAULT_LEVELS = os.path.join(ROOT, "Resources", "TextFiles", "PatternFlip")
DEFAULT_OUT = os.path.join(ROOT, "Resources", "Sprites", "PatternFlip")
SIZE = 512
HELP_LEVEL = 5
HELP_SIZE = 256
DEFAULT_HELP = os.path.join(ROOT, "Resources", "Sprites", "HowToPlay", "Pattern.png")
INT_RE = re.compile(r"^[+-]?[0-9]+$")
NUMBER_RE = re.compile(r"^[1-9][0-9]*$")


class LevelError(Exception):
    pass


def parse_int(text, what):
    t = text.strip()
    if not INT_RE.match(t):
        raise LevelError(f"{what} value {t!r} is not an integer")
    return int(t)


def parse_level(text):
    """Rows, columns and the value table (file order, top row first) of a level file."""
    rows = 0
    cols = None
    table = None
    next_row = 0
    for line in (p for p in text.split("\n") if p):
        if line.startswith("ROWS"):
            rows = parse_int(line.replace("ROWS", ""), "ROWS")
        elif line.startswith("COLS"):
            cols = parse_int(line.replace("COLS", ""), "COLS")
            if rows < 0 or cols < 0:
                raise LevelError(f"negative size {rows} x {cols}")
            table = [[0] * cols for _ in range(rows)]
            next_row = 0
        elif line.startswith("STARS"):
            parts = [p for p in line.replace("STARS", "").strip().split("/") if p]
            if len(parts) < 3:
                raise LevelError(f"STARS line {line.strip()!r} has fewer than three limits")
            for p in parts[:3]:
                try:
                    float(p)
                except ValueError:
                    raise LevelError(f"STARS limit {p!r} is not a number") from None
        else:
            if table is None:
                raise LevelError("a value row comes before the COLS line")
            pieces = [p for p in line.split(",") if p]
            values = []
            for p in pieces:
                if not p[0].isdigit() or not p[0].isascii():
                    raise LevelError(f"value row {next_row + 1} holds {p!r}, which does not start with a digit")
                values.append(int(p[0]))
            if len(values) > cols:
                raise LevelError(f"value row {next_row + 1} has {len(values)} values for {cols} columns")
            if next_row >= len(table):
                raise LevelError(f"more value rows than the {len(table)} that ROWS gave before COLS")
            table[next_row][:len(values)] = values
            next_row += 1
    if table is None:
        raise LevelError("no COLS line")
    if len(table) != rows:
        raise LevelError("the ROWS line comes after the COLS line")
    if rows < 1 or cols < 1:
        raise LevelError(f"empty board {rows} x {cols}")
    top = len(art.PALETTE) - 1
    for r, row in enumerate(table):
        for c, v in enumerate(row):
            if not 1 <= v <= top:
                raise LevelError(f"row {r + 1}, column {c + 1} holds {v}, which is not a tile colour (1 to {top})")
    return rows, cols, table


def cell_layout(rows, cols, size=SIZE):
    """Cell side and the top-left corner of the grid: square cells of whole pixels, the grid
    centred. Whole pixels keep every tile of one colour identical, which keeps the PNG small."""
    s = size // max(rows, cols)
    return s, (size - cols * s) // 2, (size - rows * s) // 2


def target_image(rows, cols, table, size=SIZE):
    s, x0, y0 = cell_layout(rows, cols, size)
    out = art.linen_field(size, size, 1).astype(np.float32)
    faces = {}
    for r in range(rows):
        for c in range(cols):
            v = table[r][c]
            if v not in faces:
                faces[v] = art.tile_image(v, s).astype(np.float32) / 255.0
            face = faces[v]
            a = face[..., 3:]
            cell = out[y0 + r * s:y0 + (r + 1) * s, x0 + c * s:x0 + (c + 1) * s]
            cell[:] = face[..., :3] * a + cell * (1 - a)
    rgba = np.concatenate([out, np.ones((size, size, 1), np.float32)], axis=2)
    return np.clip(np.round(rgba * 255.0), 0, 255).astype(np.uint8)


def level_files(folder):
    """Level number to path for every well-named level file; odd names are reported."""
    found = {}
    if not os.path.isdir(folder):
        print(f"make_targets: no level folder {folder}", file=sys.stderr)
        return found
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext != ".txt":
            continue
        if not NUMBER_RE.match(stem):
            print(f"make_targets: {name}: not a level number, skipped", file=sys.stderr)
            continue
        found[int(stem)] = os.path.join(folder, name)
    return found


def main(argv):
    ap = argparse.ArgumentParser(description="Draw the target picture of every picture level.")
    ap.add_argument("--levels", default=DEFAULT_LEVELS, help="folder of the level files <n>.txt")
    ap.add_argument("--out", default=DEFAULT_OUT, help="folder for the pictures <n>.png")
    ap.add_argument("--prune", action="store_true", help="delete pictures whose level file is gone")
    ap.add_argument("--help-picture", default=DEFAULT_HELP,
                    help=f"where the how-to-play page's small copy of level {HELP_LEVEL} goes")
    ap.add_argument("numbers", nargs="*", type=int, help="only these levels")
    args = ap.parse_args(argv)

    levels = level_files(args.levels)
    wanted = args.numbers or sorted(levels)
    failures = 0
    written = 0
    for n in wanted:
        path = levels.get(n)
        if path is None:
            print(f"make_targets: level {n}: no file {n}.txt in {args.levels}", file=sys.stderr)
            failures += 1
            continue
        try:
            with open(path, "rb") as f:
                text = f.read().decode("ascii")
            rows, cols, table = parse_level(text)
        except (LevelError, UnicodeDecodeError, OSError) as e:
            print(f"make_targets: level {n} ({path}): {e}; picture left as it was", file=sys.stderr)
            failures += 1
            continue
        art.write_png(os.path.join(args.out, f"{n}.png"), target_image(rows, cols, table))
        written += 1
        if n == HELP_LEVEL and args.help_picture:
            art.write_png(args.help_picture, target_image(rows, cols, table, HELP_SIZE))

    if os.path.isdir(args.out):
        for name in sorted(os.listdir(args.out)):
            stem, ext = os.path.splitext(name)
            if ext == ".png" and (not NUMBER_RE.match(stem) or int(stem) not in levels):
                if args.prune:
                    os.remove(os.path.join(args.out, name))
                    print(f"make_targets: removed {name}, which has no level file")
                else:
                    print(f"make_targets: {name} has no level file (--prune removes it)", file=sys.stderr)
    print(f"make_targets: wrote {written} pictures to {args.out}" + (f", {failures} failed" if failures else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
