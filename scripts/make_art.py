#!/usr/bin/python3
# Draws every picture of the game (tiles, panels, icons, power icons, backgrounds) into Resources/Sprites.
"""Quiltra's picture generator.

Shapes are signed distance functions in output pixels, rendered at a supersampled
resolution and box-filtered down, so every edge is smooth. Output is deterministic:
the only randomness comes from fixed seeds.

    /usr/bin/python3 scripts/make_art.py [--out DIR] [--sheet PNG]
"""

import argparse
import math
import os
import struct
import sys
import zlib

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "Resources", "Sprites")


def hexc(s):
    s = s.lstrip("#")
    return np.array([int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


def mix(a, b, t):
    return a * (1.0 - t) + b * t


WHITE = np.ones(3, np.float32)
BLACK = np.zeros(3, np.float32)
LINEN = hexc("F4EFE6")
CARD = hexc("FFFDF8")
INK = hexc("2E2A26")
INK2 = hexc("6B645C")
ACCENT = hexc("D9822B")
ACCENT_LIGHT = hexc("F4C07E")
ACCENT_DARK = hexc("A85F17")
# The accent deepened (same hue, fuller colour) until white type on it, and it as type on cards
# and linen, reads at 4.5 : 1: the face of the primary buttons and count tags. The bright accent
# stays for coins, outlines and arrows.
ACCENT_DEEP = hexc("A3580D")
ACCENT_DEEP_LIP = hexc("733E09")
SUCCESS = hexc("3F8F5A")
LOCKED = hexc("B9B2A8")
BOARD = hexc("C9B59B")
SHADOW_ALPHA = 0x26 / 255.0

# The tile colour table: index 0 is the blank patch, tiles take 1..7. Fixed; the game and
# the target pictures both depend on these exact values.
PALETTE = [hexc(c) for c in ("E8E0D2", "F6F0E4", "F0E442", "E69F00",
                              "D55E00", "009E73", "56B4E9", "1F3B5A")]
GLYPHS = [None, "dot", "ring", "bar", "triangle", "diamond", "star", "cross"]

# Tile layout in fractions of the tile side. The band between the stitching and the glyph
# stays the plain base colour: tests sample it at (0.25, 0.25) of each cell.
TILE_MARGIN = 0.03
TILE_RADIUS = 0.10
TILE_STITCH_INSET = 0.12
TILE_SHADE_DEPTH = 0.15
TILE_WEAVE = 0.012


def luminance(c):
    """Relative luminance of an sRGB colour (WCAG 2)."""
    c = np.asarray(c, np.float64)
    linear = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return float(linear @ np.array([0.2126, 0.7152, 0.0722]))


def contrast_ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def to_linear(c):
    c = np.asarray(c, np.float64)
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def to_srgb(c):
    c = np.clip(np.asarray(c, np.float64), 0.0, 1.0)
    return np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)


# Glyphs are the shape cue beside the colour, so they must read as graphics do: 3 : 1 at least
# against their cloth, with a margin for the cloth's shading.
GLYPH_CONTRAST = 3.4


def glyph_tone(c):
    """The tone of c for its glyph: the same hue, darkened (or lightened, for a dark colour) in
    linear light until it stands GLYPH_CONTRAST from c. A tone that already does is kept."""
    usual = contrast_tone(c, 0.62)
    if contrast_ratio(c, usual) >= GLYPH_CONTRAST:
        return usual
    lin = to_linear(c)
    for step in range(1, 201):
        k = step / 200.0
        tone = to_srgb(lin + (1.0 - lin) * k) if is_dark(c) else to_srgb(lin * (1.0 - k))
        if contrast_ratio(c, tone) >= GLYPH_CONTRAST:
            return tone.astype(np.float32)
    raise ValueError("no tone of this colour reaches the glyph contrast")


def is_dark(c):
    return float(c @ np.array([0.299, 0.587, 0.114], np.float32)) < 0.35


def darker(c, k):
    return c * k


def contrast_tone(c, k=0.64):
    """A tone of c for glyphs and stitches: darker, or lighter for a dark colour."""
    return mix(c, WHITE, 0.5) if is_dark(c) else darker(c, k)


# ---------------------------------------------------------------- distance functions

def circle(cx, cy, r):
    return lambda X, Y: np.hypot(X - cx, Y - cy) - r


def rbox(cx, cy, hw, hh, r=0.0):
    r = min(r, hw, hh)

    def f(X, Y):
        qx = np.abs(X - cx) - hw + r
        qy = np.abs(Y - cy) - hh + r
        return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
    return f


def segment(ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    ll = max(dx * dx + dy * dy, 1e-9)

    def f(X, Y):
        px, py = X - ax, Y - ay
        h = np.clip((px * dx + py * dy) / ll, 0.0, 1.0)
        return np.hypot(px - dx * h, py - dy * h) - w
    return f


def polygon(pts, rounding=0.0):
    pts = [(float(x), float(y)) for x, y in pts]

    def f(X, Y):
        X, Y = np.broadcast_arrays(X, Y)
        d = np.full(X.shape, np.inf, np.float32)
        s = np.ones(X.shape, np.float32)
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i - 1]
            bx, by = pts[i]
            ex, ey = bx - ax, by - ay
            wx, wy = X - ax, Y - ay
            h = np.clip((wx * ex + wy * ey) / max(ex * ex + ey * ey, 1e-9), 0, 1)
            d = np.minimum(d, np.hypot(wx - ex * h, wy - ey * h))
            c1 = Y >= ay
            c2 = Y < by
            c3 = ex * wy > ey * wx
            flip = (c1 & c2 & c3) | (~c1 & ~c2 & ~c3)
            s = np.where(flip, -s, s)
        return s * d - rounding
    return f


def arc(cx, cy, r, a0, a1, w):
    """Stroke of a circular arc from angle a0 to a1 (degrees, clockwise on screen), round caps."""
    a0r, a1r = math.radians(a0), math.radians(a1)
    span = (a1r - a0r) % (2 * math.pi)
    e0 = (cx + r * math.cos(a0r), cy + r * math.sin(a0r))
    e1 = (cx + r * math.cos(a1r), cy + r * math.sin(a1r))

    def f(X, Y):
        ang = (np.arctan2(Y - cy, X - cx) - a0r) % (2 * math.pi)
        on = np.abs(np.hypot(X - cx, Y - cy) - r)
        ends = np.minimum(np.hypot(X - e0[0], Y - e0[1]), np.hypot(X - e1[0], Y - e1[1]))
        return np.where(ang <= span, on, ends) - w
    return f


def ellipse(cx, cy, a, b, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def f(X, Y):
        dx, dy = X - cx, Y - cy
        u = (dx * ca + dy * sa) / a
        v = (-dx * sa + dy * ca) / b
        return (np.hypot(u, v) - 1.0) * min(a, b)
    return f


def stroke(f, w):
    return lambda X, Y: np.abs(f(X, Y)) - w


def union(*fs):
    def f(X, Y):
        d = fs[0](X, Y)
        for g in fs[1:]:
            d = np.minimum(d, g(X, Y))
        return d
    return f


def subtract(a, b):
    return lambda X, Y: np.maximum(a(X, Y), -b(X, Y))


def intersect(a, b):
    return lambda X, Y: np.maximum(a(X, Y), b(X, Y))


def offset(f, dx, dy):
    return lambda X, Y: f(X - dx, Y - dy)


def rotated(f, cx, cy, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))

    def g(X, Y):
        dx, dy = X - cx, Y - cy
        return f(cx + dx * c + dy * s, cy - dx * s + dy * c)
    return g


def star_points(cx, cy, ro, ri, n=5, start=-90.0):
    pts = []
    for k in range(2 * n):
        a = math.radians(start + k * 180.0 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def offset_polygon(pts, d):
    """Moves every edge of a clockwise (on screen) simple polygon inward by d; mitred corners."""
    n = len(pts)
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        ln = math.hypot(ex, ey)
        nx, ny = -ey / ln, ex / ln  # inward for clockwise order in y-down space
        lines.append((ax + nx * d, ay + ny * d, ex, ey))
    out = []
    for i in range(n):
        x1, y1, e1x, e1y = lines[i - 1]
        x2, y2, e2x, e2y = lines[i]
        den = e1x * e2y - e1y * e2x
        if abs(den) < 1e-9:
            out.append((x2, y2))
            continue
        t = ((x2 - x1) * e2y - (y2 - y1) * e2x) / den
        out.append((x1 + e1x * t, y1 + e1y * t))
    return out


def rounded_rect_path(cx, cy, hw, hh, r, steps=10):
    """Closed clockwise outline of a rounded rectangle, starting at the middle of the top edge."""
    r = max(0.0, min(r, hw, hh))
    pts = [(cx, cy - hh)]
    corners = [(cx + hw - r, cy - hh + r, -90), (cx + hw - r, cy + hh - r, 0),
               (cx - hw + r, cy + hh - r, 90), (cx - hw + r, cy - hh + r, 180)]
    for ox, oy, a0 in corners:
        for k in range(steps + 1):
            a = math.radians(a0 + 90.0 * k / steps)
            pts.append((ox + r * math.cos(a), oy + r * math.sin(a)))
    return pts


def circle_path(cx, cy, r, steps=96):
    return [(cx + r * math.cos(2 * math.pi * k / steps), cy + r * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def dash_segments(pts, dash, period, closed=True, phase=0.0, multiple=1):
    """Cuts a path into dashes that follow it (as short polylines).

    On a closed path the period is stretched so the dashes fit evenly; with multiple=8 on a
    rounded square every corner gets the same dash, centred on it."""
    path = list(pts) + ([pts[0]] if closed else [])
    seg = [math.hypot(path[i + 1][0] - path[i][0], path[i + 1][1] - path[i][1]) for i in range(len(path) - 1)]
    total = sum(seg)
    if closed:
        n = max(multiple, int(round(total / period / multiple)) * multiple)
        period = total / n
    cum = np.concatenate([[0.0], np.cumsum(seg)])
    P = np.array(path)

    def at(t):
        i = min(max(int(np.searchsorted(cum, t, side="right")) - 1, 0), len(seg) - 1)
        u = (t - cum[i]) / seg[i] if seg[i] > 0 else 0.0
        return P[i] + (P[i + 1] - P[i]) * u

    def piece(t0, t1):
        inner = [P[i] for i in range(len(P)) if t0 < cum[i] < t1]
        return [at(t0)] + inner + [at(t1)]

    out = []
    if closed:
        for k in range(n):
            t0, t1 = k * period - dash / 2, k * period + dash / 2
            if t0 < 0:
                out.append(piece(total + t0, total) + piece(0.0, t1)[1:])
            else:
                out.append(piece(t0, min(t1, total)))
        return out
    t = phase
    while t + dash <= total + 1e-6:
        out.append(piece(t, t + dash))
        t += period
    return out


def polyline(pts, w):
    segs = [segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], w) for i in range(len(pts) - 1)]
    return union(*segs) if len(segs) > 1 else segs[0]


# ---------------------------------------------------------------- canvas

def smooth(t):
    t = np.clip(t, 0.0, 1.0)
    return t * t * (3 - 2 * t)


def vgradient(top, bottom, y0, y1):
    """A colour field from top at y0 to bottom at y1."""
    def f(X, Y):
        t = np.broadcast_to(smooth((Y - y0) / (y1 - y0)), (Y.shape[0], X.shape[1]))[..., None]
        return mix(top, bottom, t)
    return f


class Canvas:
    """A premultiplied RGBA image drawn at ss times its size."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.px = np.zeros((h * ss, w * ss, 4), np.float32)

    def region(self, box):
        ss = self.ss
        x0, y0, x1, y1 = box if box is not None else (0, 0, self.w, self.h)
        i0 = max(0, int(math.floor((y0 - 1) * ss)))
        i1 = min(self.h * ss, int(math.ceil((y1 + 1) * ss)))
        j0 = max(0, int(math.floor((x0 - 1) * ss)))
        j1 = min(self.w * ss, int(math.ceil((x1 + 1) * ss)))
        if i0 >= i1 or j0 >= j1:
            return None
        ys = ((np.arange(i0, i1, dtype=np.float32) + 0.5) / ss)[:, None]
        xs = ((np.arange(j0, j1, dtype=np.float32) + 0.5) / ss)[None, :]
        return (slice(i0, i1), slice(j0, j1)), xs, ys

    def coverage(self, d, blur):
        if blur > 0:
            return smooth(0.5 - d / (2.0 * blur))
        return np.clip(0.5 - d * self.ss, 0.0, 1.0)

    def draw(self, f, color, alpha=1.0, box=None, blur=0.0):
        reg = self.region(box)
        if reg is None:
            return
        sl, X, Y = reg
        a = self.coverage(np.broadcast_to(f(X, Y), (Y.shape[0], X.shape[1])), blur)
        if callable(alpha):
            alpha = alpha(X, Y)
        a = (a * alpha)[..., None]
        col = color(X, Y) if callable(color) else np.asarray(color, np.float32)
        dst = self.px[sl]
        dst[..., :3] = col * a + dst[..., :3] * (1 - a)
        dst[..., 3:] = a + dst[..., 3:] * (1 - a)

    def erase(self, f, box=None):
        reg = self.region(box)
        if reg is None:
            return
        sl, X, Y = reg
        a = self.coverage(np.broadcast_to(f(X, Y), (Y.shape[0], X.shape[1])), 0.0)[..., None]
        self.px[sl] *= (1 - a)

    def dashes(self, pts, color, width, dash, period, closed=True, phase=0.0, alpha=1.0, multiple=1):
        for line in dash_segments(pts, dash, period, closed, phase, multiple):
            xs = [p[0] for p in line]
            ys = [p[1] for p in line]
            box = (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width)
            self.draw(polyline(line, width / 2), color, alpha, box)

    def fill_rgb(self, rgb):
        """Fills the whole canvas with an opaque colour field given at supersampled size."""
        self.px[..., :3] = rgb
        self.px[..., 3] = 1.0

    def image(self):
        """Box-filters down and returns straight-alpha RGBA bytes."""
        ss = self.ss
        p = self.px.reshape(self.h, ss, self.w, ss, 4).mean(axis=(1, 3))
        a = p[..., 3:]
        rgb = np.where(a > 1e-6, p[..., :3] / np.maximum(a, 1e-6), 0.0)
        out = np.concatenate([rgb, a], axis=2)
        out = np.clip(np.round(out * 255.0), 0, 255).astype(np.uint8)
        out[out[..., 3] == 0] = 0
        return out


# ---------------------------------------------------------------- PNG

def encode_png(img):
    """RGBA uint8 array to PNG bytes. Tries no filter, Up and Paeth on the whole picture and keeps
    the smallest: repeated tiles compress best unfiltered, gradients best with Paeth."""
    h, w, _ = img.shape
    raw = img.reshape(h, w * 4).astype(np.int16)
    left = np.zeros_like(raw)
    left[:, 4:] = raw[:, :-4]
    up = np.zeros_like(raw)
    up[1:] = raw[:-1]
    upleft = np.zeros_like(raw)
    upleft[1:, 4:] = raw[:-1, :-4]
    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))
    best = None
    for kind, pred in ((0, None), (2, up), (4, paeth)):
        filt = raw.astype(np.uint8) if pred is None else ((raw - pred) % 256).astype(np.uint8)
        body = np.concatenate([np.full((h, 1), kind, np.uint8), filt], axis=1).tobytes()
        packed = zlib.compress(body, 9)
        if best is None or len(packed) < len(best):
            best = packed

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", best) + chunk(b"IEND", b""))


def write_png(path, img):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = encode_png(img)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


# ---------------------------------------------------------------- textures

def weave(X, Y, period, amount):
    """A faint plain-weave relief: 1 +/- amount."""
    u = X * (2 * math.pi / period)
    v = Y * (2 * math.pi / period)
    return 1.0 + amount * np.sin(u) * np.sin(v)


def linen_field(w, h, ss, seed=7):
    """The linen background at supersampled size: threads with slubs, periodic across."""
    rng = np.random.default_rng(seed)
    period = 64  # the pattern repeats across every 64 px, which keeps the PNG small
    yy = (np.arange(h * ss) + 0.5) / ss
    xx = (np.arange(w * ss) + 0.5) / ss
    row_slub = rng.normal(0, 1, int(h) + 2)
    col_slub = rng.normal(0, 1, period + 2)
    ry = np.interp(yy / 1.5, np.arange(row_slub.size), row_slub)[:, None]
    cx = np.interp((xx % period) / 1.5, np.arange(col_slub.size), col_slub)
    cx[(xx % period) / 1.5 > period / 1.5] = col_slub[0]
    cx = cx[None, :]
    over = np.sign(np.sin(xx * math.pi / 1.5)[None, :] * np.sin(yy * math.pi / 1.5)[:, None])
    k = 1.0 + 0.010 * np.where(over > 0, ry, cx) + 0.006 * over
    return LINEN[None, None, :] * k[..., None]


# ---------------------------------------------------------------- tiles

def glyph_shape(name, cx, cy, s):
    if name == "dot":
        return circle(cx, cy, 0.085 * s)
    if name == "ring":
        return stroke(circle(cx, cy, 0.11 * s), 0.032 * s)
    if name == "bar":
        return rbox(cx, cy, 0.155 * s, 0.048 * s, 0.048 * s)
    if name == "triangle":
        pts = [(cx + 0.15 * s * math.cos(math.radians(a)), cy + 0.02 * s + 0.15 * s * math.sin(math.radians(a)))
               for a in (-90, 30, 150)]
        return polygon(pts, 0.012 * s)
    if name == "diamond":
        return polygon([(cx, cy - 0.155 * s), (cx + 0.12 * s, cy), (cx, cy + 0.155 * s), (cx - 0.12 * s, cy)],
                       0.006 * s)
    if name == "star":
        return polygon(star_points(cx, cy + 0.01 * s, 0.16 * s, 0.07 * s), 0.006 * s)
    if name == "cross":
        e = 0.11 * s
        return union(segment(cx - e, cy - e, cx + e, cy + e, 0.036 * s),
                     segment(cx - e, cy + e, cx + e, cy - e, 0.036 * s))
    raise ValueError(name)


def draw_patch(cv, x, y, s, base, stitch_col, weave_amount=TILE_WEAVE, shadow=True):
    """A fabric patch filling the cell (x, y, s): shadow, shaded cloth, stitched border."""
    m = TILE_MARGIN * s
    r = TILE_RADIUS * s
    cx, cy, hw = x + s / 2, y + s / 2, s / 2 - m
    box = (x, y, x + s, y + s)
    if shadow:
        cv.draw(rbox(cx, cy + 0.012 * s, hw, hw, r), BLACK, 0.22, box, blur=0.014 * s)
    patch = rbox(cx, cy, hw, hw, r)
    depth = TILE_SHADE_DEPTH * s

    def cloth(X, Y):
        d = -patch(X, Y)
        edge = 1.0 - smooth(d / depth)
        top = 1.0 - smooth((Y - (y + m)) / (0.5 * depth))
        k = 1.0 - 0.13 * edge * edge + 0.06 * top * (1 - edge * 0.5)
        k = k * weave(X - x, Y - y, s / 36.0, weave_amount)
        return np.clip(base[None, None, :] * k[..., None], 0, 1)
    cv.draw(patch, cloth, 1.0, box)
    inset = TILE_STITCH_INSET * s
    path = rounded_rect_path(cx, cy, s / 2 - inset, s / 2 - inset, max(r - (inset - m), 0.04 * s))
    cv.dashes(path, stitch_col, 0.022 * s, 0.052 * s, 0.088 * s, multiple=8)


def draw_tile(cv, x, y, s, value):
    """One tile face of the colour table in the cell (x, y, s)."""
    base = PALETTE[value]
    draw_patch(cv, x, y, s, base, contrast_tone(base, 0.74))
    g = GLYPHS[value]
    if g:
        cv.draw(glyph_shape(g, x + s / 2, y + s / 2, s), glyph_tone(base), 1.0, (x, y, x + s, y + s))


def tile_image(value, size=128):
    cv = Canvas(size, size)
    draw_tile(cv, 0, 0, size, value)
    return cv.image()


def outline_image(size=128):
    cv = Canvas(size, size)
    s = size
    m = TILE_MARGIN * s * 0.5
    hw = s / 2 - m
    r = TILE_RADIUS * s + 0.01 * s
    ring = subtract(rbox(s / 2, s / 2, hw, hw, r), rbox(s / 2, s / 2, hw - 0.075 * s, hw - 0.075 * s, r * 0.6))
    cv.draw(offset(ring, 0, 0.01 * s), BLACK, 0.25, blur=0.012 * s)
    cv.draw(ring, ACCENT)
    cv.draw(stroke(rbox(s / 2, s / 2, hw - 0.075 * s, hw - 0.075 * s, r * 0.6), 0.006 * s), ACCENT_DARK, 0.8)
    inner = hw - 0.0375 * s
    cv.dashes(rounded_rect_path(s / 2, s / 2, inner, inner, r * 0.8), CARD, 0.02 * s, 0.05 * s, 0.085 * s, multiple=8)
    return cv.image()


def arrow_image(size=96):
    u = size / 96.0
    cv = Canvas(size, size)
    pts = [(12, 35), (48, 35), (48, 16), (86, 48), (48, 80), (48, 61), (12, 61)]
    pts = [(x * u, y * u) for x, y in pts]
    body = polygon(pts, 3 * u)
    cv.draw(offset(body, 0, 2.5 * u), BLACK, 0.25, blur=2.5 * u)
    # A deep outline all round: the bright accent alone hardly stands out from the board's backing.
    with_lip = union(body, offset(body, 0, 2 * u))
    cv.draw(lambda X, Y: with_lip(X, Y) - 2.5 * u, ACCENT_DEEP_LIP)
    cv.draw(offset(body, 0, 2 * u), ACCENT_DARK)
    cv.draw(body, lambda X, Y: np.clip(ACCENT * (1.04 - 0.08 * smooth((Y - 16 * u) / (64 * u)))[..., None], 0, 1))
    inner = offset_polygon(pts, 7 * u)
    cv.dashes(inner, CARD, 2.4 * u, 5.5 * u, 9 * u, alpha=0.95)
    return cv.image()


def lightout_image(on, size=128):
    s = size
    cv = Canvas(s, s)
    c = s / 2
    if not on:
        base = hexc("2A2C5E")
        draw_patch(cv, 0, 0, s, base, hexc("5B5F9E"), weave_amount=0.02)
        cv.draw(circle(c, c + 0.015 * s, 0.2 * s), BLACK, 0.35, blur=0.02 * s)
        cv.draw(circle(c, c, 0.2 * s), hexc("3A3D78"))
        cv.draw(circle(c, c - 0.01 * s, 0.16 * s), vgradient(hexc("45498A"), hexc("3A3D78"), c - 0.16 * s, c + 0.1 * s))
        cv.draw(stroke(circle(c, c, 0.2 * s), 0.008 * s), hexc("23254F"))
    else:
        base = hexc("F6C445")
        draw_patch(cv, 0, 0, s, base, hexc("C4901A"), weave_amount=0.015)
        glow = lambda X, Y: smooth(1.0 - np.hypot(X - c, Y - c) / (0.36 * s)) * 0.9
        cv.draw(rbox(c, c, s / 2, s / 2), hexc("FFF4C2"), glow, (0, 0, s, s))
        cv.draw(stroke(circle(c, c, 0.215 * s), 0.04 * s), hexc("FFFBEA"), 0.55)
        cv.dashes(circle_path(c, c, 0.215 * s), WHITE, 0.045 * s, 0.06 * s, 0.1 * s)
        cv.draw(circle(c, c, 0.09 * s), hexc("FFFDF3"))
    return cv.image()


# ---------------------------------------------------------------- panels (9-slice)
# Edges of a 9-slice picture are stretched along their length, so everything in an edge strip
# is uniform along it: seams are continuous lines, not dashes, and the centre is flat.

def panel(size, margin, radius, face, seam=None, seam_inset=0.0, lip=None, shadow=(0.0, 0.0, 0.0),
          gradient=0.0):
    cv = Canvas(size, size)
    c = size / 2
    hw = c - margin
    shadow_alpha, shadow_dy, shadow_blur = shadow
    lip_h = 3.0 if lip is not None else 0.0
    body = rbox(c, c - lip_h / 2, hw, hw - lip_h / 2, radius)
    if shadow_alpha > 0:
        cv.draw(offset(rbox(c, c, hw, hw, radius), 0, shadow_dy), BLACK, shadow_alpha, blur=shadow_blur)
    if lip is not None:
        cv.draw(rbox(c, c, hw, hw, radius), lip)

    def colour(X, Y):
        t = (Y - c) / (hw * 2)
        k = 1.0 - gradient * t * 2
        return np.clip(face[None, None, :] * np.broadcast_to(k, (Y.shape[0], X.shape[1]))[..., None], 0, 1)
    cv.draw(body, colour if gradient else face)
    if seam is not None:
        col, alpha, width = seam
        si = hw - seam_inset
        cv.draw(stroke(rbox(c, c - lip_h / 2, si, si - lip_h / 2, max(radius - seam_inset, 2)), width / 2),
                col, alpha)
    return cv.image()


def focus_ring_image(size=96):
    """The keyboard focus: a deep accent ring with a light edge inside, seen on linen and on dark tiles."""
    cv = Canvas(size, size)
    c = size / 2
    cv.draw(stroke(rbox(c, c, c - 5, c - 5, 20), 3.2), ACCENT_DEEP)
    cv.draw(stroke(rbox(c, c, c - 9.5, c - 9.5, 16), 1.1), WHITE, 0.9)
    return cv.image()


def board_image(size=192):
    """The board's backing, a 9-slice with a border of a quarter of its size. Drawn at 192 for the
    play screens; the how-to-play pages' small boards take a copy drawn at 96, a quarter of the
    pixels to decode for a border they show at a third of its size."""
    k = size / 192
    cv = Canvas(size, size)
    c = size / 2
    hw = c - 6 * k
    r = 30 * k
    cv.draw(offset(rbox(c, c, hw, hw, r), 0, 2.5 * k), BLACK, 0.18, blur=4 * k)
    face = rbox(c, c, hw, hw, r)
    depth = 16.0 * k

    def cloth(X, Y):
        d = -face(X, Y)
        k2 = 1.0 - 0.08 * (1.0 - smooth(d / depth)) ** 2
        return np.clip(BOARD[None, None, :] * k2[..., None], 0, 1)
    cv.draw(face, cloth)
    seam = rbox(c, c, hw - 17 * k, hw - 17 * k, r - 15 * k)
    cv.draw(stroke(offset(seam, 0, 1.0 * k), 1.1 * k), hexc("E6D9C7"), 0.9)
    cv.draw(stroke(seam, 1.0 * k), hexc("9E8A70"), 0.9)
    outer = rbox(c, c, hw - 9 * k, hw - 9 * k, r - 8 * k)
    cv.draw(stroke(outer, 0.7 * k), hexc("B19D83"), 0.6)
    return cv.image()


# ---------------------------------------------------------------- icons

class Icon:
    """Icon drawing in a 96-unit design box scaled to the picture size."""

    def __init__(self, size=96, design=96.0):
        self.cv = Canvas(size, size)
        self.u = size / design

    def p(self, *xy):
        return tuple(v * self.u for v in xy)

    def draw(self, f, color, alpha=1.0, blur=0.0):
        self.cv.draw(f, color, alpha, blur=blur * self.u)

    def erase(self, f):
        self.cv.erase(f)


def ic_seg(ic, a, b, w):
    (ax, ay), (bx, by) = ic.p(*a), ic.p(*b)
    return segment(ax, ay, bx, by, w * ic.u)


def ic_poly(ic, pts, rounding=0.0):
    return polygon([ic.p(x, y) for x, y in pts], rounding * ic.u)


def ic_circle(ic, x, y, r):
    return circle(x * ic.u, y * ic.u, r * ic.u)


def ic_rbox(ic, x, y, hw, hh, r=0.0):
    return rbox(x * ic.u, y * ic.u, hw * ic.u, hh * ic.u, r * ic.u)


def ic_arc(ic, x, y, r, a0, a1, w):
    return arc(x * ic.u, y * ic.u, r * ic.u, a0, a1, w * ic.u)


W = 5.0  # half the stroke width of line icons, design units


def icon_close(ic, col):
    ic.draw(union(ic_seg(ic, (28, 28), (68, 68), W), ic_seg(ic, (68, 28), (28, 68), W)), col)


def icon_arrow(ic, col, right):
    def m(x, y):
        return (96 - x, y) if not right else (x, y)
    ic.draw(union(ic_seg(ic, m(20, 48), m(72, 48), W),
                  ic_seg(ic, m(72, 48), m(50, 26), W),
                  ic_seg(ic, m(72, 48), m(50, 70), W)), col)


def icon_play(ic, col):
    ic.draw(ic_poly(ic, [(36, 26), (74, 48), (36, 70)], 4), col)


def icon_home(ic, col):
    roof = union(ic_seg(ic, (16, 46), (48, 18), W), ic_seg(ic, (48, 18), (80, 46), W))
    walls = union(ic_seg(ic, (27, 42), (27, 77), W), ic_seg(ic, (69, 42), (69, 77), W),
                  ic_seg(ic, (27, 77), (69, 77), W))
    door = ic_rbox(ic, 48, 67, 7, 11, 2)
    ic.draw(union(roof, walls, door), col)


def icon_replay(ic, col):
    # counter-clockwise: the head at the top points left, into the gap
    ic.draw(ic_arc(ic, 48, 50, 25, -72, 196, W), col)
    ic.draw(ic_poly(ic, [(34, 25), (56, 11), (56, 39)], 2), col)


def icon_undo(ic, col):
    # a hook back to the left: the last press taken back
    ic.draw(union(ic_arc(ic, 54, 52, 18, -90, 90, W), ic_seg(ic, (54, 34), (30, 34), W),
                  ic_seg(ic, (54, 70), (38, 70), W)), col)
    ic.draw(ic_poly(ic, [(16, 34), (36, 20), (36, 48)], 2), col)


def icon_hint(ic, col):
    # a lamp: the bulb, its neck and two turns of its base
    bulb = union(ic_arc(ic, 48, 40, 21, 125, 55, W), ic_seg(ic, (36, 57), (38, 66), W),
                 ic_seg(ic, (60, 57), (58, 66), W))
    base = union(ic_seg(ic, (38, 68), (58, 68), W), ic_seg(ic, (41, 79), (55, 79), W))
    ic.draw(union(bulb, base), col)
    ic.draw(union(ic_seg(ic, (48, 26), (48, 36), 2.6), ic_seg(ic, (38, 33), (42, 38), 2.6),
                  ic_seg(ic, (58, 33), (54, 38), 2.6)), col, 0.8)


def icon_settings(ic, col):
    teeth = [rotated(ic_rbox(ic, 48, 17, 7.5, 9, 2.5), 48 * ic.u, 48 * ic.u, k * 45) for k in range(8)]
    gear = union(ic_circle(ic, 48, 48, 25), *teeth)
    ic.draw(subtract(gear, ic_circle(ic, 48, 48, 10)), col)


def icon_lock(ic, col):
    shackle = union(ic_arc(ic, 48, 38, 15, 180, 360, W), ic_seg(ic, (33, 38), (33, 48), W),
                    ic_seg(ic, (63, 38), (63, 48), W))
    body = ic_rbox(ic, 48, 62, 25, 19, 6)
    hole = union(ic_circle(ic, 48, 58, 5.5), ic_rbox(ic, 48, 66, 2.5, 8, 1))
    ic.draw(union(shackle, subtract(body, hole)), col)


def icon_zoom(ic, col):
    ic.draw(union(stroke(ic_circle(ic, 42, 42, 21), W), ic_seg(ic, (58, 58), (77, 77), 7),
                  ic_seg(ic, (33, 42), (51, 42), 3.6), ic_seg(ic, (42, 33), (42, 51), 3.6)), col)


def speaker(ic):
    return ic_poly(ic, [(16, 38), (30, 38), (48, 22), (48, 74), (30, 58), (16, 58)], 3)


def icon_sound(ic, col, on):
    ic.draw(speaker(ic), col)
    if on:
        ic.draw(union(ic_arc(ic, 50, 48, 13, -50, 50, 4.2), ic_arc(ic, 50, 48, 26, -50, 50, 4.2)), col)
    else:
        ic.draw(union(ic_seg(ic, (60, 38), (80, 58), 4.5), ic_seg(ic, (80, 38), (60, 58), 4.5)), col)


def music_note(ic):
    heads = union(ellipse(30 * ic.u, 68 * ic.u, 10 * ic.u, 7.5 * ic.u, -20),
                  ellipse(64 * ic.u, 62 * ic.u, 10 * ic.u, 7.5 * ic.u, -20))
    stems = union(ic_seg(ic, (38.5, 66), (38.5, 26), 3.2), ic_seg(ic, (72.5, 60), (72.5, 20), 3.2))
    beam = ic_poly(ic, [(35.3, 22), (75.7, 14), (75.7, 26), (35.3, 34)], 0.5)
    return union(heads, stems, beam)


def icon_music(ic, col, on):
    if on:
        ic.draw(music_note(ic), col)
    else:
        ic.draw(music_note(ic), col)
        ic.erase(ic_seg(ic, (14, 14), (82, 82), 9))
        ic.draw(ic_seg(ic, (16, 16), (80, 80), 4.5), col)


def star_shape(ic, cx=48, cy=51, ro=40, ri=17, rounding=3):
    return ic_poly(ic, star_points(cx, cy, ro, ri), rounding)


def icon_star(ic, col, mono):
    sh = star_shape(ic)
    if mono:
        ic.draw(sh, col)
        return
    ic.draw(offset(sh, 0, 2 * ic.u), ACCENT_DARK)
    ic.draw(sh, hexc("E8A13E"))
    inner = star_points(48, 51, 29, 12.5)
    ic.cv.dashes([ic.p(x, y) for x, y in inner], hexc("FFE2AE"), 2.0 * ic.u, 3.5 * ic.u, 8.0 * ic.u, multiple=10)


def icon_star_empty(ic, col):
    ic.draw(stroke(star_shape(ic, rounding=3), 3.5 * ic.u), col)


def icon_coin(ic):
    ic.draw(ic_circle(ic, 48, 50, 38), BLACK, 0.2, blur=2)
    ic.draw(ic_circle(ic, 48, 50.5, 38), ACCENT_DARK)
    ic.draw(ic_circle(ic, 48, 48, 38), ACCENT)
    ic.draw(ic_circle(ic, 48, 48, 30), hexc("E5973F"))
    ic.cv.dashes([ic.p(x, y) for x, y in circle_path(48, 48, 34, 64)], ACCENT_LIGHT, 2.2 * ic.u, 5 * ic.u,
                 8.5 * ic.u)
    ic.draw(ic_poly(ic, [(48, 29), (65, 48), (48, 67), (31, 48)], 2), ACCENT_LIGHT)
    ic.draw(ic_poly(ic, [(48, 37), (57, 48), (48, 59), (39, 48)], 1), hexc("E5973F"))


def icon_trophy(ic, col, mono):
    cup = union(intersect(ic_circle(ic, 48, 30, 26), ic_rbox(ic, 48, 43, 30, 13)),
                ic_rbox(ic, 48, 23, 24, 7, 2))
    handles = union(ic_arc(ic, 24, 34, 9, 90, 270, 3.6), ic_arc(ic, 72, 34, 9, -90, 90, 3.6))
    stem = ic_poly(ic, [(44, 54), (52, 54), (55, 70), (41, 70)], 1)
    base = ic_rbox(ic, 48, 76, 19, 6, 3)
    shape = union(cup, handles, stem, base)
    if mono:
        ic.draw(shape, col)
        ic.erase(ic_poly(ic, star_points(48, 34, 10, 4.3), 0.5))
        return
    ic.draw(offset(shape, 0, 2 * ic.u), ACCENT_DARK)
    ic.draw(shape, hexc("E8A13E"))
    ic.draw(ic_poly(ic, star_points(48, 34, 10, 4.3), 0.5), hexc("FFE9C4"))


def icon_gift(ic, col, mono):
    body = ic_rbox(ic, 48, 62, 27, 20, 3)
    lid = ic_rbox(ic, 48, 38, 32, 8, 3)
    bow = union(stroke(ellipse(38 * ic.u, 22 * ic.u, 10 * ic.u, 6 * ic.u, 25), 3.2 * ic.u),
                stroke(ellipse(58 * ic.u, 22 * ic.u, 10 * ic.u, 6 * ic.u, -25), 3.2 * ic.u),
                ic_circle(ic, 48, 27, 4.5))
    ribbon = ic_rbox(ic, 48, 58, 5, 28)
    if mono:
        ic.draw(union(body, lid, bow), col)
        ic.erase(ic_rbox(ic, 48, 47, 34, 1.6))
        ic.erase(stroke(ribbon, 1.6 * ic.u))
        return
    ic.draw(offset(union(body, lid), 0, 2 * ic.u), BLACK, 0.2, blur=1.5)
    ic.draw(body, hexc("3F8F5A"))
    ic.draw(lid, hexc("4FA86C"))
    ic.draw(intersect(ribbon, union(body, lid)), ACCENT)
    ic.draw(bow, ACCENT)


def icon_bell(ic):
    """A hand bell with its clapper: the invitations to come back."""
    # The flanks leave the crown along its tangents, so the outline has no shoulder.
    d, r = math.hypot(27, 29), 20
    a = math.atan2(29, -27) + math.acos(r / d)
    lx, ly = 48 + r * math.cos(a), 41 + r * math.sin(a)
    dome = union(ic_circle(ic, 48, 41, r), ic_poly(ic, [(lx, ly), (48, 30), (96 - lx, ly), (75, 70), (21, 70)]))
    lip = ic_rbox(ic, 48, 71, 31, 5.5, 5)
    knob = stroke(ic_circle(ic, 48, 17, 4.5), 2.8 * ic.u)
    clapper = ic_circle(ic, 48, 82, 7)
    body = union(dome, lip)
    ic.draw(offset(union(body, clapper), 0, 2 * ic.u), BLACK, 0.2, blur=1.5)
    ic.draw(knob, ACCENT_DARK)
    ic.draw(clapper, ACCENT_DARK)
    ic.draw(offset(dome, 0, 2 * ic.u), ACCENT_DARK)
    ic.draw(dome, hexc("E8A13E"))
    ic.draw(lip, ACCENT)
    ic.draw(ic_arc(ic, 48, 41, 13, 200, 250, 2.2), hexc("FFE2AE"))
    ic.cv.dashes([ic.p(x, 66.5) for x in (26, 70)], hexc("FFE2AE"), 1.6 * ic.u, 3.5 * ic.u, 7.0 * ic.u,
                 closed=False)


def icon_video(ic, col):
    strip = ic_rbox(ic, 48, 48, 36, 27, 6)
    holes = [ic_rbox(ic, x, y, 2.8, 2.6, 0.8) for x in range(24, 80, 12) for y in (27, 69)]
    ic.draw(strip, col)
    ic.erase(union(*holes))
    ic.erase(ic_poly(ic, [(41, 37), (60, 48), (41, 59)], 2))


def hand_shape(ic, dx=0.0, dy=0.0, k=1.0):
    def q(x, y):
        return ((x * k + dx), (y * k + dy))
    finger = ic_seg(ic, q(46, 28), q(46, 56), 7.5 * k)
    palm = ic_rbox(ic, *q(56, 68), 17 * k, 16 * k, 9 * k)
    knuckles = union(ic_seg(ic, q(58, 50), q(58, 58), 6.5 * k), ic_seg(ic, q(69, 53), q(69, 60), 6 * k))
    thumb = ic_seg(ic, q(40, 66), q(30, 55), 6.2 * k)
    return union(finger, palm, knuckles, thumb)


def draw_hand(ic, dx=0.0, dy=0.0, k=1.0, fill=CARD, line=INK):
    h = hand_shape(ic, dx, dy, k)
    ic.draw(h, line)
    ic.draw(lambda X, Y: h(X, Y) + 3.2 * k * ic.u, fill)
    # the lines between fingers
    ic.draw(union(ic_seg(ic, (53.5 * k + dx, 47 * k + dy), (53.5 * k + dx, 60 * k + dy), 1.3 * k),
                  ic_seg(ic, (64 * k + dx, 52 * k + dy), (64 * k + dx, 62 * k + dy), 1.3 * k)), line)


def icon_hand(ic):
    draw_hand(ic, 0, 6)
    ic.draw(union(ic_arc(ic, 46, 30, 14, 210, 330, 2.6), ic_arc(ic, 46, 30, 22, 215, 325, 2.6)), ACCENT)


def clock_image(size=128):
    ic = Icon(size, 128.0)
    ic.draw(ic_rbox(ic, 64, 10, 9, 5, 2), INK)
    ic.draw(ic_rbox(ic, 64, 16, 4, 4), INK)
    ic.draw(ic_circle(ic, 64, 66, 50), BLACK, 0.2, blur=3)
    ic.draw(ic_circle(ic, 64, 64, 50), INK)
    ic.draw(ic_circle(ic, 64, 64, 43), CARD)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        r0 = 31 if k % 3 == 0 else 35
        w = 3.0 if k % 3 == 0 else 1.8
        ic.draw(ic_seg(ic, (64 + r0 * math.cos(a), 64 + r0 * math.sin(a)),
                       (64 + 39 * math.cos(a), 64 + 39 * math.sin(a)), w), INK if k % 3 == 0 else INK2)
    return ic.cv.image()


def clock_hand_image(size=128):
    # The hand turns about the picture centre, which is also the centre of the clock face.
    ic = Icon(size, 128.0)
    ic.draw(ic_poly(ic, [(61, 66), (67, 66), (65.2, 27), (62.8, 27)], 1.2), INK)
    ic.draw(ic_circle(ic, 64, 64, 6.5), ACCENT)
    ic.draw(ic_circle(ic, 64, 64, 2.2), INK)
    return ic.cv.image()


# ---------------------------------------------------------------- power icons (128)

def patch_outline(ic, x, y, s, col=INK, fill=None, w=2.6):
    f = ic_rbox(ic, x + s / 2, y + s / 2, s / 2 - 1.5, s / 2 - 1.5, s * 0.16)
    if fill is not None:
        ic.draw(f, fill)
    ic.draw(stroke(f, w * ic.u), col)


def chevron(ic, cx, cy, k, col):
    ic.draw(union(ic_seg(ic, (cx - 3 * k, cy - 6 * k), (cx + 3 * k, cy), 2.6 * k),
                  ic_seg(ic, (cx + 3 * k, cy), (cx - 3 * k, cy + 6 * k), 2.6 * k)), col)


def bullseye(ic, cx, cy, k, col):
    ic.draw(union(stroke(ic_circle(ic, cx, cy, 7 * k), 1.8 * k * ic.u), ic_circle(ic, cx, cy, 2.6 * k)), col)


def power_drag(ic, mark):
    for i in range(3):
        x = 10 + i * 38
        patch_outline(ic, x, 14, 32, fill=hexc("F1E3CF") if i < 2 else None)
        if i < 2:
            (chevron if mark == "next" else bullseye)(ic, x + 16, 30, 1.3, ACCENT)
    # the finger's trail under the patches it swept, ending at the fingertip
    path = [ic.p(12 + t, 58 + 3 * math.sin(t / 70 * math.pi)) for t in range(0, 71, 2)]
    ic.cv.dashes(path, ACCENT, 4.2 * ic.u, 7 * ic.u, 11 * ic.u, closed=False)
    draw_hand(ic, 52, 34, 0.85)


def power_magic(ic):
    s = 21
    x0, y0 = 8, 56
    plus = {(1, 0), (0, 1), (1, 1), (2, 1), (1, 2)}
    for r in range(3):
        for c in range(3):
            patch_outline(ic, x0 + c * s, y0 + r * s, s, fill=ACCENT_LIGHT if (c, r) in plus else None, w=2.2)
    ic.draw(ic_seg(ic, (116, 14), (66, 64), 4.8), INK)
    ic.draw(ic_seg(ic, (74, 56), (66, 64), 4.8), ACCENT)
    ic.draw(ic_seg(ic, (79, 51), (77, 53), 4.8), CARD)
    for cx, cy, k in ((58, 46, 1.0), (84, 74, 0.5), (36, 40, 0.55), (96, 52, 0.4)):
        ic.draw(ic_poly(ic, star_points(cx, cy, 12 * k, 3.2 * k, n=4), 0.5), ACCENT)


def power_compass(ic):
    c = 64
    for k in range(4):
        arm = union(ic_seg(ic, (c, c - 14), (c, c - 44), 4.5),
                    ic_poly(ic, [(c - 14, c - 36), (c, c - 54), (c + 14, c - 36)], 2))
        ic.draw(rotated(arm, c * ic.u, c * ic.u, k * 90), INK)
    ic.draw(ic_circle(ic, c, c, 13), ACCENT)
    ic.draw(stroke(ic_circle(ic, c, c, 13), 2.2 * ic.u), INK)


def power_plus(ic):
    s = 21
    x0 = y0 = 64 - 2.5 * s
    for r in range(5):
        for c in range(5):
            on = r == 2 or c == 2
            patch_outline(ic, x0 + c * s, y0 + r * s, s, fill=ACCENT_LIGHT if on else None, w=1.7)
    ic.draw(union(ic_seg(ic, (x0 + 10, 64), (x0 + 5 * s - 10, 64), 3.2),
                  ic_seg(ic, (64, y0 + 10), (64, y0 + 5 * s - 10), 3.2)), ACCENT)


def double_arrow(ic, a, b, col, w=4.5, head=12):
    (ax, ay), (bx, by) = a, b
    L = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / L, (by - ay) / L
    nx, ny = -uy, ux
    shaft = ic_seg(ic, (ax + ux * head, ay + uy * head), (bx - ux * head, by - uy * head), w)
    h1 = ic_poly(ic, [(ax, ay), (ax + ux * head * 1.4 + nx * head, ay + uy * head * 1.4 + ny * head),
                      (ax + ux * head * 1.4 - nx * head, ay + uy * head * 1.4 - ny * head)], 2)
    h2 = ic_poly(ic, [(bx, by), (bx - ux * head * 1.4 - nx * head, by - uy * head * 1.4 - ny * head),
                      (bx - ux * head * 1.4 + nx * head, by - uy * head * 1.4 + ny * head)], 2)
    ic.draw(union(shaft, h1, h2), col)


def power_line(ic, horizontal):
    s = 26
    for i in range(4):
        x, y = (12 + i * s, 66) if horizontal else (66, 12 + i * s)
        patch_outline(ic, x, y, s, fill=ACCENT_LIGHT, w=2.4)
    if horizontal:
        double_arrow(ic, (10, 42), (118, 42), INK, w=4.2, head=11)
    else:
        double_arrow(ic, (42, 10), (42, 118), INK, w=4.2, head=11)


def power_image(name, size=128):
    ic = Icon(size, 128.0)
    {"DragNextFlip": lambda: power_drag(ic, "next"),
     "DragTargetFlip": lambda: power_drag(ic, "target"),
     "MagicalTile": lambda: power_magic(ic),
     "DirectionFlip": lambda: power_compass(ic),
     "PlusFlip": lambda: power_plus(ic),
     "HorizontalLine": lambda: power_line(ic, True),
     "VerticalLine": lambda: power_line(ic, False)}[name]()
    return ic.cv.image()


# ---------------------------------------------------------------- backgrounds

def linen_tile(size=192, seed=7):
    """A square of the linen that repeats seamlessly both ways (its size a multiple of 64 and of the 3 px weave),
    so a screen's background is one small picture drawn in tiles."""
    rng = np.random.default_rng(seed)
    period = 64
    yy = np.arange(size) + 0.5
    xx = np.arange(size) + 0.5
    rows = int(size / 1.5)
    row_slub = rng.normal(0, 1, rows)
    col_slub = rng.normal(0, 1, int(period / 1.5))
    ry = np.interp(yy / 1.5, np.arange(rows + 1), np.append(row_slub, row_slub[0]))[:, None]
    cx = np.interp((xx % period) / 1.5, np.arange(col_slub.size + 1), np.append(col_slub, col_slub[0]))[None, :]
    over = np.sign(np.sin(xx * math.pi / 1.5)[None, :] * np.sin(yy * math.pi / 1.5)[:, None])
    k = 1.0 + 0.010 * np.where(over > 0, ry, cx) + 0.006 * over
    cv = Canvas(size, size, ss=1)
    cv.fill_rgb(LINEN[None, None, :] * k[..., None])
    return cv.image()


def background_image(w=720, h=1280):
    cv = Canvas(w, h, ss=1)
    cv.fill_rgb(linen_field(w, h, 1))
    return cv.image()


def logo_image():
    w, h = 512, 160
    cv = Canvas(w, h)
    s = 44
    q0x, q0y = w / 2 - 1.5 * s, h / 2 - 1.5 * s
    half = 1.5 * s + 9
    back = rbox(w / 2, h / 2, half, half, 14)
    # a thread leaves the quilt on both sides: a loose end to the left, a needle to the right
    left = [(w / 2 - half - t, h / 2 + 12 + 16 * math.sin(t / 150 * 2 * math.pi)) for t in range(0, 151, 2)]
    cv.dashes(left, ACCENT, 3.0, 6, 11, closed=False, phase=4)
    ex, ey = 420, 86
    right = [(w / 2 + half + t * (ex - w / 2 - half) / 100,
              h / 2 + 12 + (ey - h / 2 - 12) * t / 100 - 18 * math.sin(t / 100 * math.pi)) for t in range(0, 101, 2)]
    cv.dashes(right, ACCENT, 3.0, 6, 11, closed=False, phase=4)
    cv.draw(offset(back, 0, 3), BLACK, 0.2, blur=4)
    cv.draw(back, BOARD)
    cv.draw(stroke(rbox(w / 2, h / 2, 1.5 * s + 4.5, 1.5 * s + 4.5, 10), 0.8), hexc("9E8A70"), 0.8)
    layout = [[4, 2, 6], [5, 1, 3], [7, 6, 4]]
    for r in range(3):
        for c in range(3):
            draw_tile(cv, q0x + c * s, q0y + r * s, s, layout[r][c])
    # the needle, eye at the thread's end and point up to the right
    px, py = 476, 40
    needle = union(segment(ex - 4, ey + 3, px, py, 2.8), segment(px - 10, py + 8, px + 3, py - 2, 1.2))
    cv.draw(offset(needle, 0, 2), BLACK, 0.2, blur=1.5)
    cv.draw(needle, hexc("8E8880"))
    cv.draw(segment(ex + 2, ey - 2, px - 6, py + 6, 0.9), hexc("D8D4CE"))
    ang = math.degrees(math.atan2(py - ey, px - ex))
    cv.erase(ellipse(ex + 3, ey - 1.5, 4.5, 1.2, ang))
    cv.draw(segment(ex - 2, ey + 1, ex + 2, ey - 2, 1.5), ACCENT)
    return cv.image()


PATTERN_SCHEMES = [
    ["F6F0E4", "F0E442", "E69F00"],
    ["56B4E9", "009E73", "F6F0E4"],
    ["D55E00", "E69F00", "F6F0E4"],
    ["1F3B5A", "56B4E9", "F6F0E4"],
]


def draw_patchwork(cv, k, w, h, s):
    """Scheme k's patchwork in cells of side s over a w x h canvas, with dashed seams between them."""
    cols = [mix(hexc(c), CARD, 0.78) for c in PATTERN_SCHEMES[k]]
    seam_col = mix(INK2, CARD, 0.55)
    rows_n, cols_n = int(math.ceil(h / s)), int(math.ceil(w / s))
    cv.fill_rgb(CARD)
    for r in range(rows_n):
        for c in range(cols_n):
            x, y = c * s, r * s
            box = (x, y, x + s, y + s)
            cell = rbox(x + s / 2, y + s / 2, s / 2, s / 2)
            if k == 0:
                cv.draw(cell, cols[(r + c) % 2])
                cv.draw(rbox(x + s / 2, y + s / 2, s * 0.2, s * 0.2), cols[2], 0.6, box)
            elif k == 1:
                cv.draw(cell, cols[0])
                tri = polygon([(x, y), (x + s, y), (x, y + s)]) if (r + c) % 2 == 0 else \
                    polygon([(x + s, y), (x + s, y + s), (x, y)])
                cv.draw(tri, cols[1], 1.0, box)
            elif k == 2:
                for i in range(3):
                    for j in range(3):
                        t = s / 3
                        cv.draw(rbox(x + (j + 0.5) * t, y + (i + 0.5) * t, t / 2, t / 2),
                                cols[(i + j + r + c) % 2 if (i * 3 + j) % 2 == 0 else 2], 1.0, box)
            else:
                for i in range(4):
                    t = s / 4
                    horizontal = (r + c) % 2 == 0
                    band = rbox(x + s / 2, y + (i + 0.5) * t, s / 2, t / 2) if horizontal else \
                        rbox(x + (i + 0.5) * t, y + s / 2, t / 2, s / 2)
                    cv.draw(band, cols[[0, 2, 1, 2][i]], 1.0, box)
    lines = [((i * s, 0), (i * s, h)) for i in range(cols_n + 1)] + \
        [((0, j * s), (w, j * s)) for j in range(rows_n + 1)]
    q = s / 64  # the seams keep their size relative to the cell
    for a, b in lines:
        cv.dashes([a, b], seam_col, 1.6 * q, 5 * q, 8 * q, closed=False, phase=1.5 * q)


def pattern_bg_image(k, size=256):
    """Soft, tileable patchwork behind a picture-level button."""
    cv = Canvas(size, size, ss=2)
    draw_patchwork(cv, k, size, size, size / 4)  # 8 divides 256: the seams' dashes tile seamlessly
    return cv.image()


def fabric_strip_image(k, w, h, cell, radius=14.0, hem=True):
    """A strip of scheme k's patchwork with rounded corners, a soft shadow and (where the button's
    label leaves room for it) a stitched hem: the frame of a level-list or language button, drawn at
    the size it is shown."""
    ss = 2
    cloth = Canvas(w, h, ss=ss)
    draw_patchwork(cloth, k, w, h, cell)
    cx, cy, hw, hh = w / 2, h / 2 - 1, w / 2 - 3, h / 2 - 4
    body = rbox(cx, cy, hw, hh, radius)
    cv = Canvas(w, h, ss=ss)
    cv.draw(offset(body, 0, 2.0), BLACK, 0.16, blur=3.0)
    sl, X, Y = cv.region(None)
    a = cv.coverage(np.broadcast_to(body(X, Y), (Y.shape[0], X.shape[1])), 0.0)[..., None]
    cv.px[sl] = cloth.px[sl] * a + cv.px[sl] * (1 - a)
    if hem:
        thread = mix(hexc(PATTERN_SCHEMES[k][0]), INK, 0.35)
        cv.dashes(rounded_rect_path(cx, cy, hw - 5, hh - 5, radius - 5), thread, 1.5, 6, 10, alpha=0.55)
    return cv.image()


# ---------------------------------------------------------------- the set

def build_all():
    """Every picture by resource path (without extension)."""
    pics = {}
    for v in range(len(PALETTE)):
        img = tile_image(v)
        pics[f"Tiles/{v}"] = img
        pics[f"{v}"] = img  # the level editor's cell pictures
    pics["Tiles/Arrow"] = arrow_image()
    pics["Tiles/Outline"] = outline_image()
    pics["LightOut/Off"] = lightout_image(False)
    pics["LightOut/On"] = lightout_image(True)

    pics["UI/Background"] = background_image()
    pics["UI/LinenTile"] = linen_tile()
    pics["UI/Board"] = board_image()
    pics["HowToPlay/Board"] = board_image(96)
    pics["UI/Card"] = panel(96, 8, 18, CARD, shadow=(SHADOW_ALPHA, 2.0, 5.0))
    pics["UI/Button"] = panel(96, 6, 22, ACCENT_DEEP, seam=(mix(ACCENT, WHITE, 0.45), 0.9, 1.6), seam_inset=6.5,
                              lip=ACCENT_DEEP_LIP, shadow=(0.22, 2.0, 3.0), gradient=0.03)
    pics["UI/ButtonLight"] = panel(96, 6, 22, CARD, seam=(INK, 0.45, 1.4), seam_inset=6.5,
                                   lip=hexc("D9D2C6"), shadow=(0.18, 2.0, 3.0), gradient=0.03)
    pics["UI/ButtonGreen"] = panel(96, 6, 22, SUCCESS, seam=(mix(SUCCESS, WHITE, 0.55), 0.9, 1.6),
                                   seam_inset=6.5, lip=hexc("2C6A41"), shadow=(0.22, 2.0, 3.0), gradient=0.05)
    pics["UI/LevelButton"] = panel(96, 6, 16, hexc("F6F0E4"), seam=(INK2, 0.45, 1.3), seam_inset=6,
                                   lip=hexc("DCD2C1"), shadow=(0.16, 2.0, 3.0))
    pics["UI/LevelButtonLocked"] = panel(96, 6, 16, LOCKED, seam=(hexc("8A8379"), 0.7, 1.3), seam_inset=6,
                                         lip=hexc("9C958B"), shadow=(0.12, 2.0, 3.0))
    pics["UI/FocusRing"] = focus_ring_image()
    pics["UI/Toast"] = panel(96, 6, 40, INK, seam=(mix(INK, WHITE, 0.35), 0.8, 1.3), seam_inset=7,
                             shadow=(0.25, 2.0, 4.0))
    pics["UI/Logo"] = logo_image()
    for k in range(4):
        pics[f"UI/PatternBg{k}"] = pattern_bg_image(k)
        pics[f"UI/ListStrip{k}"] = fabric_strip_image(k, 600, 136, 17, hem=False)
        pics[f"UI/LanguageStrip{k}"] = fabric_strip_image(k, 500, 104, 26)
        pics[f"UI/PatchSquare{k}"] = fabric_strip_image(k, 96, 96, 24)  # a game of the "more games" list

    line_icons = {
        "Close": icon_close, "Back": lambda ic, c: icon_arrow(ic, c, False),
        "Next": lambda ic, c: icon_arrow(ic, c, True), "Play": icon_play, "Home": icon_home,
        "Replay": icon_replay, "Undo": icon_undo, "Hint": icon_hint, "Settings": icon_settings,
        "Lock": icon_lock, "Zoom": icon_zoom,
        "SoundOn": lambda ic, c: icon_sound(ic, c, True), "SoundOff": lambda ic, c: icon_sound(ic, c, False),
        "MusicOn": lambda ic, c: icon_music(ic, c, True), "MusicOff": lambda ic, c: icon_music(ic, c, False),
        "Video": icon_video, "StarEmpty": icon_star_empty,
    }
    for name, fn in line_icons.items():
        for suffix, col in (("", INK), ("White", WHITE)):
            ic = Icon()
            fn(ic, col)
            pics[f"Icons/{name}{suffix}"] = ic.cv.image()
    for name, fn in (("Star", icon_star), ("Trophy", icon_trophy), ("Gift", icon_gift)):
        for suffix, mono in (("", False), ("White", True)):
            ic = Icon()
            fn(ic, WHITE, mono)
            pics[f"Icons/{name}{suffix}"] = ic.cv.image()
    ic = Icon()
    icon_coin(ic)
    pics["Icons/Coin"] = ic.cv.image()
    ic = Icon()
    icon_hand(ic)
    pics["Icons/Hand"] = ic.cv.image()
    ic = Icon()
    icon_bell(ic)
    pics["Icons/Bell"] = ic.cv.image()
    pics["Icons/Clock"] = clock_image()
    pics["Icons/ClockHand"] = clock_hand_image()

    for name in ("DragNextFlip", "DragTargetFlip", "MagicalTile", "DirectionFlip", "PlusFlip",
                 "HorizontalLine", "VerticalLine"):
        pics[f"Powers/{name}"] = power_image(name)
    add_quick_pictures(pics)
    add_menu_pictures(pics)
    return pics


# ---------------------------------------------------------------- quick actions and notifications

def icon_fan(ic, col):
    """Three petals fanning out from the lower left corner: the quick-actions button."""
    petals = [ic_circle(ic, 28, 68, 9)]
    for deg in (0, 45, 90):
        a = math.radians(deg)
        x, y = 28 + 38 * math.cos(a), 68 - 38 * math.sin(a)
        petals.append(ic_circle(ic, x, y, 8))
        petals.append(ic_seg(ic, (28, 68), (x, y), 3.2))
    ic.draw(union(*petals), col)


def icon_globe(ic, col):
    ring = stroke(ic_circle(ic, 48, 48, 32), 4.2 * ic.u)
    meridian = stroke(ellipse(48 * ic.u, 48 * ic.u, 14 * ic.u, 32 * ic.u), 3.4 * ic.u)
    lines = union(ic_seg(ic, (16, 48), (80, 48), 1.7), ic_seg(ic, (22, 32), (74, 32), 1.7),
                  ic_seg(ic, (22, 64), (74, 64), 1.7))
    ic.draw(union(ring, intersect(union(meridian, lines), ic_circle(ic, 48, 48, 32))), col)


def notification_icon(size=256):
    """The large icon of the come-back invitations: four patches of the quilt on the accent."""
    cv = Canvas(size, size)
    s = size
    face = rbox(s / 2, s / 2, s / 2 - 8, s / 2 - 8, s * 0.2)
    cv.draw(offset(face, 0, 4), BLACK, 0.22, blur=5)
    cv.draw(face, ACCENT)
    cv.draw(stroke(rbox(s / 2, s / 2, s / 2 - 22, s / 2 - 22, s * 0.16), 2.0), ACCENT_LIGHT, 0.9)
    cell = (s - 2 * 52) / 2
    for k, value in enumerate((3, 5, 6, 2)):
        draw_tile(cv, 52 + (k % 2) * cell, 52 + (k // 2) * cell, cell, value)
    return cv.image()


def add_quick_pictures(pics):
    for name, fn in (("QuickMenu", icon_fan), ("Globe", icon_globe)):
        for suffix, col in (("", INK), ("White", WHITE)):
            ic = Icon()
            fn(ic, col)
            pics[f"Icons/{name}{suffix}"] = ic.cv.image()
    pics["Notifications/notify_icon_big"] = notification_icon()


# ---------------------------------------------------------------- settings and language screens

def icon_help(ic, col):
    hook = union(ic_arc(ic, 48, 36, 15, 180, 45, W), ic_seg(ic, (58.6, 46.6), (48, 56), W),
                 ic_seg(ic, (48, 56), (48, 62), W))
    ic.draw(union(hook, ic_circle(ic, 48, 76, 5.5)), col)


def icon_info(ic, col):
    ic.draw(union(stroke(ic_circle(ic, 48, 48, 33), 4.2 * ic.u), ic_circle(ic, 48, 32, 5.2),
                  ic_seg(ic, (48, 45), (48, 66), W)), col)


def icon_share(ic, col):
    nodes = union(ic_circle(ic, 68, 26, 10), ic_circle(ic, 28, 48, 10), ic_circle(ic, 68, 70, 10))
    ic.draw(union(nodes, ic_seg(ic, (28, 48), (68, 26), 3.6), ic_seg(ic, (28, 48), (68, 70), 3.6)), col)


def icon_check(ic, col):
    ic.draw(union(ic_seg(ic, (22, 50), (40, 68), 6.5), ic_seg(ic, (40, 68), (74, 30), 6.5)), col)


def icon_shield(ic, col):
    outline = ic_poly(ic, [(48, 14), (76, 24), (74, 52), (48, 82), (22, 52), (20, 24)], 4)
    ic.draw(stroke(outline, 4.2 * ic.u), col)
    ic.draw(union(ic_seg(ic, (36, 48), (45, 57), 4.2), ic_seg(ic, (45, 57), (61, 38), 4.2)), col)


def icon_games(ic, col):
    ic.draw(union(*[ic_rbox(ic, x, y, 13, 13, 4) for x in (31, 65) for y in (31, 65)]), col)


def icon_facebook(ic, col):
    letter = union(ic_arc(ic, 62, 34, 11, 180, 300, W), ic_seg(ic, (51, 34), (51, 78), W),
                   ic_seg(ic, (40, 48), (64, 48), W))
    ic.draw(subtract(ic_rbox(ic, 48, 48, 34, 34, 9), letter), col)


def icon_bird(ic, col):
    body = union(ellipse(46 * ic.u, 56 * ic.u, 26 * ic.u, 15 * ic.u, -18), ic_circle(ic, 66, 36, 11))
    beak = ic_poly(ic, [(74, 31), (86, 30), (76, 40)], 1)
    tail = ic_poly(ic, [(26, 60), (10, 52), (16, 70)], 1)
    wing = ic_poly(ic, [(30, 50), (50, 44), (56, 58)], 2)
    ic.draw(union(body, beak, tail), col)
    ic.erase(stroke(wing, 1.6 * ic.u))
    ic.erase(ic_circle(ic, 69, 34, 2.6))


def check_badge(size=96):
    ic = Icon(size)
    ic.draw(ic_circle(ic, 48, 50, 40), BLACK, 0.2, blur=2)
    ic.draw(ic_circle(ic, 48, 48, 40), SUCCESS)
    ic.draw(stroke(ic_circle(ic, 48, 48, 33), 1.0 * ic.u), mix(SUCCESS, WHITE, 0.5))
    icon_check(ic, WHITE)
    return ic.cv.image()


def toggle_image(on, w=144, h=80):
    cv = Canvas(w, h)
    r = h / 2 - 6
    track = rbox(w / 2, h / 2, w / 2 - 6, r, r)
    cv.draw(offset(track, 0, 2), BLACK, 0.18, blur=2.5)
    cv.draw(track, SUCCESS if on else LOCKED)
    cv.draw(stroke(rbox(w / 2, h / 2, w / 2 - 11, r - 5, r - 5), 0.6), WHITE, 0.55)
    kx = w - 6 - r if on else 6 + r
    cv.draw(offset(circle(kx, h / 2, r - 7), 0, 2), BLACK, 0.25, blur=2)
    cv.draw(circle(kx, h / 2, r - 7), CARD)
    return cv.image()


def flag_image(code, w=120, h=80):
    """A flag on a small stitched patch: rounded, with a soft shadow."""
    cv = Canvas(w, h)
    m, rad = 5, 9
    hw, hh = w / 2 - m, h / 2 - m
    cx, cy = w / 2, h / 2
    field = rbox(cx, cy, hw, hh, rad)
    x0, y0, x1, y1 = cx - hw, cy - hh, cx + hw, cy + hh

    def band(i, n, vertical, col):
        if vertical:
            a, b = x0 + (x1 - x0) * i / n, x0 + (x1 - x0) * (i + 1) / n
            box = rbox((a + b) / 2, cy, (b - a) / 2 + 0.3, hh)
        else:
            a, b = y0 + (y1 - y0) * i / n, y0 + (y1 - y0) * (i + 1) / n
            box = rbox(cx, (a + b) / 2, hw, (b - a) / 2 + 0.3)
        cv.draw(intersect(field, box), col)

    cv.draw(offset(field, 0, 2), BLACK, 0.22, blur=2.5)
    if code == "fr":
        for i, c in enumerate(("0055A4", "FFFFFF", "EF4135")):
            band(i, 3, True, hexc(c))
    elif code == "de":
        for i, c in enumerate(("1A1A1A", "DD0000", "FFCE00")):
            band(i, 3, False, hexc(c))
    elif code == "ru":
        for i, c in enumerate(("FFFFFF", "0039A6", "D52B1E")):
            band(i, 3, False, hexc(c))
    elif code == "vi":
        cv.draw(field, hexc("DA251D"))
        cv.draw(polygon(star_points(cx, cy + 1, hh * 0.62, hh * 0.25)), hexc("FFFF00"))
    elif code == "zh-CHS":
        cv.draw(field, hexc("DE2910"))
        u = (y1 - y0) / 20
        gold = hexc("FFDE00")
        cv.draw(polygon(star_points(x0 + 5 * u, y0 + 5 * u, 3 * u, 1.15 * u)), gold)
        for sx, sy in ((10, 2), (12, 4), (12, 7), (10, 9)):
            ang = math.degrees(math.atan2(y0 + 5 * u - (y0 + sy * u), x0 + 5 * u - (x0 + sx * u)))
            cv.draw(polygon(star_points(x0 + sx * u, y0 + sy * u, u, 0.38 * u, start=ang)), gold)
    else:  # en: the union flag
        blue, red = hexc("012169"), hexc("C8102E")
        cv.draw(field, blue)
        diag = union(segment(x0, y0, x1, y1, h * 0.12), segment(x0, y1, x1, y0, h * 0.12))
        cv.draw(intersect(field, diag), WHITE)
        reds = union(segment(x0, y0, x1, y1, h * 0.04), segment(x0, y1, x1, y0, h * 0.04))
        cv.draw(intersect(field, reds), red)
        cross = union(rbox(cx, cy, hw, h * 0.11), rbox(cx, cy, h * 0.11, hh))
        cv.draw(intersect(field, cross), WHITE)
        cv.draw(intersect(field, union(rbox(cx, cy, hw, h * 0.065), rbox(cx, cy, h * 0.065, hh))), red)
    cv.draw(stroke(rbox(cx, cy, hw - 3.5, hh - 3.5, rad - 3), 0.5), WHITE, 0.5)
    return cv.image()


def add_menu_pictures(pics):
    for name, fn in (("Help", icon_help), ("Info", icon_info), ("Share", icon_share), ("Check", icon_check),
                     ("Shield", icon_shield), ("Games", icon_games), ("Facebook", icon_facebook),
                     ("Bird", icon_bird)):
        for suffix, col in (("", INK), ("White", WHITE)):
            ic = Icon()
            fn(ic, col)
            pics[f"Icons/{name}{suffix}"] = ic.cv.image()
    pics["Icons/CheckBadge"] = check_badge()
    pics["UI/ToggleOn"] = toggle_image(True)
    pics["UI/ToggleOff"] = toggle_image(False)
    for code in ("en", "fr", "de", "ru", "vi", "zh-CHS"):
        pics[f"Flags/{code}"] = flag_image(code)


def contact_sheet(pics, cell=136):
    """All pictures on a grey-and-linen checker, each fitted into a cell, for looking at the set."""
    names = sorted(pics)
    cols = 10
    rows = (len(names) + cols - 1) // cols
    sheet = np.zeros((rows * cell, cols * cell, 3), np.float32)
    yy, xx = np.mgrid[0:rows * cell, 0:cols * cell]
    checker = ((yy // 8 + xx // 8) % 2)[..., None]
    sheet[:] = np.where(checker, 0.80, 0.62)
    for i, name in enumerate(names):
        img = pics[name].astype(np.float32) / 255.0
        h, w = img.shape[:2]
        step = max(1, int(math.ceil(max(h, w) / (cell - 8))))
        small = img[::step, ::step]
        sh, sw = small.shape[:2]
        y0 = (i // cols) * cell + (cell - sh) // 2
        x0 = (i % cols) * cell + (cell - sw) // 2
        a = small[..., 3:]
        region = sheet[y0:y0 + sh, x0:x0 + sw]
        region[:] = small[..., :3] * a + region * (1 - a)
    out = np.concatenate([sheet, np.ones(sheet.shape[:2] + (1,), np.float32)], axis=2)
    return np.clip(np.round(out * 255), 0, 255).astype(np.uint8)


def main(argv):
    ap = argparse.ArgumentParser(description="Draw the game's pictures.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="the Sprites folder to write into")
    ap.add_argument("--sheet", help="also write a contact sheet of every picture to this PNG")
    args = ap.parse_args(argv)
    pics = build_all()
    total = 0
    for name, img in sorted(pics.items()):
        path = os.path.join(args.out, name + ".png")
        write_png(path, img)
        total += os.path.getsize(path)
    print(f"make_art: wrote {len(pics)} pictures, {total / 1024:.0f} KiB, to {args.out}")
    if args.sheet:
        write_png(args.sheet, contact_sheet(pics))
        print(f"make_art: contact sheet {args.sheet}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
