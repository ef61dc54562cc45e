# Writes the shipped level files of both games from the ASCII art in scripts/levels/.
"""Build Resources/TextFiles/PatternFlip/<n>.txt and Resources/TextFiles/Invert/<n>.txt.

Picture levels are drawn in scripts/levels/pictures.txt and keep the order of that file.
Light-out layouts are drawn in scripts/levels/layouts.txt; every one is solved exactly over
GF(2) here and the levels are ordered by the fewest presses that solve them.

    python3 scripts/make_levels.py           write the files and print both tables
    python3 scripts/make_levels.py --check   write nothing; fail when a file on disk differs

The output depends on nothing but the two art files, so running it twice gives the same bytes.
"""

import argparse
import os
import random
import re
import sys
from fractions import Fraction

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART_DIR = os.path.join(ROOT, "scripts", "levels")
OUT_DIR = os.path.join(ROOT, "Resources", "TextFiles")

# Tile colours 1..7 of the board's colour table; 0 (blank) is never a target.
PICTURE_LEGEND = {".": 1, "Y": 2, "O": 3, "R": 4, "G": 5, "B": 6, "N": 7}
LAYOUT_LEGEND = {"#": 1, ".": 0}

PICTURE_SIZES = (3, 12)
LAYOUT_SIZES = (3, 9)
FILE_SIZES = (1, 64)  # what the readers accept at all

# A random start is (N - 2) / 2 taps a tile away from its target on average, N = 8 colours.
TAPS_PER_TILE = 3
SECONDS_PER_TAP = Fraction(45, 100)
READING_SECONDS = 4

# Enumerating 2^k nullspace combinations is exact; past this many free variables we search.
EXACT_FREE_LIMIT = 22
SEARCH_SEED = 20240601
SEARCH_RESTARTS = 200


class ArtError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Art files


def read_blocks(path):
    """Blocks of the form '= Name' followed by rows; a line starting with ';' is a comment."""
    blocks = []
    current = None
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if line.startswith(";"):
                continue
            if line.startswith("= "):
                current = {"name": line[2:].strip(), "rows": [], "line": number}
                blocks.append(current)
            elif line.strip():
                if current is None:
                    raise ArtError(f"{path}:{number}: art row before any '= Name' line")
                current["rows"].append((number, line.strip()))
    return blocks


def block_values(path, block, legend, sizes):
    name = block["name"]
    rows = block["rows"]
    if not rows:
        raise ArtError(f"{path}:{block['line']}: '{name}' has no rows")
    width = len(rows[0][1])
    values = []
    for number, text in rows:
        if len(text) != width:
            raise ArtError(f"{path}:{number}: '{name}' row is {len(text)} wide, expected {width}")
        bad = [ch for ch in text if ch not in legend]
        if bad:
            raise ArtError(f"{path}:{number}: '{name}' uses unknown character '{bad[0]}'")
        values.append([legend[ch] for ch in text])
    low, high = sizes
    if not (low <= len(values) <= high and low <= width <= high):
        raise ArtError(f"{path}:{block['line']}: '{name}' is {len(values)}x{width}, outside {low}..{high}")
    return values


def load(path, legend, sizes):
    blocks = read_blocks(path)
    names = set()
    levels = []
    for block in blocks:
        if block["name"] in names:
            raise ArtError(f"{path}:{block['line']}: duplicate name '{block['name']}'")
        names.add(block["name"])
        levels.append({"name": block["name"], "values": block_values(path, block, legend, sizes)})
    return levels


# ---------------------------------------------------------------------------------------------
# Level file text


def round_half_up(x):
    # Python's round() rounds halves to even; limits are always positive here.
    return int(Fraction(x) + Fraction(1, 2))


def picture_stars(tiles):
    taps = TAPS_PER_TILE * tiles
    three = round_half_up(taps * SECONDS_PER_TAP + READING_SECONDS)
    return three, round_half_up(Fraction(three) * Fraction(16, 10)), round_half_up(Fraction(three) * Fraction(5, 2))


def layout_stars(presses):
    return presses * 2, presses * 3, presses * 5


def star_text(value):
    """Shortest decimal form, as the readers parse it: 20, 12.5."""
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    return repr(float(value))


def level_text(values, stars):
    rows, cols = len(values), len(values[0])
    if not (FILE_SIZES[0] <= rows <= FILE_SIZES[1] and FILE_SIZES[0] <= cols <= FILE_SIZES[1]):
        raise ArtError(f"{rows}x{cols} cannot be written as a level file")
    out = [f"ROWS {rows}\r\n", f"COLS {cols}\r\n", "STARS " + "/".join(star_text(s) for s in stars) + "\r\n"]
    for row in values:
        if any(not 0 <= v <= 9 for v in row):
            raise ArtError("a level value is not one digit")
        out.append(",".join(str(v) for v in row) + " \n")
    return "".join(out).encode("ascii")


def parse_level_text(data):
    """An independent reading of the format, used to prove every written file reads back."""
    rows = cols = None
    stars = None
    table = None
    row_index = 0
    for line in [piece for piece in data.decode("ascii").split("\n") if piece]:
        if line.startswith("ROWS"):
            rows = int(line.replace("ROWS", "").strip())
        elif line.startswith("COLS"):
            cols = int(line.replace("COLS", "").strip())
            table = [[0] * cols for _ in range(rows)]
        elif line.startswith("STARS"):
            stars = tuple(float(p) for p in line.replace("STARS", "").strip().split("/") if p)[:3]
        else:
            if table is None:
                raise ValueError("value row before COLS")
            pieces = [p for p in line.split(",") if p]
            if len(pieces) > cols or row_index >= rows:
                raise ValueError("too many values")
            for j, piece in enumerate(pieces):
                if not piece[0].isdigit():
                    raise ValueError(f"bad value piece {piece!r}")
                table[row_index][j] = int(piece[0])
            row_index += 1
    return rows, cols, stars, table


# ---------------------------------------------------------------------------------------------
# Light-out solving over GF(2)


def press_masks(values):
    """Bit i of mask j is set when pressing tile j changes tile i; holes are not variables."""
    rows, cols = len(values), len(values[0])
    index = {}
    for r in range(rows):
        for c in range(cols):
            if values[r][c]:
                index[(r, c)] = len(index)
    masks = [0] * len(index)
    for (r, c), j in index.items():
        mask = 1 << j
        for dr, dc in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            other = index.get((r + dr, c + dc))
            if other is not None:
                mask |= 1 << other
        masks[j] = mask
    return index, masks


def solve_gf2(masks, target):
    """Solve sum(x_j * masks[j]) = target. Returns (particular, nullspace basis) or None."""
    n = len(masks)
    # Equation i: sum over j of A[i][j] x_j = target_i; the press matrix is symmetric, but
    # build the rows honestly so the routine does not depend on that.
    equations = []
    for i in range(n):
        row = 0
        for j in range(n):
            if masks[j] >> i & 1:
                row |= 1 << j
        equations.append([row, target >> i & 1])
    pivots = []  # pivots[k] is the column that equation k now solves
    rank = 0
    for col in range(n):
        pivot = next((k for k in range(rank, n) if equations[k][0] >> col & 1), None)
        if pivot is None:
            continue
        equations[rank], equations[pivot] = equations[pivot], equations[rank]
        for k in range(n):
            if k != rank and equations[k][0] >> col & 1:
                equations[k][0] ^= equations[rank][0]
                equations[k][1] ^= equations[rank][1]
        pivots.append(col)
        rank += 1
    if any(row == 0 and rhs for row, rhs in equations[rank:]):
        return None
    pivot_cols = set(pivots)
    free = [c for c in range(n) if c not in pivot_cols]
    particular = 0
    for k, col in enumerate(pivots):
        if equations[k][1]:
            particular |= 1 << col
    basis = []
    for f in free:
        vector = 1 << f
        for k, col in enumerate(pivots):
            if equations[k][0] >> f & 1:
                vector |= 1 << col
        basis.append(vector)
    return particular, basis


def fewest_presses_exact(particular, basis):
    best = particular
    current = particular
    # Gray code: each step flips one basis vector, so all 2^k solutions cost one XOR each.
    for step in range(1, 1 << len(basis)):
        current ^= basis[(step & -step).bit_length() - 1]
        if current.bit_count() < best.bit_count():
            best = current
    return best


def fewest_presses_search(particular, basis):
    """Descent over the solution space from many seeded starts; not proven minimal."""
    rng = random.Random(SEARCH_SEED)
    best = particular
    for restart in range(SEARCH_RESTARTS):
        current = particular
        if restart:
            for vector in basis:
                if rng.random() < 0.5:
                    current ^= vector
        improved = True
        while improved:
            improved = False
            for a in range(len(basis)):
                for b in range(a, len(basis)):
                    candidate = current ^ basis[a] ^ (basis[b] if b != a else 0)
                    if candidate.bit_count() < current.bit_count():
                        current = candidate
                        improved = True
        if current.bit_count() < best.bit_count():
            best = current
    return best


def press_result(masks, presses):
    state = 0
    for j, mask in enumerate(masks):
        if presses >> j & 1:
            state ^= mask
    return state


def solve_layout(values):
    _, masks = press_masks(values)
    all_on = (1 << len(masks)) - 1
    solved = solve_gf2(masks, all_on)
    if solved is None:
        return None
    particular, basis = solved
    exact = len(basis) <= EXACT_FREE_LIMIT
    best = fewest_presses_exact(particular, basis) if exact else fewest_presses_search(particular, basis)
    if press_result(masks, best) != all_on:
        raise AssertionError("solver returned a press set that does not light every tile")
    return {"tiles": len(masks), "free": len(basis), "presses": best.bit_count(), "exact": exact}


# ---------------------------------------------------------------------------------------------
# Building both folders


def build_pictures():
    levels = load(os.path.join(ART_DIR, "pictures.txt"), PICTURE_LEGEND, PICTURE_SIZES)
    for level in levels:
        values = level["values"]
        level["tiles"] = len(values) * len(values[0])
        level["stars"] = picture_stars(level["tiles"])
        level["colours"] = len({v for row in values for v in row})
    return levels


def build_layouts():
    path = os.path.join(ART_DIR, "layouts.txt")
    levels = load(path, LAYOUT_LEGEND, LAYOUT_SIZES)
    unsolvable = []
    for order, level in enumerate(levels):
        values = level["values"]
        if not any(v for row in values for v in row):
            raise ArtError(f"{path}: '{level['name']}' has no tiles")
        result = solve_layout(values)
        if result is None:
            unsolvable.append(level["name"])
            continue
        level.update(result)
        level["order"] = order
        level["holes"] = sum(1 for row in values for v in row if v == 0)
        level["stars"] = layout_stars(result["presses"])
    if unsolvable:
        raise ArtError(f"{path}: cannot be solved from all off to all on: " + ", ".join(unsolvable))
    levels.sort(key=lambda lv: (lv["presses"], len(lv["values"]) * len(lv["values"][0]), lv["tiles"], lv["order"]))
    return levels


def planned_files(folder, levels):
    files = {}
    for n, level in enumerate(levels, 1):
        data = level_text(level["values"], level["stars"])
        rows, cols, stars, table = parse_level_text(data)
        if (rows, cols, table) != (len(level["values"]), len(level["values"][0]), level["values"]):
            raise AssertionError(f"{folder}/{n}.txt does not read back as written")
        if stars != tuple(float(s) for s in level["stars"]):
            raise AssertionError(f"{folder}/{n}.txt star limits do not read back")
        files[os.path.join(OUT_DIR, folder, f"{n}.txt")] = data
    return files


def stale_files(folder, count):
    """Numbered files past the new count would show up as extra levels."""
    directory = os.path.join(OUT_DIR, folder)
    if not os.path.isdir(directory):
        return []
    stale = []
    for name in os.listdir(directory):
        match = re.fullmatch(r"([1-9][0-9]*)\.txt", name)
        if match and int(match.group(1)) > count:
            stale.append(os.path.join(directory, name))
    return sorted(stale)


def foreign_files(folder, planned, stale):
    """Anything else in a level folder is counted as a level by the game's level list."""
    directory = os.path.join(OUT_DIR, folder)
    if not os.path.isdir(directory):
        return []
    known = set(planned) | set(stale)
    return sorted(p for p in (os.path.join(directory, n) for n in os.listdir(directory)) if p not in known)


def print_pictures(levels):
    print("Picture levels (PatternFlip)")
    print(f"{'n':>3}  {'size':>5}  {'tiles':>5}  {'colours':>7}  {'stars':>11}  name")
    for n, lv in enumerate(levels, 1):
        size = f"{len(lv['values'])}x{len(lv['values'][0])}"
        stars = "/".join(star_text(s) for s in lv["stars"])
        print(f"{n:>3}  {size:>5}  {lv['tiles']:>5}  {lv['colours']:>7}  {stars:>11}  {lv['name']}")


def print_layouts(levels):
    print("Light-out levels (Invert)")
    print(f"{'n':>3}  {'size':>5}  {'holes':>5}  {'free':>4}  {'presses':>7}  {'method':>6}  name")
    for n, lv in enumerate(levels, 1):
        size = f"{len(lv['values'])}x{len(lv['values'][0])}"
        method = "exact" if lv["exact"] else "search"
        print(f"{n:>3}  {size:>5}  {lv['holes']:>5}  {lv['free']:>4}  {lv['presses']:>7}  {method:>6}  {lv['name']}")
    searched = [lv["name"] for lv in levels if not lv["exact"]]
    if searched:
        print(f"note: more than {EXACT_FREE_LIMIT} free variables in {', '.join(searched)}: "
              "press counts come from a seeded descent search and may not be the minimum")


def main(argv):
    parser = argparse.ArgumentParser(description="Write the shipped level files of both games.")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when a file on disk differs")
    args = parser.parse_args(argv)
    try:
        pictures = build_pictures()
        layouts = build_layouts()
        files = {}
        files.update(planned_files("PatternFlip", pictures))
        files.update(planned_files("Invert", layouts))
    except (ArtError, OSError) as error:
        print(f"make_levels: {error}", file=sys.stderr)
        return 2
    stale = stale_files("PatternFlip", len(pictures)) + stale_files("Invert", len(layouts))
    foreign = foreign_files("PatternFlip", files, stale) + foreign_files("Invert", files, stale)

    print_pictures(pictures)
    print()
    print_layouts(layouts)
    print()

    for path in foreign:
        print(f"warning: {os.path.relpath(path, ROOT)} is not a level this script writes, "
              "but the game would count it as one; remove it by hand")

    if args.check:
        differing = []
        for path, data in files.items():
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differing.append(path)
            except FileNotFoundError:
                differing.append(path)
        for path in differing:
            print(f"out of date: {os.path.relpath(path, ROOT)}")
        for path in stale:
            print(f"stale: {os.path.relpath(path, ROOT)}")
        problems = len(differing) + len(stale) + len(foreign)
        print(f"checked {len(files)} level files: " + ("all up to date" if not problems else f"{problems} out of step"))
        return 1 if problems else 0

    for path, data in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        temporary = path + ".tmp"
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    for path in stale:
        os.remove(path)
    print(f"wrote {len(pictures)} picture levels and {len(layouts)} light-out levels under "
          f"{os.path.relpath(OUT_DIR, ROOT)}" + (f"; removed {len(stale)} stale files" if stale else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
