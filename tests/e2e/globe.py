#!/usr/bin/env python3
"""The projection arithmetic the end-to-end cases check the viewer against,
in floating point.

  globe.py latlon CW CH D VIEWLAT VIEWLON PX PY   latitude and longitude of a client pixel
  globe.py distance LAT1 LON1 LAT2 LON2           great-circle kilometres
  globe.py count RGBFILE R G B [X0 Y0 X1 Y1]      pixels of a colour in a 1024-wide screenshot
"""
import math
import sys

EARTH_KM = 6371.0


def latlon(cw, ch, d, view_lat, view_lon, px, py):
    r = (d - 1) // 2
    x = px - (cw - d) // 2 - r
    y = (ch - 1 - py) - (ch - d) // 2 - r
    z = math.sqrt(max(r * (r + 1) - x * x - y * y, 0))
    rho = math.sqrt(x * x + y * y + z * z)
    phi = math.radians(view_lat)
    lat = math.degrees(math.asin((y * math.cos(phi) + z * math.sin(phi)) / rho))
    lon = view_lon + math.degrees(math.atan2(x, z * math.cos(phi) - y * math.sin(phi)))
    return lat, (lon + 180) % 360 - 180


def distance(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dl = math.radians(lon2 - lon1)
    c = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(dl)
    return EARTH_KM * math.acos(max(-1.0, min(1.0, c)))


def count(path, r, g, b, box):
    data = open(path, "rb").read()
    width = 1024
    height = len(data) // (3 * width)
    x0, y0, x1, y1 = box if box else (0, 0, width, height)
    target = bytes((r, g, b))
    n = 0
    for y in range(max(y0, 0), min(y1, height)):
        row = data[3 * (y * width + max(x0, 0)):3 * (y * width + min(x1, width))]
        n += sum(1 for i in range(0, len(row), 3) if row[i:i + 3] == target)
    return n


def main(argv):
    if argv[0] == "latlon":
        a = [int(v) for v in argv[1:4]] + [float(argv[4]), float(argv[5])] + [int(v) for v in argv[6:8]]
        print("%.4f %.4f" % latlon(*a))
    elif argv[0] == "distance":
        print("%.1f" % distance(*[float(v) for v in argv[1:5]]))
    elif argv[0] == "count":
        box = [int(v) for v in argv[5:9]] if len(argv) >= 9 else None
        print(count(argv[1], int(argv[2]), int(argv[3]), int(argv[4]), box))


if __name__ == "__main__":
    main(sys.argv[1:])
