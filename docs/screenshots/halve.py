#!/usr/bin/env python3
"""Halves the runner's 768 x 1024 shots (8-bit RGB or RGBA PNG) to RGB pictures of 384 x 512, each
pixel the mean of a 2 x 2 block: python3 halve.py FROM_DIR TO_DIR. Standard library only."""
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: only 8-bit RGB or RGBA"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(src, dst):
    for shot in sorted(pathlib.Path(src).glob("*.png")):
        w, h, ch, rows = read_png(shot)
        out = []
        for y in range(0, h - 1, 2):
            a, b, line = rows[y], rows[y + 1], bytearray()
            for x in range(0, w - 1, 2):
                for k in range(3):
                    i, j = x * ch + k, (x + 1) * ch + k
                    line.append((a[i] + a[j] + b[i] + b[j] + 2) // 4)
            out.append(line)
        write_png(pathlib.Path(dst) / shot.name, w // 2, h // 2, out)
        print(f"{shot.name}: {w} x {h} -> {w // 2} x {h // 2}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
