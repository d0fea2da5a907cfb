"""A quick look at drawn outlines without building the program: fills each outline (even-odd) into a grid
of cells and writes a PNG with the standard library only."""
import struct
import zlib

from presetfit import flatten


def _png(width, height, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write(path, shapes, cell=200, columns=6):
    """shapes: list of parts lists (presetfit format)."""
    n = len(shapes)
    rows_n = (n + columns - 1) // columns
    W, H = columns * cell, rows_n * cell
    img = [bytearray([255] * W) for _ in range(H)]
    m = cell * 0.1
    s = cell * 0.8
    for idx, parts in enumerate(shapes):
        ox = (idx % columns) * cell + m
        oy = (idx // columns) * cell + m
        pts = [(ox + x * s, oy + y * s) for x, y in flatten(parts, 24)]
        edges = list(zip(pts, pts[1:] + pts[:1]))
        for yy in range(int(oy) - 2, int(oy + s) + 3):
            yc = yy + 0.5
            xs = sorted(a[0] + (yc - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                        for a, b in edges if (a[1] <= yc) != (b[1] <= yc))
            for i in range(0, len(xs) - 1, 2):
                for xx in range(max(0, int(xs[i] + 0.5)), min(W, int(xs[i + 1] + 0.5))):
                    img[yy][xx] = 120
        for k in range(int(s) + 1):  # the unit square
            for x, y in ((ox + k, oy), (ox + k, oy + s), (ox, oy + k), (ox + s, oy + k)):
                if 0 <= int(y) < H and 0 <= int(x) < W and img[int(y)][int(x)] == 255:
                    img[int(y)][int(x)] = 200
        for x, y in pts:
            if 0 <= int(y) < H and 0 <= int(x) < W:
                img[int(y)][int(x)] = 0
    with open(path, 'wb') as f:
        f.write(_png(W, H, img))
