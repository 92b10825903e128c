#!/usr/bin/env python3
"""Reads a PNG file over and over for a while, as a wallpaper setter or a web
server would, and decodes every version it sees in full: signature, chunk
checksums, the image data inflated to the picture's size, the end chunk.
Prints the number of versions (files put in its place); exits 1 at the first file that is
not a whole PNG (or that is missing)."""
import os, struct, sys, time, zlib

path, seconds = sys.argv[1], float(sys.argv[2])


def whole_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no signature"
    at, idat, size = 8, b"", None
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            return "cut short in " + kind.decode("latin-1")
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return "bad checksum in " + kind.decode("latin-1")
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            size = height * (1 + width * 3)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            if size is None or len(zlib.decompress(idat)) != size:
                return "image data of the wrong size"
            return None
        at += 12 + length
    return "no end chunk"


seen, end = set(), time.monotonic() + seconds
while not seen or time.monotonic() < end:
    try:
        with open(path, "rb") as f:
            version = os.fstat(f.fileno()).st_ino
            data = f.read() if version not in seen else b""
    except OSError as error:
        print("cannot read:", error)
        sys.exit(1)
    if version not in seen:
        fault = whole_png(data)
        if fault:
            print("not a whole PNG (%d bytes): %s" % (len(data), fault))
            sys.exit(1)
        seen.add(version)
    time.sleep(0.002)
print(len(seen))
