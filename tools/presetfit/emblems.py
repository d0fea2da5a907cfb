"""The drawn symbol, sign, badge, banner, shield and aeroplane outlines: landmarks and tangents per shape.
Run to print every row (and, on stderr, part count, line parts, direction, extent and mirror distance);
`python3 emblems.py png out.png` also draws them with preview.py."""
import math
import sys

from presetfit import N, fit, rounded, row, report, split_cubic


# --- helpers on part lists: ('L', [a, b]) or ('C', [a, c1, c2, b]) -------------------------------------

def L(a, b):
    return ('L', [a, b])


def C(a, c1, c2, b):
    return ('C', [a, c1, c2, b])


def mapped(parts, f, reverse=False):
    out = [(k, [f(p) for p in pts]) for k, pts in parts]
    if reverse:
        out = [(k, pts[::-1]) for k, pts in out[::-1]]
    return out


def mirror_lr(p):
    return (1 - p[0], p[1])


def mirror_tb(p):
    return (p[0], 1 - p[1])


def half(p):
    return (1 - p[0], 1 - p[1])


def cw(p):
    return (1 - p[1], p[0])


def antidiag(p):
    return (1 - p[1], 1 - p[0])


def four_quarters_cw(q):
    """q runs clockwise from the right middle to the bottom middle; the other quarters are its mirrors."""
    return q + mapped(q, mirror_lr, True) + mapped(q, half) + mapped(q, mirror_tb, True)


def four_quarters_ccw(q):
    """q runs counter-clockwise from the right middle to the top middle."""
    return q + mapped(q, mirror_lr, True) + mapped(q, half) + mapped(q, mirror_tb, True)


def nudge(parts, old, new):
    """Moves the end point old (and the control points beside it) to new wherever it occurs."""
    d = (new[0] - old[0], new[1] - old[1])
    assert any(close(pts[0], old) or close(pts[-1], old) for _, pts in parts), old
    out = []
    for k, pts in parts:
        pts = list(pts)
        if close(pts[0], old):
            pts[0] = new
            if k == 'C':
                pts[1] = (pts[1][0] + d[0], pts[1][1] + d[1])
        if close(pts[-1], old):
            pts[-1] = new
            if k == 'C':
                pts[2] = (pts[2][0] + d[0], pts[2][1] + d[1])
        out.append((k, pts))
    return out


def close(a, b, eps=1e-6):
    return abs(a[0] - b[0]) < eps and abs(a[1] - b[1]) < eps


def arc(cx, cy, rx, ry, a0, a1, n=1):
    """An elliptic arc from screen angle a0 to a1 (degrees, clockwise positive) in n cubic parts."""
    parts = []
    step = (a1 - a0) / n
    kk = 4 / 3 * math.tan(math.radians(step) / 4)
    for i in range(n):
        t0 = math.radians(a0 + i * step)
        t1 = math.radians(a0 + (i + 1) * step)
        p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
        p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
        d0 = (-rx * math.sin(t0), ry * math.cos(t0))
        d1 = (-rx * math.sin(t1), ry * math.cos(t1))
        parts.append(C(p0, (p0[0] + kk * d0[0], p0[1] + kk * d0[1]), (p1[0] - kk * d1[0], p1[1] - kk * d1[1]), p1))
    return parts


def polyline(points):
    return [L(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]


def chained(parts):
    """Each part starts where the one before ends (the last closes on the first)."""
    return rounded(parts)


def intersect(p, d, q, e):
    """Intersection of the lines p + s d and q + t e."""
    det = d[0] * (-e[1]) - d[1] * (-e[0])
    s = ((q[0] - p[0]) * (-e[1]) - (q[1] - p[1]) * (-e[0])) / det
    return (p[0] + s * d[0], p[1] + s * d[1])


def unitv(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


# --- linden leaf, aeroplane, snowflakes, cross -------------------------------------------------------

def schneeflocke2():
    """Bar with forked ends and four forked diagonal arms; each arm eight lines."""
    def diagonal_arm(a, b, first_end, notch, second_end):
        # a, b: where the arm leaves the centre (outline order); ends given outline order (outer, inner corner)
        axis = unitv((notch[0] - 0.5, notch[1] - 0.5))
        o1, i1 = first_end
        i2, o2 = second_end
        d1 = unitv((o1[1] - i1[1], -(o1[0] - i1[0])))  # along the first prong
        d2 = unitv((o2[1] - i2[1], -(o2[0] - i2[0])))
        f1 = intersect(a, axis, o1, d1)
        f2 = intersect(b, axis, o2, d2)
        return [a, f1, o1, i1, notch, i2, o2, f2]
    right_low = [(1, 0.597), (0.917, 0.683), (0.805, 0.566)]
    lower_right = diagonal_arm((0.602, 0.566), (0.501, 0.625),
                               ((0.853, 0.784), (0.823, 0.901)), (0.703, 0.867), ((0.67, 0.993), (0.557, 0.961)))
    lower_left = diagonal_arm((0.501, 0.625), (0.399, 0.566),
                              ((0.439, 0.969), (0.327, 1)), (0.295, 0.874), ((0.174, 0.909), (0.143, 0.791)))
    left = [(0.399, 0.566), (0.194, 0.566), (0.082, 0.683), (0, 0.597), (0.088, 0.505), (0, 0.413), (0.082, 0.328),
            (0.194, 0.445)]
    upper_left = diagonal_arm((0.402, 0.445), (0.501, 0.382),
                              ((0.14, 0.209), (0.17, 0.092)), (0.29, 0.126), ((0.323, 0), (0.435, 0.032)))
    upper_right = diagonal_arm((0.501, 0.382), (0.6, 0.445),
                               ((0.562, 0.039), (0.674, 0.007)), (0.706, 0.133), ((0.827, 0.099), (0.858, 0.217)))
    right_up = [(0.6, 0.445), (0.805, 0.445), (0.917, 0.328), (1, 0.413), (0.911, 0.505)]
    points = right_low + lower_right + lower_left + left + upper_left + upper_right + right_up
    return polyline(points)


def schneeflocke1():
    """Six straight arms with two side branches each; eleven lines an arm."""
    d = unitv((-0.486, -0.25))  # upper left arm outwards
    # Upper left arm, from (0.444, 0.5) out along its lower edge, back along its upper edge to (0.472, 0.457).
    a, b = (0.444, 0.5), (0.472, 0.457)
    side = unitv((d[0], -d[1]))  # the branch towards the left side, parallel to the lower left arm
    # branch ends on the left side: (0.028, 0.472) and (0, 0.429)
    e1, e2 = (0.028, 0.472), (0, 0.429)
    f_e1 = intersect(a, d, e1, side)
    f_e2 = intersect(a, d, e2, side)
    first, second = (f_e1, e1), (f_e2, e2)
    if math.hypot(f_e1[0] - a[0], f_e1[1] - a[1]) > math.hypot(f_e2[0] - a[0], f_e2[1] - a[1]):
        first, second = second, first
    end_lo, end_hi = (0, 0.272), (0.028, 0.228)
    up1 = intersect(b, d, (0.181, 0), (0, 1))
    up2 = intersect(b, d, (0.238, 0), (0, 1))
    upper_left = [a, first[0], first[1], second[1], second[0], end_lo, end_hi,
                  up1, (0.181, 0.149), (0.238, 0.149), up2]
    top = [(0.472, 0.457), (0.472, 0.215), (0.291, 0.122), (0.319, 0.078), (0.472, 0.157), (0.472, 0),
           (0.528, 0), (0.528, 0.157), (0.681, 0.078), (0.709, 0.122), (0.528, 0.215)]
    # A mirrored arm runs the other way: from the image of b, ending before the image of a.
    upper_right = [mirror_lr(b)] + [mirror_lr(p) for p in upper_left[::-1]][:-1]
    lower_right = [half(p) for p in upper_left]
    lower_left = [mirror_tb(b)] + [mirror_tb(p) for p in upper_left[::-1]][:-1]
    bottom = [(0.528, 0.543), (0.528, 0.784), (0.71, 0.878), (0.682, 0.921), (0.528, 0.843), (0.528, 1),
              (0.472, 1), (0.472, 0.843), (0.318, 0.921), (0.29, 0.878), (0.472, 0.784)]
    # The arms' ends as stated, a hair off the exact images.
    fixes = {(1, 0.272): (1, 0.272), (0.972, 0.228): (0.971, 0.228), (0.028, 0.772): (0.028, 0.772),
             (1, 0.728): (1, 0.728), (0.972, 0.772): (0.972, 0.772), (1, 0.571): (1, 0.571),
             (0.972, 0.528): (0.971, 0.527), (0.028, 0.528): (0.028, 0.527)}
    ring = lower_left + upper_left + top + upper_right + lower_right + bottom
    ring = [fixes.get((round(p[0], 3), round(p[1], 3)), p) for p in ring]
    start = ring.index((0.472, 1))
    ring = ring[start:] + ring[:start]
    return polyline(ring)


def bulged(a, b, out, k=1 / 3):
    """A cubic from a to b whose controls sit a third along the chord, pushed out sideways by out (share of the
    chord; positive to the left of the travel direction on screen)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    nx, ny = dy, -dx  # left of travel, y down
    return C(a, (a[0] + dx * k + nx * out, a[1] + dy * k + ny * out),
             (b[0] - dx * k + nx * out, b[1] - dy * k + ny * out), b)


def flugzeug1r():
    p = [(0.067, 0.5), (0, 0.35), (0.075, 0.35), (0.147, 0.458), (0.536, 0.446), (0.351, 0), (0.452, 0),
         (0.737, 0.437), (0.803, 0.436)]
    parts = polyline(p)[:-1]
    parts += [C((0.803, 0.436), (0.84, 0.436), (0.876, 0.441), (0.908, 0.451)), L((0.908, 0.451), (0.952, 0.466)),
              C((0.952, 0.466), (0.978, 0.475), (1, 0.485), (1, 0.499)),
              C((1, 0.499), (1, 0.513), (0.978, 0.524), (0.952, 0.534)), L((0.952, 0.534), (0.908, 0.549)),
              C((0.908, 0.549), (0.876, 0.559), (0.84, 0.564), (0.801, 0.564))]
    q = [(0.801, 0.564), (0.737, 0.562), (0.452, 1), (0.351, 1), (0.536, 0.554), (0.147, 0.542), (0.075, 0.65),
         (0, 0.65), (0.067, 0.5)]
    parts += [L(q[i], q[i + 1]) for i in range(len(q) - 1)]
    return parts


def lindenblatt():
    left_up = [(0.232, 0.851), (0.251, 0.833), (0.123, 0.792), (0.152, 0.775), (0.042, 0.716), (0.083, 0.704),
               (0, 0.624), (0.046, 0.62), (0.001, 0.519), (0.048, 0.523), (0.041, 0.405), (0.085, 0.413),
               (0.117, 0.29), (0.156, 0.301), (0.223, 0.181), (0.255, 0.196), (0.358, 0.088), (0.381, 0.105),
               (0.499, 0)]
    tips_right = {0.792: 0.875, 0.716: 0.957, 0.624: 1, 0.519: 0.997, 0.405: 0.958, 0.29: 0.882, 0.181: 0.776,
                  0.088: 0.64}
    right_up = [(tips_right.get(y, round(1 - x, 3)), y) for x, y in left_up[:-1]]
    right_up[0] = (0.767, 0.851)

    def edge(points, curved):
        out = []
        for i in range(len(points) - 1):
            a, b = points[i], points[i + 1]
            if i == 0:  # the bend at the base corner
                out.append(C(a, (a[0] + (b[0] - a[0]) * 0.6, a[1]), (b[0], b[1] + (a[1] - b[1]) * 0.4), b))
            elif i in curved:
                out.append(bulged(a, b, 0.12 if a[0] < 0.5 else -0.12))
            else:
                out.append(L(a, b))
        return out
    # left edge upwards: the widest tooth's long flank is segment 5, the one above it segment 7
    left = edge(left_up, {5, 7})
    # the right edge drawn upwards too, then run downwards
    right = mapped(edge(right_up + [(0.499, 0)], {5, 7}), lambda p: p, True)
    base = [L((0.767, 0.851), (0.554, 0.851)), L((0.554, 0.851), (0.554, 1)), L((0.554, 1), (0.445, 1)),
            L((0.445, 1), (0.445, 0.851)), L((0.445, 0.851), (0.232, 0.851))]
    ring = right + base + left
    start = next(i for i, (k, pts) in enumerate(ring) if close(pts[0], (1, 0.624)))
    return ring[start:] + ring[:start]


def kreuz2():
    flank = C((0.854, 0.033), (0.662, 0.107), (0.556, 0.251), (0.534, 0.466))
    # The top right quarter: step, the top arm's right flank, the right arm's upper flank (its mirror on the
    # other diagonal); the other quarters are its turns.
    quarter = [L((0.854, 0), (0.854, 0.033)), flank] + mapped([flank], antidiag, True)
    quarters = []
    for turn in range(4):
        q = quarter
        for _ in range(turn):
            q = mapped(q, cw)
        quarters.append(q)
    # In travel order: the two flanks of a quarter, then the next arm's step out, end line and step in.
    ends = [((1, 0.146), (1, 0.854)), ((0.854, 1), (0.146, 1)), ((0, 0.854), (0, 0.146)), ((0.146, 0), (0.854, 0))]
    out = []
    for t in range(4):
        f1, f2 = quarters[t][1], quarters[t][2]
        step_in = quarters[(t + 1) % 4][0]
        outer, beyond = ends[t]
        out += [f1, f2, L(f2[1][-1], outer), L(outer, beyond), step_in]
    # from the top arm's right step on; the bottom and left arms' steps are 0.034 deep
    ring = [out[-1]] + out[:-1]
    ring = nudge(ring, (0.854, 0.967), (0.854, 0.966))
    ring = nudge(ring, (0.146, 0.967), (0.146, 0.966))
    ring = nudge(ring, (0.033, 0.854), (0.034, 0.854))
    ring = nudge(ring, (0.033, 0.146), (0.034, 0.146))
    return ring


def hand_drawn(stretches, lines_total, tangents, seed=7):
    """Outline from key polylines: each stretch (key points, forced kinds, part count) is split at its longest
    free segments (with a small sideways wobble) until it has its count; free segments then become lines or
    wavy cubics, lines_total lines in all."""
    import random
    rnd = random.Random(seed)
    segs = []  # (a, b, kind) kind in 'L', 'C', '?'
    for keys, kinds, count in stretches:
        s = []
        for i in range(len(keys)):
            a, b = keys[i], keys[(i + 1) % len(keys)] if i + 1 < len(keys) else None
            s.append([a, b, kinds.get(i, '?')])
        s[-1][1] = None
        segs.append((s, count))
    flat = []
    for idx, (s, count) in enumerate(segs):
        nxt = segs[(idx + 1) % len(segs)][0][0][0]
        s[-1][1] = nxt
        while len(s) < count:
            free = [i for i, g in enumerate(s) if g[2] != 'L']
            i = max(free, key=lambda j: math.hypot(s[j][1][0] - s[j][0][0], s[j][1][1] - s[j][0][1]))
            a, b, k = s[i]
            d = (b[0] - a[0], b[1] - a[1])
            w = rnd.uniform(-0.012, 0.012)
            m = (a[0] + d[0] * 0.5 - d[1] * w, a[1] + d[1] * 0.5 + d[0] * w)
            s[i:i + 1] = [[a, m, k], [m, b, k]]
        assert len(s) == count, (idx, len(s), count)
        flat += s
    forced = sum(1 for g in flat if g[2] == 'L')
    free = [i for i, g in enumerate(flat) if g[2] == '?']
    rnd.shuffle(free)
    for j, i in enumerate(free):
        flat[i][2] = 'L' if j < lines_total - forced else 'C'
    n = len(flat)
    parts = []
    for i, (a, b, k) in enumerate(flat):
        if k == 'L':
            parts.append(L(a, b))
            continue
        pa, nb = flat[i - 1][0], flat[(i + 1) % n][1]
        chord = unitv((b[0] - a[0], b[1] - a[1]))
        # tangents: as given at the touching points, else along the neighbours where the next part is curved too
        if a in tangents:
            t0 = ang_unit(tangents[a])
        else:
            t0 = unitv((b[0] - pa[0], b[1] - pa[1])) if flat[i - 1][2] == 'C' else chord
        if b in tangents:
            t1 = ang_unit(tangents[b])
        else:
            t1 = unitv((nb[0] - a[0], nb[1] - a[1])) if flat[(i + 1) % n][2] == 'C' else chord
        h = math.hypot(b[0] - a[0], b[1] - a[1]) / 3
        wob = rnd.uniform(-0.25, 0.25) * h
        nx, ny = -(b[1] - a[1]), b[0] - a[0]
        nl = math.hypot(nx, ny) or 1
        c1 = (a[0] + t0[0] * h + nx / nl * wob, a[1] + t0[1] * h + ny / nl * wob)
        c2 = (b[0] - t1[0] * h + nx / nl * wob, b[1] - t1[1] * h + ny / nl * wob)
        parts.append(C(a, c1, c2, b))
    return parts


def ang_unit(deg):
    r = math.radians(deg)
    return (math.cos(r), math.sin(r))


def schneeflocke4():
    top_right = ([(0.539, 0.038), (0.539, 0.19), (0.6, 0.142), (0.655, 0.1), (0.683, 0.107), (0.672, 0.132),
                  (0.61, 0.185), (0.556, 0.238), (0.539, 0.245), (0.539, 0.33)],
                 {0: 'L', 7: 'L', 8: 'L', 9: 'L'}, 13)
    upper_right = ([(0.539, 0.427), (0.61, 0.398), (0.68, 0.362), (0.722, 0.338), (0.742, 0.282), (0.768, 0.2),
                    (0.793, 0.158), (0.812, 0.175), (0.803, 0.245), (0.788, 0.318), (0.85, 0.298), (0.925, 0.262),
                    (0.972, 0.243), (0.996, 0.267), (0.983, 0.293), (0.93, 0.318), (0.878, 0.345), (0.94, 0.388),
                    (0.978, 0.41), (0.993, 0.433), (0.968, 0.452), (0.918, 0.432), (0.858, 0.404), (0.78, 0.423),
                    (0.7, 0.452), (0.625, 0.482)], {}, 37)
    lower_right = ([(0.587, 0.502), (0.66, 0.528), (0.73, 0.552), (0.81, 0.54), (0.905, 0.548), (0.991, 0.567),
                    (0.972, 0.592), (0.882, 0.596), (0.805, 0.603), (0.88, 0.652), (0.952, 0.69), (1, 0.732),
                    (0.978, 0.762), (0.912, 0.752), (0.848, 0.724), (0.832, 0.83), (0.81, 0.839), (0.802, 0.7),
                    (0.72, 0.652), (0.64, 0.6)], {14: 'L', 15: 'L', 16: 'L'}, 29)
    bottom = ([(0.551, 0.553), (0.548, 0.63), (0.542, 0.7), (0.6, 0.76), (0.648, 0.83), (0.675, 0.884),
               (0.655, 0.897), (0.6, 0.842), (0.546, 0.792), (0.536, 0.862), (0.53, 0.94), (0.508, 1), (0.496, 1),
               (0.472, 0.948), (0.466, 0.872), (0.461, 0.802), (0.4, 0.852), (0.342, 0.9), (0.317, 0.897),
               (0.33, 0.872), (0.398, 0.782), (0.458, 0.722), (0.47, 0.64)], {11: 'L'}, 36)
    lower_left = ([(0.476, 0.565), (0.4, 0.6), (0.3, 0.645), (0.187, 0.824), (0.255, 0.668), (0.15, 0.702),
                   (0.07, 0.742), (0, 0.72), (0.022, 0.682), (0.09, 0.655), (0.15, 0.632), (0.09, 0.6),
                   (0.023, 0.559), (0.062, 0.548), (0.18, 0.59), (0.3, 0.54)], {2: 'L', 3: 'L'}, 23)
    upper_left = ([(0.43, 0.499), (0.43, 0.487), (0.35, 0.468), (0.2, 0.44), (0.1, 0.428), (0.032, 0.409),
                   (0.06, 0.39), (0.15, 0.388), (0.08, 0.33), (0.03, 0.28), (0.012, 0.253), (0.042, 0.236),
                   (0.1, 0.268), (0.17, 0.3), (0.19, 0.23), (0.22, 0.167), (0.242, 0.18), (0.236, 0.26),
                   (0.252, 0.33), (0.35, 0.382)], {0: 'L'}, 28)
    top_left = ([(0.465, 0.437), (0.47, 0.35), (0.475, 0.272), (0.42, 0.2), (0.36, 0.132), (0.334, 0.106),
                 (0.352, 0.092), (0.41, 0.142), (0.47, 0.2), (0.481, 0.12), (0.477, 0.04), (0.477, 0), (0.494, 0)],
                {11: 'L'}, 16)
    tangents = {(1, 0.732): 90, (0, 0.72): 270, (0.494, 0): 0, (0.477, 0): 270, (0.508, 1): 90, (0.496, 1): 270}
    parts = hand_drawn([top_right, upper_right, lower_right, bottom, lower_left, upper_left, top_left], 75, tangents)
    return parts


# --- symbols: fan, cactus, clover, fleur-de-lis, hand ---------------------------------------------------

def smooth(points, tangents=None, corners=(), k=1 / 3):
    """An open run of cubic parts through points; tangents {index: degrees}; corners: indices where the run
    turns sharply (tangents follow the chords there)."""
    tangents = tangents or {}
    nodes = [N(x, y, 'C', tin=tangents.get(i), tout=tangents.get(i), corner=i in corners or i in (0, len(points) - 1))
             for i, (x, y) in enumerate(points)]
    parts = fit(nodes, k=k)
    return parts[:-1]


def kaktus():
    p = []
    p += smooth([(1, 0.545), (0.929, 0.661), (0.761, 0.709)], {0: 90, 1: 135, 2: 180})
    p += polyline([(0.761, 0.709), (0.627, 0.709), (0.627, 1), (0.368, 1), (0.368, 0.555), (0.238, 0.555)])[:-1]
    p += smooth([(0.238, 0.555), (0.07, 0.507), (0, 0.391)], {0: 180, 1: 215, 2: 270})
    p += [L((0, 0.391), (0, 0.279))]
    p += smooth([(0, 0.279), (0.037, 0.216), (0.128, 0.191), (0.237, 0.232), (0.258, 0.32)], {0: 270, 2: 0, 4: 90})
    p += [C((0.258, 0.32), (0.258, 0.335), (0.258, 0.34), (0.258, 0.349)),
          C((0.258, 0.349), (0.258, 0.36), (0.258, 0.37), (0.258, 0.378))]
    p += polyline([(0.258, 0.378), (0.368, 0.378), (0.368, 0.088)])[:-1]
    p += smooth([(0.368, 0.088), (0.406, 0.026), (0.498, 0), (0.589, 0.026), (0.627, 0.088)], {0: 270, 2: 0, 4: 90})
    p += polyline([(0.627, 0.088), (0.627, 0.531), (0.741, 0.531), (0.741, 0.264)])[:-1]
    p += smooth([(0.741, 0.264), (0.779, 0.201), (0.87, 0.175), (0.962, 0.201), (1, 0.264)], {0: 270, 2: 0, 4: 90})
    p += [L((1, 0.264), (1, 0.545))]
    return p


def kleeblatt():
    h1 = smooth([(0.832, 0.832), (0.868, 0.895), (0.812, 0.978), (0.701, 1), (0.585, 0.962), (0.515, 0.79),
                 (0.5, 0.603)], {1: 110, 3: 180, 4: 225, 6: 268})
    h2 = mapped(h1, lambda p: (p[1], p[0]), True)
    parts = list(h1)
    for t in range(1, 4):
        a, b = h2, h1
        for _ in range(t):
            a, b = mapped(a, cw), mapped(b, cw)
        parts += a + b
    parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in parts + h2]
    for old, new in [((0.299, 1), (0.298, 1)), ((0, 0.299), (0, 0.298)), ((0.299, 0), (0.298, 0)),
                     ((1, 0.299), (1, 0.298)), ((0.168, 0.832), (0.167, 0.832)), ((0.168, 0.168), (0.167, 0.168))]:
        parts = nudge(parts, old, new)
    return parts


def lilie():
    p = smooth([(0.948, 0.655), (0.89, 0.585), (0.797, 0.56), (0.684, 0.609)], {0: 235, 3: 140})
    p += polyline([(0.684, 0.609), (0.71, 0.609), (0.71, 0.697), (0.663, 0.697)])[:-1]
    p += smooth([(0.663, 0.697), (0.74, 0.699), (0.8, 0.709), (0.822, 0.732), (0.826, 0.79), (0.801, 0.838),
                 (0.75, 0.859), (0.655, 0.82), (0.579, 0.697)], {0: 0, 3: 80, 6: 180, 8: 250})
    p += [L((0.579, 0.697), (0.542, 0.697))]
    p += smooth([(0.542, 0.697), (0.574, 0.832), (0.5, 1), (0.426, 0.832), (0.457, 0.697)], {0: 80, 4: 280},
                corners=(2,))
    p += [L((0.457, 0.697), (0.42, 0.697))]
    p += smooth([(0.42, 0.697), (0.345, 0.82), (0.25, 0.859), (0.199, 0.838), (0.174, 0.79), (0.177, 0.732),
                 (0.2, 0.709), (0.26, 0.699), (0.336, 0.697)], {0: 110, 2: 180, 5: 280, 8: 0})
    p += polyline([(0.336, 0.697), (0.29, 0.697), (0.29, 0.609), (0.316, 0.609)])[:-1]
    p += smooth([(0.316, 0.609), (0.203, 0.56), (0.11, 0.585), (0.052, 0.655)], {0: 220, 3: 125})
    p += smooth([(0.052, 0.655), (0, 0.559), (0.055, 0.454), (0.187, 0.411), (0.344, 0.474), (0.412, 0.609)],
                {0: 235, 1: 270, 5: 70})
    p += [L((0.412, 0.609), (0.448, 0.609))]
    p += smooth([(0.448, 0.609), (0.358, 0.327), (0.5, 0), (0.64, 0.327), (0.552, 0.609)], {0: 250, 1: 290, 3: 70, 4: 110},
                corners=(2,))
    p += [L((0.552, 0.609), (0.587, 0.609))]
    p += smooth([(0.587, 0.609), (0.656, 0.474), (0.813, 0.411), (0.945, 0.454), (1, 0.559), (0.948, 0.655)],
                {0: 290, 4: 90, 5: 125})
    return p


def hand():
    p = smooth([(1, 0.311), (0.975, 0.352), (0.905, 0.44), (0.86, 0.53), (0.838, 0.66), (0.795, 0.8), (0.69, 0.93),
                (0.542, 1)], {0: 120, 7: 180})
    p += smooth([(0.542, 1), (0.4, 0.978), (0.3, 0.905), (0.215, 0.81), (0.145, 0.725), (0.085, 0.665),
                 (0.038, 0.62), (0.012, 0.581)], {0: 180})
    p += smooth([(0.012, 0.581), (0, 0.552), (0.022, 0.525), (0.075, 0.528), (0.145, 0.562), (0.21, 0.605),
                 (0.265, 0.644)], {1: 270})
    p += smooth([(0.265, 0.644), (0.248, 0.52), (0.218, 0.38), (0.2, 0.245), (0.215, 0.115), (0.273, 0.064),
                 (0.33, 0.095), (0.352, 0.215), (0.38, 0.33), (0.456, 0.396)], {5: 0})
    p += [C((0.456, 0.396), (0.47, 0.392), (0.472, 0.38), (0.472, 0.362)), L((0.472, 0.362), (0.472, 0.136))]
    p += smooth([(0.472, 0.136), (0.488, 0.038), (0.533, 0), (0.578, 0.035), (0.598, 0.14), (0.609, 0.37)],
                {0: 270, 2: 0})
    p += [C((0.609, 0.37), (0.611, 0.4), (0.618, 0.418), (0.628, 0.421))]
    p += smooth([(0.628, 0.421), (0.638, 0.33), (0.668, 0.22), (0.72, 0.118), (0.789, 0.084), (0.828, 0.13),
                 (0.812, 0.25), (0.787, 0.37), (0.762, 0.486)], {4: 10})
    p += [L((0.762, 0.486), (0.766, 0.487))]
    p += smooth([(0.766, 0.487), (0.854, 0.369), (0.941, 0.263), (1, 0.311)], {3: 120})
    return p


def faecher():
    c = (0.5, 0.6)
    t_left, t_right = -171.2, -10.4
    step = (t_right - t_left) / 23

    def at(t, s):
        r = math.radians(t)
        return (c[0] + 0.511 * s * math.cos(r), c[1] + 0.6 * s * math.sin(r))

    notches = [at(t_left + step * k, 0.955) for k in range(1, 23)]
    notches[0] = (0.03, 0.437)
    notches[10] = (0.476, 0.027)
    notches[11] = (0.53, 0.027)
    notches[21] = (0.969, 0.423)
    outer = [at(t_left + step * (k + 0.5), 1.0) for k in range(23)]
    outer[0] = (0, 0.477)
    outer[11] = (0.503, 0)
    outer[22] = (1, 0.466)
    bounds = [(0.005, 0.508)] + notches + [(0.996, 0.492)]
    rim = []
    for k in range(23):
        a, o, b = bounds[k], outer[k], bounds[k + 1]
        if k in (3, 4, 19, 20):  # after the third and fourth notches from either end: a short step out
            r = unitv((a[0] - c[0], (a[1] - c[1]) * 0.511 / 0.6))
            a2 = (a[0] + r[0] * 0.011, a[1] + r[1] * 0.011)
            rim.append(L(a, a2))
            a = a2
        t = t_left + step * (k + 0.5)
        tan = unitv((-0.511 * math.sin(math.radians(t)), 0.6 * math.cos(math.radians(t))))  # clockwise along rim
        if k == 0:
            tan = (0, -1)
        if k == 22:
            tan = (0, 1)
        if k == 11:
            tan = (1, 0)
        h1 = math.hypot(o[0] - a[0], o[1] - a[1]) * 0.5
        h2 = math.hypot(b[0] - o[0], b[1] - o[1]) * 0.5
        ra = unitv((a[0] - c[0], a[1] - c[1]))
        rb = unitv((b[0] - c[0], b[1] - c[1]))
        rim.append(C(a, (a[0] + ra[0] * h1 * 0.8 + tan[0] * h1 * 0.3, a[1] + ra[1] * h1 * 0.8 + tan[1] * h1 * 0.3),
                     (o[0] - tan[0] * h1 * 0.75, o[1] - tan[1] * h1 * 0.75), o))
        rim.append(C(o, (o[0] + tan[0] * h2 * 0.75, o[1] + tan[1] * h2 * 0.75),
                     (b[0] + rb[0] * h2 * 0.8 - tan[0] * h2 * 0.3, b[1] + rb[1] * h2 * 0.8 - tan[1] * h2 * 0.3), b))
    lower = polyline([(0.996, 0.492), (0.536, 0.896), (0.583, 0.937), (0.561, 0.997), (0.491, 0.935), (0.417, 1),
                      (0.395, 0.94), (0.445, 0.895), (0.005, 0.508)])[:-1]
    parts = [rim[-1]] + lower + rim[:-1]
    return parts


# --- signs and frame ----------------------------------------------------------------------------------

def cancel():
    p = [L((0.495, 0.724), (0.48, 0.747))]
    p += smooth([(0.48, 0.747), (0.225, 1), (0, 0.8)], {1: 180, 2: 270})
    p += [C((0, 0.8), (0.005, 0.795), (0.015, 0.796), (0.022, 0.801))]
    p += [C((0.022, 0.801), (0.12, 0.68), (0.22, 0.63), (0.312, 0.586))]
    p += polyline([(0.312, 0.586), (0.339, 0.55), (0.304, 0.509)])[:-1]
    p += [C((0.304, 0.509), (0.262, 0.37), (0.236, 0.16), (0.262, 0.06)),
          C((0.262, 0.06), (0.27, 0.025), (0.29, 0), (0.318, 0)),
          C((0.318, 0), (0.37, 0), (0.41, 0.15), (0.455, 0.324))]
    p += polyline([(0.455, 0.324), (0.485, 0.364), (0.508, 0.331)])[:-1]
    p += [C((0.508, 0.331), (0.57, 0.25), (0.66, 0.17), (0.81, 0.103)),
          C((0.81, 0.103), (0.88, 0.075), (0.935, 0.12), (0.962, 0.2)),
          C((0.962, 0.2), (0.973, 0.23), (0.975, 0.258), (0.97, 0.275)),
          C((0.97, 0.275), (0.963, 0.279), (0.954, 0.278), (0.947, 0.273)),
          C((0.947, 0.273), (0.84, 0.33), (0.74, 0.42), (0.667, 0.498))]
    p += polyline([(0.667, 0.498), (0.637, 0.542), (0.666, 0.572)])[:-1]
    p += [C((0.666, 0.572), (0.8, 0.62), (0.93, 0.68), (1, 0.739)),
          C((1, 0.739), (0.97, 0.84), (0.9, 0.93), (0.805, 0.943)),
          C((0.805, 0.943), (0.7, 0.955), (0.61, 0.86), (0.54, 0.77)),
          L((0.54, 0.77), (0.495, 0.724))]
    return p


def rahmen01():
    def bump(a, b, deep_at, depth, inward, parts):
        """A bump from a to b along a side (axis 'x' or 'y' from the points), reaching depth inwards."""
        horiz = a[1] == b[1]
        if horiz:
            d = (deep_at, a[1] + inward * depth)
            tan = 180 if b[0] < a[0] else 0
        else:
            d = (a[0] + inward * depth, deep_at)
            tan = 270 if b[1] < a[1] else 90
        if parts == 2:
            return smooth([a, d, b], {1: tan})
        m = ((d[0] + b[0]) / 2, (d[1] + b[1]) / 2)
        if horiz:
            m = (m[0], a[1] + inward * depth * 0.72)
        else:
            m = (a[0] + inward * depth * 0.72, m[1])
        return smooth([a, d, m, b], {1: tan})
    p = [L((1, 1), (0.904, 1))] + bump((0.904, 1), (0.564, 1), 0.743, 0.046, -1, 3)
    p += [L((0.564, 1), (0.437, 1))] + bump((0.437, 1), (0.096, 1), 0.257, 0.046, -1, 3)
    p += [L((0.096, 1), (0, 1)), L((0, 1), (0, 0.887))] + bump((0, 0.887), (0, 0.537), 0.727, 0.055, 1, 3)
    p += [L((0, 0.537), (0, 0.463))] + bump((0, 0.463), (0, 0.113), 0.273, 0.055, 1, 2)
    p += [L((0, 0.113), (0, 0)), L((0, 0), (0.096, 0))] + bump((0.096, 0), (0.437, 0), 0.257, 0.046, 1, 3)
    p += [L((0.437, 0), (0.564, 0))] + bump((0.564, 0), (0.904, 0), 0.743, 0.046, 1, 3)
    p += [L((0.904, 0), (1, 0)), L((1, 0), (1, 0.113))] + bump((1, 0.113), (1, 0.463), 0.273, 0.055, -1, 3)
    p += [L((1, 0.463), (1, 0.538))] + bump((1, 0.538), (1, 0.887), 0.727, 0.055, -1, 3)
    p += [L((1, 0.887), (1, 1))]
    return p


# --- badges and banners --------------------------------------------------------------------------------

def badge(top, sag, corner_in, corner_out, waist, widest, low, bottom):
    """Horned badge: from the bottom point up the left side, the corner line, the top arcs, the right side.
    Each measure is a (left, right) pair of points."""
    left = smooth([bottom, (0.5 - (0.5 - low[0][0]) * 0.45, bottom[1] - (bottom[1] - low[0][1]) * 0.3),
                   (low[0][0] + (0.5 - low[0][0]) * 0.35, low[0][1] + (bottom[1] - low[0][1]) * 0.55),
                   (low[0][0] + 0.03, low[0][1] + 0.035), low[0], widest[0],
                   ((widest[0][0] + waist[0][0]) / 2 + 0.008, (widest[0][1] + waist[0][1]) / 2), waist[0],
                   (waist[0][0] - 0.02, waist[0][1] - 0.09), (corner_out[0][0] + 0.07, corner_out[0][1] + 0.04),
                   corner_out[0]],
                  {1: 195, 4: 240, 5: 270, 7: 270, 10: 200})
    top_parts = smooth([corner_in[0], sag[0], top], {0: 20, 1: 0, 2: 300}) + \
        smooth([top, sag[1], corner_in[1]], {0: 60, 1: 0, 2: 340})
    right = smooth([corner_out[1], (corner_out[1][0] - 0.07, corner_out[1][1] + 0.04),
                    (waist[1][0] + 0.02, waist[1][1] - 0.09), waist[1],
                    ((widest[1][0] + waist[1][0]) / 2 - 0.008, (widest[1][1] + waist[1][1]) / 2), widest[1], low[1],
                    (low[1][0] - 0.03, low[1][1] + 0.035),
                    (low[1][0] - (low[1][0] - 0.5) * 0.35, low[1][1] + (bottom[1] - low[1][1]) * 0.55),
                    (0.5 + (low[1][0] - 0.5) * 0.45, bottom[1] - (bottom[1] - low[1][1]) * 0.3), bottom],
                   {0: 160, 3: 90, 5: 90, 6: 120, 9: 165})
    return left + [L(corner_out[0], corner_in[0])] + top_parts + [L(corner_in[1], corner_out[1])] + right


def abzeichen04():
    return badge((0.5, 0), ((0.232, 0.111), (0.767, 0.111)), ((0.056, 0.081), (0.94, 0.081)),
                 ((0, 0.181), (1, 0.181)), ((0.175, 0.395), (0.822, 0.395)), ((0.122, 0.71), (0.872, 0.71)),
                 ((0.154, 0.803), (0.84, 0.817)), (0.5, 1))


def abzeichen05():
    return badge((0.497, 0), ((0.223, 0.141), (0.775, 0.141)), ((0.064, 0.109), (0.932, 0.109)),
                 ((0, 0.227), (1, 0.227)), ((0.132, 0.423), (0.866, 0.423)), ((0.05, 0.729), (0.945, 0.729)),
                 ((0.083, 0.825), (0.912, 0.825)), (0.497, 1))


def banner01():
    p = [L((0.53, 0.679), (0.53, 0.801))]
    p += smooth([(0.53, 0.801), (0.43, 0.935), (0.301, 0.995), (0.15, 0.945), (0, 0.835)], {0: 120, 2: 180, 4: 215})
    p += [L((0, 0.835), (0, 0.096))]
    p += smooth([(0, 0.096), (0.115, 0.215), (0.253, 0.261), (0.39, 0.222), (0.522, 0.106)], {0: 40, 2: 0, 4: 305})
    p += smooth([(0.522, 0.106), (0.524, 0.092), (0.48, 0.126), (0.463, 0.095), (0.472, 0.062)],
                {0: 290, 1: 180, 2: 180, 3: 270, 4: 330}, corners=(1,))
    p += smooth([(0.472, 0.062), (0.54, 0.018), (0.623, 0.003), (0.81, 0.052), (1, 0.169)], {0: 330, 2: 0, 4: 30})
    p += [L((1, 0.169), (1, 0.892))]
    p += smooth([(1, 0.892), (0.88, 0.752), (0.75, 0.678), (0.606, 0.655), (0.53, 0.679)], {0: 225, 3: 180, 4: 160})
    return p


def banner02():
    p = [C((0.46, 0.701), (0.38, 0.655), (0.2, 0.66), (0.051, 0.821))]
    p += smooth([(0.051, 0.821), (0.004, 0.396), (0.033, 0.11)], {0: 260, 1: 270, 2: 285})
    p += smooth([(0.033, 0.11), (0.12, 0.032), (0.281, 0.002), (0.42, 0.02), (0.524, 0.085)], {0: 320, 2: 0, 4: 50})
    p += smooth([(0.524, 0.085), (0.535, 0.12), (0.513, 0.149), (0.452, 0.122), (0.454, 0.134)],
                {0: 60, 1: 90, 2: 175, 3: 180, 4: 0}, corners=(3,))
    p += smooth([(0.454, 0.134), (0.58, 0.25), (0.714, 0.307), (0.84, 0.27), (0.958, 0.145)], {0: 30, 2: 0, 4: 310})
    p += [C((0.958, 0.145), (0.999, 0.36), (0.999, 0.64), (0.966, 0.821))]
    p += smooth([(0.966, 0.821), (0.85, 0.93), (0.674, 0.994), (0.55, 0.96), (0.46, 0.814)], {0: 135, 2: 180, 4: 250})
    p += [L((0.46, 0.814), (0.46, 0.701))]
    return p


# --- plaques, first series -----------------------------------------------------------------------------

def schild04():
    left = arc(0.1, 0.483, 0.1, 0.176, -93, -180, 2) + arc(0.1, 0.483, 0.1, 0.176, 180, 90, 2)
    left = nudge(left, left[0][1][0], (0.107, 0.307))
    left = nudge(left, left[-1][1][-1], (0.1, 0.659))
    left[1] = ('C', [left[1][1][0], left[1][1][1], left[1][1][2], (0, 0.483)])
    left[2] = ('C', [(0, 0.483), (-0.001, 0.527), left[2][1][2], left[2][1][3]])
    lower = arc(0.5, 0.659, 0.256, 0.341, 180, 90, 2) + arc(0.5, 0.659, 0.256, 0.341, 90, 0, 2)
    lower = nudge(lower, lower[2][1][0], (0.497, 1))
    right = arc(0.893, 0.483, 0.107, 0.176, 90, 0, 2) + arc(0.893, 0.483, 0.107, 0.176, 0, -90, 2)
    right[1] = ('C', [right[1][1][0], right[1][1][1], (1.001, 0.527), (1, 0.483)])
    upper = arc(0.499, 0.307, 0.259, 0.307, 0, -90, 2) + arc(0.499, 0.307, 0.259, 0.307, -90, -180, 2)
    upper = nudge(upper, upper[0][1][0], (0.758, 0.307))
    upper = nudge(upper, upper[-1][1][-1], (0.24, 0.307))
    return (left + [L((0.1, 0.659), (0.244, 0.659))] + lower + [L((0.756, 0.659), (0.893, 0.659))] + right +
            [L((0.893, 0.307), (0.758, 0.307))] + upper + [L((0.24, 0.307), (0.107, 0.307))])


def schild14():
    return polyline([(0.506, 0), (0.658, 0.153), (0.78, 0.153), (0.864, 0.217), (0.864, 0.357), (1, 0.496),
                     (0.878, 0.618), (0.878, 0.727), (0.81, 0.817), (0.688, 0.817), (0.506, 1), (0.322, 0.817),
                     (0.2, 0.817), (0.136, 0.745), (0.136, 0.626), (0, 0.492), (0.152, 0.339), (0.152, 0.225),
                     (0.234, 0.148), (0.356, 0.148)])


def schild16():
    return polyline([(0.1, 0), (0.314, 0.162), (0.684, 0.162), (0.916, 0), (0.896, 0.109), (0.998, 0.08),
                     (0.878, 0.257), (0.878, 0.743), (1, 0.897), (0.896, 0.873), (0.918, 0.997), (0.672, 0.828),
                     (0.342, 0.828), (0.1, 1), (0.122, 0.88), (0, 0.905), (0.132, 0.74), (0.132, 0.244),
                     (0.002, 0.088), (0.114, 0.106), (0.12, 0.095)])


def schild17():
    return polyline([(0.108, 0), (0.89, 0), (0.89, 0.099), (0.95, 0.099), (0.95, 0.21), (1, 0.21), (1, 0.801),
                     (0.95, 0.801), (0.95, 0.9), (0.884, 0.9), (0.884, 1), (0.104, 1), (0.104, 0.893),
                     (0.044, 0.893), (0.044, 0.793), (0, 0.793), (0, 0.203), (0.048, 0.203), (0.048, 0.096),
                     (0.108, 0.096)])


def schild18():
    return polyline([(0.998, 0.498), (0.919, 0.561), (1, 0.619), (0.654, 1), (0.577, 0.916), (0.5, 1),
                     (0.421, 0.916), (0.344, 1), (0, 0.619), (0.079, 0.561), (0.002, 0.498), (0.079, 0.439),
                     (0, 0.375), (0.344, 0), (0.421, 0.084), (0.5, 0), (0.577, 0.084), (0.654, 0), (1, 0.375),
                     (0.919, 0.439)])


# --- plaques, second series ----------------------------------------------------------------------------

def schild19():
    q = smooth([(1, 0.5), (0.994, 0.69), (0.981, 0.866)], {0: 90})
    q += [C((0.981, 0.866), (0.962, 0.88), (0.945, 0.892), (0.929, 0.903))]
    q += smooth([(0.929, 0.903), (0.941, 0.935), (0.908, 0.959)], {1: 110, 2: 165}, corners=(0,))
    q += smooth([(0.908, 0.959), (0.72, 0.99), (0.5, 1)], {0: 165, 2: 180})
    parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in four_quarters_cw(q)]
    for old, new in [((0.981, 0.134), (0.981, 0.134)), ((0.019, 0.866), (0.021, 0.866)),
                     ((0.019, 0.134), (0.021, 0.134)), ((0.071, 0.097), (0.071, 0.096)),
                     ((0.929, 0.097), (0.929, 0.096))]:
        parts = nudge(parts, old, new)
    return parts


def schild20():
    q = smooth([(1, 0.5), (0.975, 0.6), (0.919, 0.661)], {0: 90, 2: 140})
    q += smooth([(0.919, 0.661), (0.935, 0.69), (0.962, 0.711)], {0: 60, 2: 10}, corners=(0,))
    q += smooth([(0.962, 0.711), (0.964, 0.85), (0.933, 0.992)], {0: 90, 1: 90}, corners=(2,))
    q += smooth([(0.933, 0.992), (0.81, 0.999), (0.689, 0.981)], {1: 180}, corners=(0,))
    q += smooth([(0.689, 0.981), (0.662, 0.955), (0.651, 0.922)], {0: 230, 2: 260})
    q += smooth([(0.651, 0.922), (0.59, 0.975), (0.5, 0.99)], {0: 130, 2: 180}, corners=(0,))
    parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in four_quarters_cw(q)]
    for old, new in [((0.5, 0.01), (0.5, 0.008)), ((0.933, 0.008), (0.933, 0.006)), ((0.067, 0.008), (0.066, 0.006)),
                     ((0.067, 0.992), (0.066, 0.992)), ((0.081, 0.661), (0.083, 0.661)), ((0.081, 0.339), (0.083, 0.34)),
                     ((0.919, 0.339), (0.919, 0.34)), ((0.349, 0.078), (0.349, 0.076)), ((0.651, 0.078), (0.651, 0.076))]:
        parts = nudge(parts, old, new)
    return parts


def schild21():
    q = smooth([(1, 0.5), (0.99, 0.585), (0.96, 0.645), (0.94, 0.675), (0.933, 0.697)], {0: 90, 4: 90})
    q += [L((0.933, 0.697), (0.933, 0.912))]
    q += smooth([(0.933, 0.912), (0.85, 0.925), (0.75, 0.962), (0.62, 0.992), (0.499, 1)], {0: 175, 4: 180})
    parts = four_quarters_cw([(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in q])
    for old, new in [((0.501, 1), (0.499, 1)), ((0.501, 0), (0.499, 0)), ((0.067, 0.912), (0.068, 0.912)),
                     ((0.067, 0.697), (0.068, 0.697)), ((0.067, 0.303), (0.068, 0.303)), ((0.067, 0.088), (0.068, 0.087)),
                     ((0.933, 0.088), (0.933, 0.087))]:
        parts = nudge(parts, old, new)
    return parts


def schild22():
    q = smooth([(0.994, 0.5), (0.925, 0.53), (0.871, 0.589)], {0: 160, 2: 120}, corners=(0,))
    q += smooth([(0.871, 0.589), (0.935, 0.655), (0.996, 0.8), (0.987, 0.905), (0.96, 0.96), (0.905, 0.987),
                 (0.8, 0.996), (0.655, 0.935), (0.593, 0.871)], {0: 30, 2: 90, 4: 135, 6: 180, 8: 240}, corners=(0, 8))
    q += smooth([(0.593, 0.871), (0.53, 0.925), (0.5, 0.994)], {0: 150, 2: 110}, corners=(2,))
    parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in four_quarters_cw(q)]
    for old, new in [((0.994, 0.5), (0.994, 0.499)), ((0.5, 0.994), (0.501, 0.993)), ((0.006, 0.5), (0.007, 0.499)),
                     ((0.5, 0.006), (0.501, 0.008)), ((0.593, 0.871), (0.593, 0.87)), ((0.407, 0.871), (0.411, 0.87)),
                     ((0.129, 0.589), (0.13, 0.589)), ((0.129, 0.411), (0.13, 0.41)), ((0.407, 0.129), (0.411, 0.129)),
                     ((0.871, 0.411), (0.871, 0.41))]:
        parts = nudge(parts, old, new)
    return parts


def schild23():
    q = [C((0.934, 0.5), (0.9, 0.48), (0.87, 0.455), (0.844, 0.424))]
    q += [C((0.844, 0.424), (0.87, 0.35), (0.9, 0.29), (0.922, 0.248))]
    q += smooth([(0.922, 0.248), (0.897, 0.256), (0.904, 0.235)], {1: 200}, corners=(0, 2))
    q += smooth([(0.904, 0.235), (0.956, 0.142), (0.947, 0.055), (0.859, 0.044), (0.765, 0.1)],
                {0: 300, 1: 295, 2: 225, 3: 155, 4: 150})
    q += smooth([(0.765, 0.1), (0.744, 0.104), (0.752, 0.078)], {1: 250}, corners=(0, 2))
    q += [C((0.752, 0.078), (0.71, 0.1), (0.65, 0.13), (0.576, 0.156))]
    q += [C((0.576, 0.156), (0.545, 0.13), (0.52, 0.1), (0.5, 0.066))]
    parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in four_quarters_ccw(q)]
    for old, new in [((0.934, 0.5), (0.934, 0.499)), ((0.5, 0.066), (0.501, 0.066)), ((0.066, 0.5), (0.067, 0.499)),
                     ((0.5, 0.934), (0.501, 0.935))]:
        parts = nudge(parts, old, new)
    return parts


def schild24():
    q = arc(0.923, 0.498, 0.077, 0.135, 0, 90, 2)
    q += smooth([(0.923, 0.633), (0.915, 0.775), (0.792, 0.764)], {0: 60, 1: 135, 2: 200})
    q += arc(0.5, 0.764, 0.292, 0.236, 0, 90, 2)
    q = nudge(q, q[-1][1][-1], (0.499, 1))
    parts = four_quarters_cw([(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in q])
    for old, new in [((0.501, 1), (0.499, 1)), ((0.501, 0), (0.499, 0)), ((1, 0.502), (1, 0.498)),
                     ((0, 0.502), (0, 0.498)), ((0.208, 0.764), (0.209, 0.764)), ((0.208, 0.236), (0.209, 0.239)),
                     ((0.792, 0.236), (0.792, 0.239)), ((0.077, 0.367), (0.077, 0.367))]:
        parts = nudge(parts, old, new)
    return parts


def schild25():
    bottom_knob = smooth([(0.72, 0.987), (0.672, 0.936), (0.637, 0.913), (0.578, 0.98), (0.499, 1), (0.422, 0.98),
                          (0.364, 0.913), (0.328, 0.936), (0.28, 0.987)],
                         {0: 235, 1: 215, 2: 160, 3: 140, 4: 180, 5: 220, 6: 200, 7: 145, 8: 125})
    # The notches beside the dome reach up to y 0.904.
    bottom_knob[1] = C((0.672, 0.936), (0.665, 0.904), (0.645, 0.896), (0.637, 0.913))
    bottom_knob[2] = C((0.637, 0.913), (0.625, 0.945), bottom_knob[2][1][2], (0.578, 0.98))
    bottom_knob[5] = C((0.422, 0.98), bottom_knob[5][1][1], (0.375, 0.945), (0.364, 0.913))
    bottom_knob[6] = C((0.364, 0.913), (0.355, 0.896), (0.335, 0.904), (0.328, 0.936))
    top_knob = mapped(bottom_knob, lambda p: (1 - p[0], 1 - p[1]))
    top_knob = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in top_knob]
    for old, new in [((0.28, 0.013), (0.28, 0.015)), ((0.72, 0.013), (0.72, 0.015)), ((0.328, 0.064), (0.328, 0.065)),
                     ((0.363, 0.087), (0.364, 0.086)), ((0.422, 0.02), (0.422, 0.021)), ((0.501, 0), (0.499, 0)),
                     ((0.578, 0.02), (0.578, 0.021)), ((0.636, 0.087), (0.637, 0.086)), ((0.672, 0.064), (0.672, 0.065))]:
        top_knob = nudge(top_knob, old, new)
    return ([L((1, 0.987), (0.72, 0.987))] + bottom_knob + [L((0.28, 0.987), (0, 0.987)), L((0, 0.987), (0, 0.015)),
            L((0, 0.015), (0.28, 0.015))] + top_knob + [L((0.72, 0.015), (1, 0.015)), L((1, 0.015), (1, 0.987))])


def schild26():
    top = [L((1, 0), (0.742, 0))]
    top += smooth([(0.742, 0), (0.718, 0.033), (0.703, 0.066)], {0: 120, 2: 100})
    top += [L((0.703, 0.066), (0.555, 0.066))]
    top += smooth([(0.555, 0.066), (0.502, 0.014), (0.444, 0.066)], {0: 280, 1: 180, 2: 80})
    top += [L((0.444, 0.066), (0.298, 0.066))]
    top += smooth([(0.298, 0.066), (0.282, 0.033), (0.255, 0)], {0: 260, 2: 240})
    top += [L((0.255, 0), (0, 0))]
    bottom = mapped(top, mirror_tb, True)
    bottom = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in bottom]
    for old, new in [((0.282, 0.967), (0.282, 0.966)), ((0.298, 0.934), (0.298, 0.931)),
                     ((0.444, 0.934), (0.444, 0.931)), ((0.555, 0.934), (0.555, 0.931)),
                     ((0.703, 0.934), (0.703, 0.931)), ((0.718, 0.967), (0.718, 0.966)), ((0.502, 0.986), (0.502, 0.986))]:
        bottom = nudge(bottom, old, new)
    return [L((1, 1), (1, 0))] + top + [L((0, 0), (0, 1))] + bottom


# --- aeroplane with engines -----------------------------------------------------------------------------

def corner(a, m, b, ta, tb):
    """A rounded corner from a (leaving along ta) through m to b (arriving along tb), two cubic parts."""
    return smooth([a, m, b], {0: ta, 2: tb})


def flugzeug2r():
    p = [L((0.451, 0.683), (0.467, 0.593))]
    p += [C((0.467, 0.593), (0.468, 0.59), (0.469, 0.587), (0.469, 0.584)),
          C((0.469, 0.584), (0.469, 0.581), (0.47, 0.579), (0.47, 0.577))]
    p += smooth([(0.47, 0.577), (0.376, 0.545), (0.171, 0.529)], {0: 200, 1: 190, 2: 183})
    p += polyline([(0.171, 0.529), (0.078, 0.667), (0, 0.68), (0.055, 0.512)])[:-1]
    p += smooth([(0.055, 0.512), (0.029, 0.507), (0.018, 0.5), (0.029, 0.493), (0.055, 0.488)],
                {0: 190, 2: 270, 4: 350})
    p += polyline([(0.055, 0.488), (0, 0.319), (0.078, 0.333), (0.171, 0.471)])[:-1]
    p += smooth([(0.171, 0.471), (0.376, 0.455), (0.47, 0.421), (0.467, 0.406)], {0: 357, 1: 350, 3: 260})
    p += polyline([(0.467, 0.406), (0.451, 0.317), (0.325, 0)])[:-1]
    p += smooth([(0.325, 0), (0.39, 0.008), (0.425, 0.039)], {0: 0, 2: 50})
    p += [L((0.425, 0.039), (0.482, 0.12)), L((0.482, 0.12), (0.557, 0.125))]
    p += corner((0.557, 0.125), (0.572, 0.128), (0.578, 0.139), 0, 90)
    p += [L((0.578, 0.139), (0.578, 0.153))]
    p += corner((0.578, 0.153), (0.572, 0.164), (0.556, 0.167), 90, 180)
    p += [L((0.556, 0.167), (0.519, 0.175)), L((0.519, 0.175), (0.583, 0.26)), L((0.583, 0.26), (0.658, 0.264))]
    p += corner((0.658, 0.264), (0.673, 0.267), (0.679, 0.278), 0, 90)
    p += [L((0.679, 0.278), (0.679, 0.292))]
    p += [C((0.679, 0.292), (0.679, 0.3), (0.67, 0.306), (0.659, 0.306)),
          C((0.659, 0.306), (0.6587, 0.3063), (0.6583, 0.3067), (0.658, 0.307))]
    p += [L((0.658, 0.307), (0.619, 0.313)), L((0.619, 0.313), (0.717, 0.447))]
    p += smooth([(0.717, 0.447), (0.924, 0.466), (1, 0.5), (0.925, 0.534), (0.717, 0.552)], {0: 3, 2: 90, 4: 177})
    p += [L((0.717, 0.552), (0.619, 0.686)), L((0.619, 0.686), (0.658, 0.693))]
    p += [C((0.658, 0.693), (0.664, 0.694), (0.67, 0.696), (0.675, 0.699)),
          C((0.675, 0.699), (0.678, 0.702), (0.679, 0.705), (0.679, 0.709))]
    p += [L((0.679, 0.709), (0.679, 0.721))]
    p += corner((0.679, 0.721), (0.673, 0.733), (0.658, 0.736), 90, 180)
    p += [L((0.658, 0.736), (0.583, 0.739)), L((0.583, 0.739), (0.519, 0.825)), L((0.519, 0.825), (0.556, 0.832))]
    p += corner((0.556, 0.832), (0.572, 0.836), (0.578, 0.847), 0, 90)
    p += [L((0.578, 0.847), (0.578, 0.86))]
    p += corner((0.578, 0.86), (0.572, 0.872), (0.556, 0.875), 90, 180)
    p += [L((0.556, 0.875), (0.482, 0.879)), L((0.482, 0.879), (0.425, 0.96))]
    p += smooth([(0.425, 0.96), (0.39, 0.992), (0.325, 1)], {0: 130, 2: 180})
    p += [L((0.325, 1), (0.451, 0.683))]
    return p


# --- rows ---------------------------------------------------------------------------------------------

DRAWN = {
    'Faecher': faecher, 'Kaktus': kaktus, 'Kleeblatt': kleeblatt, 'Lilie': lilie, 'Hand': hand,
    'Lindenblatt': lindenblatt, 'Flugzeug1R': flugzeug1r, 'Schneeflocke1': schneeflocke1,
    'Schneeflocke2': schneeflocke2, 'Kreuz2': kreuz2, 'Schneeflocke4': schneeflocke4,
    'Cancel': cancel, 'Rahmen01': rahmen01, 'Abzeichen04': abzeichen04, 'Abzeichen05': abzeichen05,
    'Banner01': banner01, 'Banner02': banner02, 'Schild04': schild04, 'Schild14': schild14, 'Schild16': schild16,
    'Schild17': schild17, 'Schild18': schild18, 'Schild19': schild19, 'Schild20': schild20, 'Schild21': schild21,
    'Schild22': schild22, 'Schild23': schild23, 'Schild24': schild24, 'Schild25': schild25, 'Schild26': schild26,
    'Flugzeug2R': flugzeug2r,
}


def exact_row(parts):
    """Like row(), for parts already rounded (control points may lie outside the square)."""
    def num(v):
        s = ('%.3f' % v).rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    s = 'start %s,%s' % (num(parts[0][1][0][0]), num(parts[0][1][0][1]))
    for kind, pts in parts:
        s += '; %s %s' % (kind, ' '.join('%s,%s' % (num(x), num(y)) for x, y in pts[1:]))
    return s


def outline_of(name):
    parts = DRAWN[name]()
    if name == 'Schild04':  # its two control points 0.001 outside the square stay
        parts = [(k, [(round(x, 3), round(y, 3)) for x, y in pts]) for k, pts in parts]
        for i in range(len(parts)):
            parts[i][1][0] = parts[i - 1][1][-1]
        return exact_row(parts)
    return row(chained(parts))


def cpp_string(s, indent=5, width=112):
    items = s.split('; ')
    lines, cur = [], ''
    for i, item in enumerate(items):
        piece = item + ('; ' if i + 1 < len(items) else '')
        if cur and len(cur) + len(piece) + indent + 2 > width:
            lines.append(cur)
            cur = ''
        cur += piece
    lines.append(cur)
    return '\n'.join(' ' * indent + '"%s"' % l for l in lines)


if __name__ == '__main__':
    if len(sys.argv) > 2 and sys.argv[1] == 'png':
        import preview
        preview.write(sys.argv[2], [chained(f()) for f in DRAWN.values()], cell=200, columns=6)
    else:
        for name in (sys.argv[1:] or DRAWN):
            report(name, chained(DRAWN[name]()))
            print('%s\n%s' % (name, cpp_string(outline_of(name))))
