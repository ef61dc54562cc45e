#!/usr/bin/python3
# Checks that the tiles and buttons read for everyone: ratios as seen, in greyscale and with deuteranopia.
"""Contrast of the tile faces and buttons.

Renders the seven tile faces and the three button faces (with a caption's white or ink) as they
are, in greyscale, and as seen with deuteranopia (Machado et al. 2009, full severity, applied in
linear light), prints the WCAG contrast ratios of every glyph against its cloth and of every
caption against its face in the three views, and the lightness steps between the tile colours,
and writes the three views side by side to a sheet.

    /usr/bin/python3 scripts/contrast.py [--sheet PNG]
"""

import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

DEUTERANOPIA = np.array([[0.367322, 0.860646, -0.227968],
                         [0.280085, 0.672501, 0.047413],
                         [-0.011820, 0.042940, 0.968881]])


def as_seen(c, view):
    c = np.asarray(c, np.float64)
    if view == "colour":
        return c
    lin = art.to_linear(c)
    if view == "grey":
        y = lin @ np.array([0.2126, 0.7152, 0.0722])
        return art.to_srgb(np.stack([y, y, y], axis=-1))
    return art.to_srgb(np.clip(lin @ DEUTERANOPIA.T, 0.0, 1.0))


VIEWS = ("colour", "grey", "deuteranopia")
BUTTONS = (("Button", art.ACCENT_DEEP, art.WHITE), ("ButtonGreen", art.SUCCESS, art.WHITE),
           ("ButtonLight", art.CARD, art.INK))


def report():
    rows = []
    print("glyph on cloth          " + "".join(f"{v:>14}" for v in VIEWS))
    for v in range(1, len(art.PALETTE)):
        base, tone = art.PALETTE[v], art.glyph_tone(art.PALETTE[v])
        ratios = [art.contrast_ratio(as_seen(base, w), as_seen(tone, w)) for w in VIEWS]
        rows.append(ratios[0])
        print(f"  {v} {art.GLYPHS[v]:<9} #{hexs(base)}" + "".join(f"{r:>14.2f}" for r in ratios))
    print("caption on button")
    for name, face, ink in BUTTONS:
        # the face's top is lighter by its shading (3 %)
        ratios = [art.contrast_ratio(as_seen(np.clip(face * 1.03, 0, 1), w), as_seen(ink, w)) for w in VIEWS]
        print(f"  {name:<21}" + "".join(f"{r:>14.2f}" for r in ratios))
    print("type on cards and linen")
    for name, ink, ground in (("accent type on a card", art.ACCENT_DEEP, art.CARD),
                              ("accent type on linen", art.ACCENT_DEEP, art.LINEN),
                              ("soft ink on linen", art.INK2, art.LINEN), ("ink on a card", art.INK, art.CARD),
                              # small success type ("New best time!"): the theme's kSuccessText
                              ("success type on a card", art.hexc("327A4A"), art.CARD)):
        ratios = [art.contrast_ratio(as_seen(ink, w), as_seen(ground, w)) for w in VIEWS]
        print(f"  {name:<21}" + "".join(f"{r:>14.2f}" for r in ratios))
    print("edge arrow rim")
    for name, ground in (("on linen", art.LINEN), ("on the board's backing", art.BOARD)):
        ratios = [art.contrast_ratio(as_seen(art.ACCENT_DEEP_LIP, w), as_seen(ground, w)) for w in VIEWS]
        print(f"  {name:<21}" + "".join(f"{r:>14.2f}" for r in ratios))
    print("lightness (WCAG luminance) of the tile colours, in order")
    lum = sorted((art.luminance(as_seen(art.PALETTE[v], "colour")), v) for v in range(1, len(art.PALETTE)))
    print("  " + "  ".join(f"{v}:{l:.3f}" for l, v in lum))
    return min(rows)


def hexs(c):
    return "".join(f"{int(round(x * 255)):02X}" for x in c)


def sheet(path):
    faces = [art.tile_image(v) for v in range(1, len(art.PALETTE))]
    buttons = []
    for name, face, ink in BUTTONS:
        img = art.panel(96, 6, 22, face).astype(np.float32) / 255
        img[40:56, 24:72, :3] = ink  # a bar of caption ink on the face
        buttons.append(np.clip(np.round(img * 255), 0, 255).astype(np.uint8))
    row = np.concatenate([np.pad(f[::1, ::1], ((4, 4), (4, 4), (0, 0))) for f in faces] +
                         [np.pad(np.repeat(np.repeat(b, 1, 0), 1, 1), ((20, 20), (20, 20), (0, 0))) for b in buttons],
                         axis=1)
    views = []
    for w in VIEWS:
        rgb = row[..., :3].astype(np.float64) / 255
        seen = as_seen(rgb, w)
        views.append(np.concatenate([np.clip(np.round(seen * 255), 0, 255).astype(np.uint8), row[..., 3:]], axis=2))
    art.write_png(path, np.concatenate(views, axis=0))
    print(f"contrast: sheet {path}")


def main(argv):
    ap = argparse.ArgumentParser(description="Contrast of the tiles and buttons, as seen and simulated.")
    ap.add_argument("--sheet", help="write the faces in the three views to this PNG")
    args = ap.parse_args(argv)
    least = report()
    if args.sheet:
        sheet(args.sheet)
    return 0 if least >= 3.0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
