#!/usr/bin/python3
# Draws the daily gift's pictures into Resources/Sprites/Gifts: four wrapped boxes, the light that
# bursts from an opened box, and the coin stack of a coin prize.
"""Quiltra's gift pictures, in the patchwork look of make_art.py (whose shapes and canvas it uses).

    /usr/bin/python3 scripts/make_gifts.py [--out DIR]
"""

import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (ACCENT, ACCENT_DARK, ACCENT_LIGHT, BLACK, CARD, DEFAULT_OUT, Icon, WHITE,  # noqa: E402
                      circle, circle_path, darker, ellipse, hexc, ic_circle, ic_poly, ic_rbox, intersect,
                      mix, offset, rounded_rect_path, star_points, stroke, union, write_png)

# Paper, ribbon and print of each box: Okabe-Ito colours on cream, as the tiles use.
BOXES = [
    ("E69F00", "56B4E9", "dots"),
    ("009E73", "F0E442", "stripes"),
    ("CC79A7", "F6F0E4", "stars"),
    ("0072B2", "E69F00", "checks"),
]


def box_print(ic, kind, shape, col):
    """The fabric print of the wrapping paper, kept inside `shape`."""
    marks = []
    if kind == "dots":
        marks = [ic_circle(ic, x + (8 if (y // 16) % 2 else 0), y, 3.2) for y in range(40, 124, 16)
                 for x in range(8, 128, 16)]
    elif kind == "stripes":
        marks = [ic_poly(ic, [(x, 128), (x + 7, 128), (x + 47, 30), (x + 40, 30)]) for x in range(-40, 128, 18)]
    elif kind == "stars":
        marks = [ic_poly(ic, star_points(x + (10 if (y // 20) % 2 else 0), y, 6, 2.6), 0.4)
                 for y in range(44, 124, 20) for x in range(10, 128, 20)]
    else:
        marks = [ic_rbox(ic, x, y, 5, 5) for y in range(40, 124, 14) for x in range(6 + (y // 14) % 2 * 7, 128, 14)]
    ic.draw(intersect(union(*marks), shape), col, 0.35)


def gift_box(paper, ribbon, kind, size=256):
    ic = Icon(size, 128.0)
    paper, ribbon = hexc(paper), hexc(ribbon)
    body = ic_rbox(ic, 64, 86, 42, 32, 6)
    lid = ic_rbox(ic, 64, 50, 48, 11, 5)
    whole = union(body, lid)
    ic.draw(offset(whole, 0, 4 * ic.u), BLACK, 0.22, blur=4)
    ic.draw(body, darker(paper, 0.92))
    ic.draw(lid, paper)
    box_print(ic, kind, body, mix(paper, WHITE, 0.6))
    box_print(ic, kind, lid, mix(paper, WHITE, 0.6))
    # the shade under the lid's lip
    ic.draw(intersect(ic_rbox(ic, 64, 64, 42, 3), body), BLACK, 0.16)
    band = ic_rbox(ic, 64, 84, 7.5, 36)
    ic.draw(intersect(band, whole), ribbon)
    # stitching round the paper and along the ribbon, as on a patch
    for cx, cy, hw, hh, r in ((64, 86, 37.5, 27.5, 4), (64, 50, 43.5, 7, 3)):
        pts = [ic.p(x, y) for x, y in rounded_rect_path(cx, cy, hw, hh, r)]
        ic.cv.dashes(pts, mix(paper, WHITE, 0.7), 1.1 * ic.u, 3 * ic.u, 6 * ic.u)
    for x in (59.5, 68.5):
        ic.cv.dashes([ic.p(x, 58), ic.p(x, 116)], darker(ribbon, 0.7), 0.9 * ic.u, 2.5 * ic.u, 5 * ic.u, closed=False)
    # the bow: two loops and a knot
    loops = union(ellipse(50 * ic.u, 31 * ic.u, 15 * ic.u, 9 * ic.u, 28),
                  ellipse(78 * ic.u, 31 * ic.u, 15 * ic.u, 9 * ic.u, -28))
    holes = union(ellipse(51 * ic.u, 31 * ic.u, 7 * ic.u, 3.4 * ic.u, 28),
                  ellipse(77 * ic.u, 31 * ic.u, 7 * ic.u, 3.4 * ic.u, -28))
    tails = union(ic_poly(ic, [(62, 37), (52, 52), (57, 53), (64, 41)], 1),
                  ic_poly(ic, [(66, 37), (76, 52), (71, 53), (64, 41)], 1))
    ic.draw(offset(union(loops, tails), 0, 1.5 * ic.u), darker(ribbon, 0.6))
    ic.draw(union(loops, tails), ribbon)
    ic.draw(holes, darker(ribbon, 0.72))
    ic.draw(ic_circle(ic, 64, 36, 6.5), darker(ribbon, 0.86))
    ic.draw(ic_circle(ic, 62.5, 34.5, 2.2), mix(ribbon, WHITE, 0.5))
    return ic.cv.image()


def burst(size=256):
    """Soft rays of warm light with a bright heart; drawn over and behind an opening box."""
    ic = Icon(size, 128.0)
    c = 64
    rays = []
    for k in range(12):
        a = math.radians(k * 30)
        w = math.radians(6 if k % 2 else 9)
        r = 62 if k % 2 else 58
        rays.append(ic_poly(ic, [(c + 10 * math.cos(a - 0.6), c + 10 * math.sin(a - 0.6)),
                                 (c + r * math.cos(a - w), c + r * math.sin(a - w)),
                                 (c + r * math.cos(a + w), c + r * math.sin(a + w)),
                                 (c + 10 * math.cos(a + 0.6), c + 10 * math.sin(a + 0.6))], 2))
    fade = lambda X, Y: np.clip(1.0 - np.hypot(X - c * ic.u, Y - c * ic.u) / (62 * ic.u), 0, 1) ** 1.4
    ic.cv.draw(union(*rays), ACCENT_LIGHT, fade, blur=1.5 * ic.u)
    ic.draw(ic_circle(ic, c, c, 26), hexc("FFE9C4"), 0.55, blur=10)
    for x, y, s in ((30, 34, 7), (98, 40, 5), (92, 96, 7), (34, 90, 5)):
        ic.draw(ic_poly(ic, star_points(x, y, s, s * 0.3, n=4), 0.3), WHITE, 0.9)
    return ic.cv.image()


def coin_stack(size=192):
    """Coins of the balance's colour, stacked, with one standing in front."""
    ic = Icon(size, 96.0)
    def coin_edge(cx, cy):
        return union(ellipse(cx * ic.u, cy * ic.u, 22 * ic.u, 8 * ic.u),
                     ellipse(cx * ic.u, (cy + 5) * ic.u, 22 * ic.u, 8 * ic.u),
                     ic_rbox(ic, cx, cy + 2.5, 22, 2.5))
    ic.draw(ellipse(36 * ic.u, 80 * ic.u, 28 * ic.u, 7 * ic.u), BLACK, 0.18, blur=3)
    for k in range(5):
        y = 72 - k * 7
        ic.draw(coin_edge(36, y), ACCENT_DARK)
        ic.draw(ellipse(36 * ic.u, y * ic.u, 22 * ic.u, 8 * ic.u), ACCENT)
        ic.draw(stroke(ellipse(36 * ic.u, y * ic.u, 16 * ic.u, 5.5 * ic.u), 0.9 * ic.u), ACCENT_LIGHT, 0.8)
    # the standing coin, as the balance's icon draws it
    cx, cy, r = 64, 56, 26
    ic.draw(ic_circle(ic, cx, cy + 2, r), BLACK, 0.2, blur=2)
    ic.draw(ic_circle(ic, cx, cy + 1, r), ACCENT_DARK)
    ic.draw(ic_circle(ic, cx, cy, r), ACCENT)
    ic.draw(ic_circle(ic, cx, cy, r * 0.79), hexc("E5973F"))
    ic.cv.dashes([ic.p(x, y) for x, y in circle_path(cx, cy, r * 0.895, 64)], ACCENT_LIGHT, 1.5 * ic.u,
                 3.4 * ic.u, 5.8 * ic.u)
    k = r / 38
    ic.draw(ic_poly(ic, [(cx, cy - 19 * k), (cx + 17 * k, cy), (cx, cy + 19 * k), (cx - 17 * k, cy)], 1.4),
            ACCENT_LIGHT)
    ic.draw(ic_poly(ic, [(cx, cy - 11 * k), (cx + 9 * k, cy), (cx, cy + 11 * k), (cx - 9 * k, cy)], 0.7),
            hexc("E5973F"))
    return ic.cv.image()


def build_all():
    pics = {f"Gifts/Box{k}": gift_box(*spec) for k, spec in enumerate(BOXES)}
    pics["Gifts/Burst"] = burst()
    pics["Gifts/Coins"] = coin_stack()
    return pics


def main(argv):
    ap = argparse.ArgumentParser(description="Draw the daily gift's pictures.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="the Sprites folder to write into")
    args = ap.parse_args(argv)
    pics = build_all()
    for name, img in sorted(pics.items()):
        path = os.path.join(args.out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, img)
    print(f"make_gifts: wrote {len(pics)} pictures to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
