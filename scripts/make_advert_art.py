#!/usr/bin/python3
# Draws the house adverts (the banner strip and the full-screen cards) into Resources/Sprites/Adverts.
"""Quiltra's house-advert pictures, drawn with the same patches and stitching as the game.

    /usr/bin/python3 scripts/make_advert_art.py [--out DIR]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

DEFAULT_OUT = os.path.join(art.DEFAULT_OUT, "Adverts")

# A picture level in the tile colours: a house with a sun.
PATTERNS = [
    "666336",
    "664666",
    "644466",
    "444446",
    "422244",
    "555555",
]
# Light-out lamps: 1 on, 0 off (a plus being switched on).
LIGHTS = [
    "10001",
    "00100",
    "01110",
    "00100",
    "10001",
]


def backing(cv, size, colour, seam):
    c = size / 2
    hw = c - 10
    cv.draw(art.offset(art.rbox(c, c, hw, hw, 42), 0, 5), art.BLACK, 0.2, blur=8)
    cv.draw(art.rbox(c, c, hw, hw, 42), colour)
    cv.draw(art.stroke(art.rbox(c, c, hw - 20, hw - 20, 26), 1.2), seam, 0.9)


def patterns_card(size=480):
    cv = art.Canvas(size, size, ss=2)
    backing(cv, size, art.BOARD, art.hexc("9E8A70"))
    n = len(PATTERNS)
    cell = (size - 88) / n
    for r, row in enumerate(PATTERNS):
        for c, v in enumerate(row):
            art.draw_tile(cv, 44 + c * cell, 44 + r * cell, cell, int(v))
    return cv.image()


def lightout_card(size=480):
    cv = art.Canvas(size, size, ss=2)
    backing(cv, size, art.hexc("1C1E45"), art.hexc("5B5F9E"))
    n = len(LIGHTS)
    cell = (size - 88) / n
    on = art.lightout_image(True, int(cell))
    off = art.lightout_image(False, int(cell))
    img = cv.image()
    for r, row in enumerate(LIGHTS):
        for c, v in enumerate(row):
            tile = on if v == "1" else off
            y0, x0 = int(44 + r * cell), int(44 + c * cell)
            h, w = tile.shape[:2]
            region = img[y0:y0 + h, x0:x0 + w].astype(art.np.float32)
            t = tile.astype(art.np.float32)
            a = t[..., 3:] / 255.0
            region[..., :3] = t[..., :3] * a + region[..., :3] * (1 - a)
            region[..., 3:] = 255.0 * (a + region[..., 3:] / 255.0 * (1 - a))
            img[y0:y0 + h, x0:x0 + w] = art.np.clip(art.np.round(region), 0, 255).astype(art.np.uint8)
    return img


def banner(w=720, h=100):
    """The bottom strip: card linen with an accent seam along its top and a small quilt at its left."""
    cv = art.Canvas(w, h, ss=2)
    cv.draw(art.rbox(w / 2, h / 2, w / 2, h / 2), art.CARD)
    cv.draw(art.rbox(w / 2, 2, w / 2, 2), art.ACCENT)
    cv.dashes([(0, 10), (w, 10)], art.ACCENT, 1.4, 6, 11, closed=False)
    s = 26
    x0, y0 = 24, (h - 3 * s) / 2 + 4
    for r in range(3):
        for c in range(3):
            art.draw_tile(cv, x0 + c * s, y0 + r * s, s, [6, 3, 2, 5, 1, 4, 7, 2, 3][r * 3 + c])
    # A play arrow on a deep accent disc at the right (white on the bright accent reads too faintly).
    cx, cy = w - 56, h / 2 + 4
    cv.draw(art.circle(cx, cy + 2, 30), art.BLACK, 0.2, blur=3)
    cv.draw(art.circle(cx, cy, 30), art.ACCENT_DEEP)
    cv.draw(art.polygon([(cx - 9, cy - 14), (cx + 15, cy), (cx - 9, cy + 14)], 2), art.WHITE)
    return cv.image()


def main(argv):
    ap = argparse.ArgumentParser(description="Draw the house-advert pictures.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="the folder to write into")
    args = ap.parse_args(argv)
    pics = {"Patterns": patterns_card(), "LightOut": lightout_card(), "Banner": banner()}
    for name, img in pics.items():
        art.write_png(os.path.join(args.out, name + ".png"), img)
    print(f"make_advert_art: wrote {len(pics)} pictures to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
