#!/usr/bin/python3
# Draws the game's own icon (menus, docks, the window, the browser's home screen) into Resources/Icons.
"""Quiltra's application icon.

A quilt block: four stitched patches of the tile colours on an accent backing with a seam, the
same motif as the come-back invitation's picture. Each size is drawn at its own resolution: from
48 px up the patches carry their stitching and glyphs; below that they are plain, pixel-aligned
patches, since a stitch one pixel wide is only noise there.

    /usr/bin/python3 scripts/make_icons.py [--out DIR]

Writes quiltra-N.png for the desktop's icon theme (16 to 512 px; the window takes quiltra-128),
and for the web app web-192.png (purpose "any"; at 512 that is quiltra-512.png),
maskable-192.png, maskable-512.png (the backing full bleed, its seam and patches within the central
circle of 80 % that a launcher's mask always keeps), apple-touch-180.png (the same drawing, opaque:
the home screen rounds it itself and would show transparent corners black) and badge-96.png (the
patches in white on transparency: a phone's status bar shows a notification's badge as a
silhouette).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (ACCENT, ACCENT_LIGHT, BLACK, PALETTE, Canvas, contrast_tone,  # noqa: E402
                      draw_tile, offset, rbox, stroke, write_png)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "Resources", "Icons")

THEME_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WEB_SIZES = (192, 512)
# The four patches, left to right, top to bottom: bluish green, yellow, cream, sky blue (none of them
# near the accent backing).
PATCHES = (5, 2, 1, 6)
# The smallest size whose patches carry stitching and glyphs.
DETAILED_FROM = 48
# The share of the side a maskable icon's mask always keeps: a centred circle of this diameter.
MASK_SAFE = 0.8


def plain_patches(cv, x0, y0, side, gap):
    """Four flat patches filling the square (x0, y0, side) with `gap` between them, for small sizes."""
    cell = (side - gap) / 2
    for k, value in enumerate(PATCHES):
        x = x0 + (k % 2) * (cell + gap)
        y = y0 + (k // 2) * (cell + gap)
        base = PALETTE[value]
        cv.draw(rbox(x + cell / 2, y + cell / 2, cell / 2, cell / 2, cell * 0.12), base)
        # a darker lower edge reads as the patch's thickness even at 16 px
        cv.draw(rbox(x + cell / 2, y + cell - 0.35, cell / 2 - cell * 0.1, 0.35), contrast_tone(base, 0.8), 0.7)


def block(cv, cx, cy, half, detailed):
    """The quilt block centred at (cx, cy) with half side `half`: backing, seam, four patches."""
    s = 2 * half
    radius = s * 0.2
    face = rbox(cx, cy, half, half, radius)
    cv.draw(face, ACCENT)
    if detailed:
        cv.draw(stroke(rbox(cx, cy, half - s * 0.058, half - s * 0.058, radius * 0.8), s * 0.0045),
                ACCENT_LIGHT, 0.9)
        inset = s * 0.186
        cell = (s - 2 * inset) / 2
        for k, value in enumerate(PATCHES):
            draw_tile(cv, cx - half + inset + (k % 2) * cell, cy - half + inset + (k // 2) * cell, cell, value)
    else:
        inset = max(1.5, round(s * 0.14 * 2) / 2)
        plain_patches(cv, cx - half + inset, cy - half + inset, s - 2 * inset, max(1.0, round(s * 0.06)))


def theme_icon(size):
    """The icon with a transparent surround and a soft shadow, for menus, docks and the window."""
    cv = Canvas(size, size, ss=8 if size < DETAILED_FROM else 4)
    margin = max(0.5, size * 0.03) if size < DETAILED_FROM else size * 0.0625
    half = size / 2 - margin
    if size >= DETAILED_FROM:
        face = rbox(size / 2, size / 2, half, half, 2 * half * 0.2)
        cv.draw(offset(face, 0, size * 0.016), BLACK, 0.22, blur=size * 0.02)
    block(cv, size / 2, size / 2, half, size >= DETAILED_FROM)
    return cv.image()


def seam_inside(radius):
    """Half side and corner radius of the seam, a rounded square whose corners stay `radius` from the centre."""
    corner = radius * 0.35
    return (radius - corner) / 2 ** 0.5 + corner, corner


def maskable_icon(size):
    """The backing full bleed (the mask is its edge), the seam and patches inside the circle every mask keeps."""
    cv = Canvas(size, size)
    cv.draw(rbox(size / 2, size / 2, size / 2 + 1, size / 2 + 1), ACCENT)
    # the seam's corners stay just inside the safe circle; the patches keep the proportion they have
    # inside the seam of the theme icon
    seam, corner = seam_inside(size * MASK_SAFE / 2 * 0.97)
    cv.draw(stroke(rbox(size / 2, size / 2, seam, seam, corner), size * 0.006), ACCENT_LIGHT, 0.9)
    cell = seam * 2 * 0.71 / 2
    x0 = size / 2 - cell
    for k, value in enumerate(PATCHES):
        draw_tile(cv, x0 + (k % 2) * cell, x0 + (k // 2) * cell, cell, value)
    return cv.image()


def opaque(img):
    """A full-bleed drawing with every pixel's alpha at its full value."""
    out = img.copy()
    out[..., 3] = 255
    return out


def badge_icon(size):
    """The four patches in white on transparency, with clear gaps: what a status bar shows of a notification."""
    cv = Canvas(size, size, ss=8)
    margin = size * 0.1
    gap = size * 0.08
    cell = (size - 2 * margin - gap) / 2
    for k in range(4):
        x = margin + (k % 2) * (cell + gap)
        y = margin + (k // 2) * (cell + gap)
        cv.draw(rbox(x + cell / 2, y + cell / 2, cell / 2, cell / 2, cell * 0.18), (1.0, 1.0, 1.0))
    return cv.image()


def build_all():
    icons = {f"quiltra-{n}": theme_icon(n) for n in THEME_SIZES}
    for n in WEB_SIZES:
        if n not in THEME_SIZES:  # the 512 one is quiltra-512.png itself
            icons[f"web-{n}"] = theme_icon(n)
        icons[f"maskable-{n}"] = maskable_icon(n)
    icons["apple-touch-180"] = opaque(maskable_icon(180))
    icons["badge-96"] = badge_icon(96)
    return icons


def main(argv):
    ap = argparse.ArgumentParser(description="Draw the game's application icons.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="the folder to write into")
    args = ap.parse_args(argv)
    total = 0
    icons = build_all()
    for name, img in sorted(icons.items()):
        path = os.path.join(args.out, name + ".png")
        write_png(path, img)
        total += os.path.getsize(path)
    print(f"make_icons: wrote {len(icons)} icons, {total / 1024:.0f} KiB, to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
