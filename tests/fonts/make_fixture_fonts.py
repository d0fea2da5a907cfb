#!/usr/bin/env python3
# Writes the fixture fonts of the tests: a tiny symbol-encoded TrueType face, "Testsymbole", and a collection
# file of two tiny text faces, "Testsammlung Eins" and "Testsammlung Zwei", that draw "A" differently.
# The file is kept in the tree; run this only to change it: python3 make_fixture_fonts.py
import os
import struct

UNITS_PER_EM = 1000
ASCENT, DESCENT = 800, 200


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def polygon_glyph(contours):
    """A simple glyph of straight contours (all points on the curve)."""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes([0x01] * len(points))  # on curve, two-byte deltas
    for axis in (0, 1):
        last = 0
        for p in points:
            data += struct.pack(">h", p[axis] - last)
            last = p[axis]
    return data


def name_table(family):
    records = [(1, family), (2, "Regular"), (4, family), (6, family.replace(" ", ""))]
    strings = b""
    entries = b""
    for name_id, text in records:
        raw = text.encode("utf-16-be")
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(raw), len(strings))
        strings += raw
    return struct.pack(">HHH", 0, len(records), 6 + len(entries)) + entries + strings


def cmap_format4(mapping, encoding):
    """One Windows subtable, (3, 0) symbol or (3, 1) Unicode: a segment per character and the closing one."""
    chars = sorted(mapping)
    ends = chars + [0xFFFF]
    starts = chars + [0xFFFF]
    deltas = [(mapping[c] - c) & 0xFFFF for c in chars] + [1]
    seg_count = len(ends)
    search = 2 ** (seg_count.bit_length() - 1) * 2
    body = struct.pack(">HHHH", seg_count * 2, search, (search // 2).bit_length() - 1, seg_count * 2 - search)
    body += struct.pack(">%dH" % seg_count, *ends) + b"\0\0"
    body += struct.pack(">%dH" % seg_count, *starts)
    body += struct.pack(">%dH" % seg_count, *deltas)
    body += struct.pack(">%dH" % seg_count, *([0] * seg_count))
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, encoding, 12) + sub


SQUARE = [[(100, 0), (100, 600), (700, 600), (700, 0)]]
OCTAGON = [[(250, 100), (100, 250), (100, 450), (250, 600), (450, 600), (600, 450), (600, 250), (450, 100)]]
TRIANGLE = [[(50, 0), (400, 700), (750, 0)]]


def face(family, shapes, mapping, symbol):
    """The tables of one face: glyph 0 .notdef (empty), 1 space, then one glyph per shape."""
    glyphs = [b"", b""] + [polygon_glyph(s) for s in shapes]
    advances = [500, 500] + [800] * len(shapes)
    lsbs = [0, 0] + [min(p[0] for c in s for p in c) for s in shapes]
    glyf = b""
    offsets = []
    for g in glyphs:
        offsets.append(len(glyf))
        glyf += g + b"\0" * (len(g) % 2)
    offsets.append(len(glyf))
    loca = struct.pack(">%dH" % len(offsets), *[o // 2 for o in offsets])
    hmtx = b"".join(struct.pack(">Hh", a, l) for a, l in zip(advances, lsbs))
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS_PER_EM, 0, 0,
                       0, 0, 800, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, 0, max(advances), 0, 0, 750, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 8, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    os2 = struct.pack(">HhHHH", 1, 650, 400, 5, 0) + struct.pack(">10h", *([0] * 8 + [50, 250]))
    # Family class and PANOSE: decorative for the symbol face, a sans-serif text face otherwise.
    os2 += struct.pack(">h", 0) + bytes([5 if symbol else 2, 0, 0, 0, 0, 0, 0, 0, 0, 0])
    os2 += struct.pack(">IIII", 0, 0, 0, 0) + b"FWKT"
    first, last = min(mapping), max(mapping)
    os2 += struct.pack(">HHHhhhHHII", 0x40, first, last, ASCENT, -DESCENT, 0, ASCENT, DESCENT,
                       0x80000000 if symbol else 1, 0)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    return {b"OS/2": os2, b"cmap": cmap_format4(mapping, 0 if symbol else 1), b"glyf": glyf, b"head": head,
            b"hhea": hhea, b"hmtx": hmtx, b"loca": loca, b"maxp": maxp, b"name": name_table(family), b"post": post}


def offset_table(tables, start):
    """The offset table and table directory of a face whose tables follow from file offset Start on."""
    count = len(tables)
    search = 2 ** (count.bit_length() - 1) * 16
    head = struct.pack(">IHHHH", 0x00010000, count, search, (search // 16).bit_length() - 1, count * 16 - search)
    directory, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), start + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return head + directory, body


def with_adjustment(font, head_at):
    adjustment = (0xB1B0AFBA - checksum(font)) & 0xFFFFFFFF
    return font[:head_at + 8] + struct.pack(">I", adjustment) + font[head_at + 12:]


def font_file(tables):
    directory, body = offset_table(tables, 12 + 16 * len(tables))
    font = directory + body
    return with_adjustment(font, len(directory) + body.index(tables[b"head"]))


def collection_file(faces):
    header_size = 12 + 4 * len(faces)
    directories, bodies = [], []
    start = header_size + sum(12 + 16 * len(t) for t in faces)
    for tables in faces:
        directory, body = offset_table(tables, start + sum(len(b) for b in bodies))
        directories.append(directory)
        bodies.append(body)
    offsets = []
    at = header_size
    for d in directories:
        offsets.append(at)
        at += len(d)
    header = struct.pack(">4sII", b"ttcf", 0x00010000, len(faces)) + struct.pack(">%dI" % len(faces), *offsets)
    return header + b"".join(directories) + b"".join(bodies)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def build(folder):
    # The symbol area: byte B7 and "l" a disc, "n" a square, "A" a triangle, as symbol fonts keep them.
    write(os.path.join(folder, "testsymbole.ttf"),
          font_file(face("Testsymbole", [OCTAGON, SQUARE, TRIANGLE],
                         {0xF020: 1, 0xF041: 4, 0xF06C: 2, 0xF06E: 3, 0xF0B7: 2}, True)))
    # Two text faces in one file: "A" is a square in the first, a triangle in the second.
    write(os.path.join(folder, "testsammlung.ttc"),
          collection_file([face("Testsammlung Eins", [SQUARE], {0x20: 1, 0x41: 2}, False),
                           face("Testsammlung Zwei", [TRIANGLE], {0x20: 1, 0x41: 2}, False)]))


if __name__ == "__main__":
    build(os.path.dirname(os.path.abspath(__file__)))
