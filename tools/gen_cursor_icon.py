#!/usr/bin/env python3
"""Draws the program icon and the large cross-hair cursor.

Writes resources/glicon.ico (GLICON: a small globe lit by the sun from the
upper left, land from the classic land map, in 16, 24, 32, 48 and 64 pixel
sizes as 32-bit images with alpha, plus a 256-pixel PNG image) and
resources/glcross.cur (GLCROSS: a 32 x 32 32-bit cross-hair whose hot spot,
column 16 and row 15, is the crossing point).

Python 3 standard library only.  The output depends on the land map and this
script alone, so running it twice gives the same files.

Usage: tools/gen_cursor_icon.py [--landmap FILE] [--out DIR] [--preview DIR]
"""
import argparse
import math
import os
import re
import struct
import zlib

from pack_landmap import HEIGHT as MAP_HEIGHT, ROW_BYTES, WIDTH as MAP_WIDTH, unpack

ICON_SIZES = (16, 24, 32, 48, 64)
PNG_SIZE = 256

# The globe is seen from above the Gulf of Guinea so that Europe and Africa
# face the viewer; the sun stands to the upper left, so the night side and
# its twilight fall to the lower right.
VIEW_LAT = 20.0
VIEW_LON = 12.0
SUN = (-0.55, 0.50, 0.67)

LAND = (72, 150, 64)
WATER = (34, 96, 204)
NIGHT_LAND = (22, 30, 38)
NIGHT_WATER = (10, 16, 44)
RIM = (150, 200, 255)

CURSOR_SIZE = 32
HOT_X, HOT_Y = 16, 15
CROSS_CORE = (200, 16, 16)
CROSS_HALO = (255, 255, 255)


def read_landmap(path):
    """The land map as rows of 0/1 bytes, north row first."""
    with open(path) as f:
        text = f.read()
    body = text[text.index("LandMapPacked[] = {"):]
    body = body[:body.index("};")]
    plane = unpack(bytes(int(h, 16) for h in re.findall(r"0x([0-9a-fA-F]{2})", body)))
    rows = [bytes((plane[r * ROW_BYTES + c // 8] >> (7 - c % 8)) & 1 for c in range(MAP_WIDTH))
            for r in range(MAP_HEIGHT)]
    rows.reverse()  # the packed map starts with the southern row
    return rows


def normalise(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def smoothstep(lo, hi, x):
    t = min(1.0, max(0.0, (x - lo) / (hi - lo)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def globe_sample(land, sun, u, v):
    """Colour and coverage of the globe at (u, v), the unit disc, y up."""
    r2 = u * u + v * v
    if r2 > 1.0:
        return None
    w = math.sqrt(1.0 - r2)
    # Turn the view-space point back to the globe: undo the tilt to the view
    # latitude, then read latitude and longitude.
    phi = math.radians(VIEW_LAT)
    y = v * math.cos(phi) + w * math.sin(phi)
    z = -v * math.sin(phi) + w * math.cos(phi)
    lat = math.degrees(math.asin(max(-1.0, min(1.0, y))))
    lon = math.degrees(math.atan2(u, z)) + VIEW_LON
    lon = (lon + 180.0) % 360.0 - 180.0
    row = min(MAP_HEIGHT - 1, int((90.0 - lat) / 180.0 * MAP_HEIGHT))
    col = min(MAP_WIDTH - 1, int((lon + 180.0) / 360.0 * MAP_WIDTH))
    is_land = land[row][col]
    light = u * sun[0] + v * sun[1] + w * sun[2]
    day = mix(WATER, LAND, is_land)
    night = mix(NIGHT_WATER, NIGHT_LAND, is_land)
    colour = mix(night, day, smoothstep(-0.12, 0.18, light) * (0.55 + 0.45 * max(0.0, light)))
    # A faint bright limb reads as an atmosphere and keeps the dark side's
    # outline visible on a dark desktop.
    colour = mix(colour, RIM, 0.55 * smoothstep(0.80, 1.0, math.sqrt(r2)))
    return colour


def draw_globe(land, size):
    """size x size RGBA rows, top row first, the globe anti-aliased by
    supersampling."""
    sun = normalise(SUN)
    sub = 16 if size <= 32 else (8 if size <= 64 else 3)
    radius = size / 2.0 - (0.5 if size <= 32 else size / 64.0)
    centre = size / 2.0
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(sub):
                for sx in range(sub):
                    x = px + (sx + 0.5) / sub
                    y = py + (sy + 0.5) / sub
                    c = globe_sample(land, sun, (x - centre) / radius, (centre - y) / radius)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / hits)) for i in range(3))
                           + (int(round(255.0 * hits / (sub * sub))),))
        rows.append(row)
    return rows


def draw_cross():
    """The cross-hair: a red cross through the hot spot with a gap round it,
    a ring, and a white halo so that it shows on land, sea and black."""
    size = CURSOR_SIZE
    core = [[0.0] * size for _ in range(size)]
    for i in range(1, size - 1):
        if abs(i - HOT_X) > 2:
            core[HOT_Y][i] = 1.0
        if abs(i - HOT_Y) > 2:
            core[i][HOT_X] = 1.0
    core[HOT_Y][HOT_X] = 1.0
    sub = 8
    ring = 7.0
    for py in range(size):
        for px in range(size):
            hits = 0
            for sy in range(sub):
                for sx in range(sub):
                    dx = px + (sx + 0.5) / sub - (HOT_X + 0.5)
                    dy = py + (sy + 0.5) / sub - (HOT_Y + 0.5)
                    if abs(math.sqrt(dx * dx + dy * dy) - ring) < 0.5:
                        hits += 1
            core[py][px] = max(core[py][px], hits / float(sub * sub))
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            halo = 0.0
            for ny in range(max(0, py - 1), min(size, py + 2)):
                for nx in range(max(0, px - 1), min(size, px + 2)):
                    halo = max(halo, core[ny][nx])
            a_core = core[py][px]
            a_halo = 0.75 * halo
            alpha = a_core + a_halo * (1.0 - a_core)
            if alpha <= 0.0:
                row.append((0, 0, 0, 0))
                continue
            colour = tuple((CROSS_CORE[i] * a_core + CROSS_HALO[i] * a_halo * (1.0 - a_core)) / alpha
                           for i in range(3))
            row.append(tuple(int(round(c)) for c in colour) + (int(round(255.0 * alpha)),))
        rows.append(row)
    return rows


def dib(rows):
    """A 32-bit icon image: BITMAPINFOHEADER of double height, BGRA rows
    bottom-up, then the 1-bit AND mask (set where fully transparent) that
    systems without alpha fall back on."""
    size = len(rows)
    mask_stride = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_stride * size, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def icon_file(kind, images):
    """An .ico (kind 1) or .cur (kind 2) file.  images: (size, data, a, b)
    where a, b are the planes and bit count of an icon entry or the hot spot
    of a cursor entry."""
    out = bytearray(struct.pack("<HHH", 0, kind, len(images)))
    offset = 6 + 16 * len(images)
    for size, data, a, b in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, a, b, len(data), offset)
        offset += len(data)
    for _, data, _, _ in images:
        out += data
    return bytes(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--landmap", default=os.path.join(root, "resources", "landmap_data.cpp"))
    parser.add_argument("--out", default=os.path.join(root, "resources"))
    parser.add_argument("--preview", help="also write each image as PNG into this folder")
    args = parser.parse_args()

    land = read_landmap(args.landmap)
    images = []
    previews = []
    for size in ICON_SIZES:
        rows = draw_globe(land, size)
        images.append((size, dib(rows), 1, 32))
        previews.append(("glicon-%d.png" % size, rows))
    big = draw_globe(land, PNG_SIZE)
    images.append((PNG_SIZE, png(big), 1, 32))
    previews.append(("glicon-%d.png" % PNG_SIZE, big))
    cross = draw_cross()
    previews.append(("glcross.png", cross))

    with open(os.path.join(args.out, "glicon.ico"), "wb") as f:
        f.write(icon_file(1, images))
    with open(os.path.join(args.out, "glcross.cur"), "wb") as f:
        f.write(icon_file(2, [(CURSOR_SIZE, dib(cross), HOT_X, HOT_Y)]))
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, rows in previews:
            with open(os.path.join(args.preview, name), "wb") as f:
                f.write(png(rows))


if __name__ == "__main__":
    main()
