"""Fits smooth outlines through landmark points and prints them as preset outline rows.

A shape is a closed list of nodes; each node starts the segment to the next one:
  N(x, y, 'C')      smooth cubic to the next node (handles along Catmull-Rom tangents)
  N(x, y, 'L')      line to the next node
  N(x, y, 'S')      cubic drawn straight (handles on the chord), for a side that mirrors a line
  tin=/tout=        tangent direction in degrees into / out of the node (0 right, 90 down)
  corner=True       the node is a corner: tangents follow the neighbouring chords
  k=                handle length as a share of the chord (default 1/3)
  c1=/c2=           the cubic's control points given outright
Splitting a cubic at t (split={index: t}) gives a part count the other half of a shape has.
Coordinates are rounded to three decimals. The constants this prints are what the preset tables hold;
the tool is kept to redraw them.
"""
import math
import sys


class N:
    def __init__(self, x, y, kind='C', tin=None, tout=None, corner=False, k=None, c1=None, c2=None):
        self.c1 = c1
        self.c2 = c2
        self.p = (x, y)
        self.kind = kind
        self.tin = tin
        self.tout = tout
        self.corner = corner
        self.k = k


def unit(v):
    d = math.hypot(*v)
    return (v[0] / d, v[1] / d) if d else (0.0, 0.0)


def ang(deg):
    r = math.radians(deg)
    return (math.cos(r), math.sin(r))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def fit(nodes, k=1 / 3, split=None):
    """Returns parts as (kind, [Ps, (SP1, SP2,) Pe])."""
    n = len(nodes)
    parts = []
    for i, a in enumerate(nodes):
        b = nodes[(i + 1) % n]
        prev = nodes[(i - 1) % n]
        nxt = nodes[(i + 2) % n]
        if a.kind == 'L':
            parts.append(('L', [a.p, b.p]))
            continue
        if a.kind == 'S':
            parts.append(('C', [a.p, lerp(a.p, b.p, 1 / 3), lerp(a.p, b.p, 2 / 3), b.p]))
            continue
        chord = math.hypot(*sub(b.p, a.p))
        if a.tout is not None:
            t0 = ang(a.tout)
        elif a.corner or prev.kind == 'L':
            t0 = unit(sub(b.p, a.p)) if a.corner else unit(sub(a.p, prev.p))
        else:
            t0 = unit(sub(b.p, prev.p))
        if b.tin is not None:
            t1 = ang(b.tin)
        elif b.corner or b.kind == 'L':
            t1 = unit(sub(b.p, a.p)) if b.corner else unit(sub(nxt.p, b.p))
        else:
            t1 = unit(sub(nxt.p, a.p))
        ka = a.k if a.k is not None else k
        c1 = (a.p[0] + t0[0] * chord * ka, a.p[1] + t0[1] * chord * ka)
        c2 = (b.p[0] - t1[0] * chord * ka, b.p[1] - t1[1] * chord * ka)
        parts.append(('C', [a.p, a.c1 or c1, a.c2 or c2, b.p]))
    if split:
        out = []
        for i, part in enumerate(parts):
            if i in split and part[0] == 'C':
                out.extend(split_cubic(part[1], split[i]))
            else:
                out.append(part)
        parts = out
    return parts


def split_cubic(p, t):
    p0, p1, p2, p3 = p
    a, b, c = lerp(p0, p1, t), lerp(p1, p2, t), lerp(p2, p3, t)
    d, e = lerp(a, b, t), lerp(b, c, t)
    f = lerp(d, e, t)
    return [('C', [p0, a, d, f]), ('C', [f, e, c, p3])]


def mirrored(nodes):
    """The nodes mirrored about x = 0.5, traversed clockwise again (order reversed)."""
    out = []
    n = len(nodes)
    for i in range(n - 1, -1, -1):
        a = nodes[i]
        seg = nodes[(i - 1) % n].kind  # the segment ending at a now starts at it
        m = N(round(1 - a.p[0], 6), a.p[1], seg,
              tin=None if a.tout is None else 180 - a.tout,
              tout=None if a.tin is None else 180 - a.tin, corner=a.corner, k=nodes[(i - 1) % n].k)
        out.append(m)
    return out


def clamp(v):
    return min(1.0, max(0.0, v))


def rounded(parts):
    out = []
    for kind, pts in parts:
        out.append((kind, [(round(clamp(x), 3), round(clamp(y), 3)) for x, y in pts]))
    # chain exactly: each start is the previous end
    for i in range(len(out)):
        prev = out[i - 1][1][-1]
        out[i][1][0] = prev
    return out


def num(v):
    s = ('%.3f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def row(parts):
    s = 'start %s,%s' % (num(parts[0][1][0][0]), num(parts[0][1][0][1]))
    for kind, pts in parts:
        s += '; %s %s' % (kind, ' '.join('%s,%s' % (num(x), num(y)) for x, y in pts[1:]))
    return s


def flatten(parts, steps=40):
    pts = []
    for kind, p in parts:
        if kind == 'L':
            pts.append(p[0])
            continue
        for s in range(steps):
            t = s / steps
            u = 1 - t
            pts.append((u ** 3 * p[0][0] + 3 * u * u * t * p[1][0] + 3 * u * t * t * p[2][0] + t ** 3 * p[3][0],
                        u ** 3 * p[0][1] + 3 * u * u * t * p[1][1] + 3 * u * t * t * p[2][1] + t ** 3 * p[3][1]))
    return pts


def dense(pts, step=0.002):
    out = []
    for i, a in enumerate(pts):
        b = pts[(i + 1) % len(pts)]
        d = math.hypot(*sub(b, a))
        m = max(1, int(d / step))
        out.extend(lerp(a, b, j / m) for j in range(m))
    return out


def seg_dist(p, a, b):
    ab = sub(b, a)
    L = ab[0] ** 2 + ab[1] ** 2
    t = 0 if L == 0 else max(0, min(1, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / L))
    q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
    return math.hypot(p[0] - q[0], p[1] - q[1])


def asymmetry(parts):
    pts = flatten(parts)
    mir = [(1 - x, y) for x, y in pts]
    worst, where = 0, None
    for src, dst in ((dense(pts), mir), (dense(mir), pts)):
        for p in src[::3]:
            d = min(seg_dist(p, dst[j], dst[(j + 1) % len(dst)]) for j in range(len(dst)))
            if d > worst:
                worst, where = d, p
    asymmetry.where = where
    return worst


def report(name, parts):
    pts = flatten(parts)
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1])) / 2
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    kinds = ''.join(k for k, _ in parts)
    lines = [i for i, (k, _) in enumerate(parts) if k == 'L']
    a = asymmetry(parts)
    print('%s: %d parts, lines %s, clockwise %s, extent %.4f..%.4f x %.4f..%.4f, asymmetry %.4f at %.3f,%.3f'
          % (name, len(parts), lines, area > 0, min(xs), max(xs), min(ys), max(ys), a, *asymmetry.where),
          file=sys.stderr)
    return kinds
