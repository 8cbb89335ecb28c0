#!/usr/bin/env python3
"""Draws the program's icon (a coaster hill on a sky tile) and writes it as a Windows .ico.

    python3 make_icon.py railkit.ico

Sizes 16, 24, 32, 48 and 64 are stored as 32-bit bitmaps, 256 as PNG, as Windows expects. The
picture is drawn per size with 4 x 4 samples per pixel, so small sizes stay sharp. Standard
library only; the output is the same on every run.
"""
import math
import struct
import sys
import zlib

SAMPLES = 4


def bezier(p0, p1, p2, p3, t):
    u = 1.0 - t
    return (u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
            u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1])


def track_polyline():
    """The hill in unit coordinates (0..1, y down): a lift, a drop and a small airtime hill."""
    curves = [
        ((0.06, 0.80), (0.26, 0.80), (0.30, 0.16), (0.44, 0.18)),
        ((0.44, 0.18), (0.58, 0.20), (0.58, 0.78), (0.71, 0.70)),
        ((0.71, 0.70), (0.81, 0.63), (0.85, 0.44), (0.95, 0.48)),
    ]
    points = []
    for c in curves:
        for i in range(24):
            points.append(bezier(*c, i / 24.0))
    points.append(curves[-1][3])
    return points


TRACK = track_polyline()
SUPPORT_XS = (0.20, 0.36, 0.52, 0.64, 0.84)
GROUND_Y = 0.84


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def track_distance(px, py):
    return min(segment_distance(px, py, TRACK[i], TRACK[i + 1]) for i in range(len(TRACK) - 1))


def track_height_at(x):
    """The track's y at plan position x (first crossing), or None."""
    for i in range(len(TRACK) - 1):
        (ax, ay), (bx, by) = TRACK[i], TRACK[i + 1]
        if min(ax, bx) <= x <= max(ax, bx) and ax != bx:
            return ay + (x - ax) / (bx - ax) * (by - ay)
    return None


SUPPORT_TOPS = [(x, track_height_at(x)) for x in SUPPORT_XS]


def inside_tile(x, y, radius):
    """The rounded square 0.02..0.98 with corner radius."""
    lo, hi = 0.02, 0.98
    if x < lo or x > hi or y < lo or y > hi:
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def colour_at(x, y, size):
    """RGBA (0..255 floats) of the point (x, y) in unit coordinates for an icon of size pixels."""
    px = 1.0 / size
    radius = 0.16
    if not inside_tile(x, y, radius):
        return (0.0, 0.0, 0.0, 0.0)
    # Edge of the tile: one pixel of dark blue.
    if not inside_tile_inset(x, y, radius, px):
        return (20.0, 50.0, 110.0, 255.0)
    rail = max(0.045, 1.6 * px)
    d = track_distance(x, y)
    if d <= rail:
        # Rail: red with a lighter upper edge.
        return (230.0, 40.0, 30.0, 255.0) if d <= rail * 0.55 else (150.0, 20.0, 20.0, 255.0)
    support = max(0.016, 0.9 * px)
    for sx, top in SUPPORT_TOPS:
        if top is not None and abs(x - sx) <= support and top <= y <= GROUND_Y:
            return (235.0, 235.0, 235.0, 255.0)
    if y >= GROUND_Y:
        return (60.0, 150.0, 60.0, 255.0)
    # Sky: light at the horizon, deeper at the top.
    t = (y - 0.02) / (GROUND_Y - 0.02)
    return (60.0 + 110.0 * t, 130.0 + 80.0 * t, 220.0 + 25.0 * t, 255.0)


def inside_tile_inset(x, y, radius, inset):
    lo, hi = 0.02 + inset, 0.98 - inset
    r = radius - inset
    if x < lo or x > hi or y < lo or y > hi:
        return False
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size):
    """Rows of (r, g, b, a) bytes, top row first, premultiplied averaging of the samples."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / size
                    y = (j + (sj + 0.5) / SAMPLES) / size
                    r, g, b, a = colour_at(x, y, size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3] > 0:
                rgb = [acc[k] / acc[3] for k in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(v)) for v in (*rgb, alpha)))
        rows.append(row)
    return rows


def bmp_entry(rows):
    """A 32-bit BITMAPINFOHEADER image with its AND mask, bottom row first."""
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def png_entry(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))

    ihdr = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'railkit.ico'
    sizes = (16, 24, 32, 48, 64, 256)
    images = [(s, png_entry(render(s)) if s == 256 else bmp_entry(render(s))) for s in sizes]
    data = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, blob in images:
        data += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        data += blob
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
