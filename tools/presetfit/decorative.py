"""The drawn decorative presets: stars, flowers, the light bulb, the sprig, the candle, the free forms, suns
and a galaxy. Run to print the rows (python3 decorative.py [--fill] [--preview out.png]); --fill writes them
into the preset tables. Landmarks are what the rows must keep; the rest is drawn here."""
import math
import os
import re
import sys

from presetfit import N, fit, rounded, row, report, split_cubic, lerp

K = 0.552284


def polar(r, deg, c=(0.5, 0.5)):
    """The point r from c at deg, 0 straight up and growing clockwise on screen."""
    t = math.radians(deg)
    return (c[0] + r * math.sin(t), c[1] - r * math.cos(t))


def angle_of(p, c=(0.5, 0.5)):
    return math.degrees(math.atan2(p[0] - c[0], c[1] - p[1])) % 360


def turned(p, deg):
    """p turned clockwise on screen about the centre."""
    t = math.radians(deg)
    dx, dy = p[0] - 0.5, p[1] - 0.5
    return (0.5 + dx * math.cos(t) - dy * math.sin(t), 0.5 + dx * math.sin(t) + dy * math.cos(t))


def turned_parts(parts, deg):
    return [(k, [turned(p, deg) for p in pts]) for k, pts in parts]


def arc(c, rx, ry, a0, a1, n, start=None, end=None):
    """n cubic parts along the ellipse about c from screen angle a0 to a1 (degrees, 0 right, 90 down)."""
    out = []
    step = (a1 - a0) / n
    h = 4 / 3 * math.tan(math.radians(step) / 4)

    def at(a):
        t = math.radians(a)
        return (c[0] + rx * math.cos(t), c[1] + ry * math.sin(t)), (-rx * math.sin(t), ry * math.cos(t))
    for i in range(n):
        (p0, d0), (p1, d1) = at(a0 + i * step), at(a0 + (i + 1) * step)
        if i == 0 and start:
            p0 = start
        if i == n - 1 and end:
            p1 = end
        out.append(('C', [p0, (p0[0] + h * d0[0], p0[1] + h * d0[1]), (p1[0] - h * d1[0], p1[1] - h * d1[1]), p1]))
    return out


def line(a, b):
    return ('L', [a, b])


def curve(a, c1, c2, b):
    return ('C', [a, c1, c2, b])


def to_count(parts, count):
    """Splits the longest cubic parts in halves until there are count parts."""
    parts = list(parts)
    while len(parts) < count:
        best = max((i for i, (k, _) in enumerate(parts) if k == 'C'),
                   key=lambda i: math.dist(parts[i][1][0], parts[i][1][3]))
        parts[best:best + 1] = split_cubic(parts[best][1], 0.5)
    assert len(parts) == count, (len(parts), count)
    return parts


def chain(parts):
    """Each part starts exactly where the one before it ends."""
    for i in range(1, len(parts)):
        parts[i][1][0] = parts[i - 1][1][-1]
    return parts


SHAPES = {}
# Rows built from a drawn quarter: the turned images that follow it.
QUARTERS = {'Sonne3': 28, 'Sonne5': 31}
# Rows whose second half is the first half turned, after parts of their own: (last turned part, first, last).
HALVES = {'Form20': (2, 32), 'Sonne4': (93, 99)}


def shape(name):
    def register(f):
        SHAPES[name] = f
        return f
    return register


# ---- decorative stars -------------------------------------------------------------------------------------

def arm_end(a, t, b, u, n=4):
    """A rounded arm end from a over the tip t to b, the arm pointing along u: two quarter ellipses, each
    split into n / 2 parts."""
    v = (-u[1], u[0])  # from b's side towards a's side... recomputed below from the points

    def dot(p, q):
        return p[0] * q[0] + p[1] * q[1]
    e1 = (b[0] - a[0], b[1] - a[1])
    L = math.hypot(*e1)
    e1 = (e1[0] / L, e1[1] / L)   # across the arm, from a to b
    e2 = u                         # outwards
    parts = []
    # first quarter: a -> t
    ra = dot((t[0] - a[0], t[1] - a[1]), e1)
    rb = dot((t[0] - a[0], t[1] - a[1]), e2)
    q1 = [a, (a[0] + K * rb * e2[0], a[1] + K * rb * e2[1]), (t[0] - K * ra * e1[0], t[1] - K * ra * e1[1]), t]
    ra2 = dot((b[0] - t[0], b[1] - t[1]), e1)
    rb2 = -dot((b[0] - t[0], b[1] - t[1]), e2)
    q2 = [t, (t[0] + K * ra2 * e1[0], t[1] + K * ra2 * e1[1]), (b[0] + K * rb2 * e2[0], b[1] + K * rb2 * e2[1]), b]
    for q in (q1, q2):
        if n == 4:
            parts.extend(split_cubic(q, 0.5))
        else:
            parts.append(('C', q))
    return parts


@shape('Stern101')
def stern101():
    corners = [(0.587, 0.282), (0.722, 0.415), (0.722, 0.592), (0.587, 0.721), (0.409, 0.721), (0.278, 0.592),
               (0.278, 0.415), (0.409, 0.282)]
    tips = [(0.499, 0), (0.856, 0.144), (1, 0.502), (0.856, 0.856), (0.499, 1), (0.144, 0.856), (0, 0.502),
            (0.144, 0.144)]
    parts = []
    ends = []
    for i in range(8):
        u = (math.sin(math.radians(45 * i)), -math.cos(math.radians(45 * i)))
        ca, cb = corners[i - 1], corners[i]
        t = tips[i]
        along = (t[0] - 0.5) * u[0] + (t[1] - 0.5) * u[1]
        half = 0.09

        def out(c):
            d = (c[0] - 0.5) * u[0] + (c[1] - 0.5) * u[1]
            return (c[0] + (along - half - d) * u[0], c[1] + (along - half - d) * u[1])
        a, b = out(ca), out(cb)
        if i % 2 == 0:  # the axis arms end 0.09 in from their side, straight along the axis
            a = (round(a[0], 3), round(a[1], 3))
            b = (round(b[0], 3), round(b[1], 3))
        ends.append((a, t, b, u, ca, cb))
    a, t, b, u, ca, cb = ends[0]
    top = arm_end(a, t, b, u)
    parts += top[2:] + [line(b, cb)]
    for i in range(1, 8):
        a, t, b, u, ca, cb = ends[i]
        parts += [line(ca, a)] + arm_end(a, t, b, u) + [line(b, cb)]
    a, t, b, u, ca, cb = ends[0]
    parts += [line(ca, a)] + top[:2]
    return chain(parts)


@shape('Stern105')
def stern105():
    tips = [(0.5, 0), (0.654, 0.239), (0.76, 0.321), (1, 0.326), (0.791, 0.536), (0.76, 0.704), (0.867, 1),
            (0.584, 0.911), (0.416, 0.911), (0.133, 1), (0.24, 0.704), (0.209, 0.536), (0, 0.326), (0.24, 0.321),
            (0.346, 0.239)]
    # Notch radii after each tip: long-short 0.154, the upper short pairs 0.12, the side pairs 0.16 and the
    # lowest pair 0.199.
    radii = [0.154, 0.122, 0.16, 0.16, 0.165, 0.16, 0.16, 0.199, 0.16, 0.16, 0.165, 0.16, 0.16, 0.12, 0.154]
    fixed = {0: (0.545, 0.353), 1: (0.59, 0.417), 7: (0.5, 0.699), 13: (0.414, 0.417)}
    parts = []
    for i, t in enumerate(tips):
        nxt = tips[(i + 1) % 15]
        a0, a1 = angle_of(t), angle_of(nxt)
        if a1 < a0:
            a1 += 360
        notch = fixed.get(i, polar(radii[i], (a0 + a1) / 2))
        parts += [line(t, notch), line(notch, nxt)]
    return parts


@shape('Stern108')
def stern108():
    tips = [(0.502, 0), (0.856, 0.155), (1, 0.513), (0.846, 0.863), (0.502, 1), (0.142, 0.852), (0, 0.499),
            (0.156, 0.141)]
    r, d = 0.308, 12.7
    bases = [(polar(r, angle_of(t) - d), polar(r, angle_of(t) + d)) for t in tips]
    bases[0] = (bases[0][0], (0.566, 0.2))
    parts = []
    start = bases[0][1]
    at = start
    for i in list(range(1, 8)) + [0]:
        left, right = bases[i]
        parts += [line(at, left), line(left, tips[i]), line(tips[i], right)]
        at = right
    return parts


@shape('Stern114')
def stern114():
    pts = [(0.5, 0), (0.6, 0.09), (0.6, 0.26), (0.72, 0.145), (0.855, 0.145), (0.855, 0.28), (0.74, 0.4),
           (0.91, 0.4), (1, 0.5), (0.91, 0.6), (0.744, 0.6), (0.855, 0.72), (0.855, 0.855), (0.72, 0.855),
           (0.6, 0.74), (0.6, 0.91), (0.5, 1), (0.4, 0.91), (0.4, 0.74), (0.282, 0.857), (0.147, 0.857),
           (0.147, 0.722), (0.26, 0.6), (0.09, 0.6), (0, 0.5), (0.09, 0.4), (0.26, 0.4), (0.147, 0.28),
           (0.147, 0.145), (0.282, 0.145), (0.4, 0.26), (0.4, 0.09)]
    return [line(pts[i], pts[(i + 1) % 32]) for i in range(32)]


@shape('Stern115')
def stern115():
    points = [[(0.826, 0.123), (0.824, 0.174), (0.877, 0.17)], [(1, 0.463), (0.961, 0.5), (1, 0.535)],
              [(0.877, 0.828), (0.826, 0.828), (0.83, 0.879)], [(0.537, 1), (0.5, 0.961), (0.465, 1)],
              [(0.17, 0.879), (0.174, 0.828), (0.123, 0.83)], [(0, 0.539), (0.039, 0.5), (0, 0.467)],
              [(0.121, 0.17), (0.174, 0.174), (0.17, 0.123)], [(0.463, 0), (0.5, 0.039), (0.537, 0)]]
    parts = []
    for i, (p, n, q) in enumerate(points):
        nxt = points[(i + 1) % 8][0]
        parts += [line(p, n), line(n, q)]
        a0, a1 = angle_of(q), angle_of(nxt)
        if a1 < a0:
            a1 += 360
        m = polar(0.353, (a0 + a1) / 2)
        # Scallops curve inwards: each half leaves its prong heading for the centre side of the chord.
        parts += [curve(q, lerp(q, (0.5, 0.5), 0.22), lerp(m, polar(0.353, a0 + 4), 0.8), m),
                  curve(m, lerp(m, polar(0.353, a1 - 4), 0.8), lerp(nxt, (0.5, 0.5), 0.22), nxt)]
    return parts


# ---- flowers --------------------------------------------------------------------------------------------

@shape('Blume03')
def blume03():
    top = [curve((0.496, 0.481), (0.473, 0.425), (0.451, 0.369), (0.429, 0.311)),
           curve((0.429, 0.311), (0.407, 0.254), (0.393, 0.203), (0.386, 0.157)),
           curve((0.386, 0.157), (0.379, 0.111), (0.383, 0.073), (0.398, 0.044)),
           curve((0.398, 0.044), (0.414, 0.015), (0.447, 0), (0.5, 0)),
           curve((0.5, 0), (0.551, 0), (0.585, 0.015), (0.601, 0.044)),
           curve((0.601, 0.044), (0.617, 0.073), (0.621, 0.111), (0.615, 0.157)),
           curve((0.615, 0.157), (0.609, 0.203), (0.595, 0.254), (0.574, 0.311)),
           curve((0.574, 0.311), (0.553, 0.369), (0.532, 0.425), (0.51, 0.481))]
    tips = {90: (1, 0.5), 180: (0.5, 1), 270: (0, 0.5), 45: (0.853, 0.145), 135: (0.853, 0.853),
            225: (0.145, 0.853), 315: (0.145, 0.145)}
    parts = []
    for deg in range(45, 360, 45):
        petal = turned_parts(top, deg)
        petal[3][1][3] = tips[deg]
        parts += petal
    parts += top
    parts = chain(parts)
    parts[0][1][0] = (0.51, 0.481)
    return parts


@shape('Blume04')
def blume04():
    top = [curve((0.384, 0.069), (0.4, 0.023), (0.438, 0), (0.499, 0)),
           curve((0.499, 0), (0.56, 0), (0.599, 0.023), (0.615, 0.069))]
    crests = {90: (1, 0.5), 180: (0.499, 1), 270: (0, 0.5)}
    parts = []
    for deg in range(30, 360, 30):
        s = turned_parts(top, deg)
        if deg in crests:
            s[0][1][3] = crests[deg]
        parts += s
    parts += top
    parts = chain(parts)
    parts[0][1][0] = (0.615, 0.069)
    return parts


def daisy(tips, notches, width, notch_pull):
    """Two cubic parts a petal: from a tip round to the next notch and out to the next tip; tips are round
    (tangent across the petal), notches are corners."""
    parts = []
    n = len(tips)
    for i in range(n):
        t, m, t2 = tips[i], notches[i], tips[(i + 1) % n]
        at, am, at2 = angle_of(t), angle_of(m), angle_of(t2)
        # clockwise tangent at a tip, and the outward direction at the notch leaning towards the tip
        ct = (math.cos(math.radians(at)), math.sin(math.radians(at)))
        ct2 = (math.cos(math.radians(at2)), math.sin(math.radians(at2)))
        c1 = (t[0] + ct[0] * width, t[1] + ct[1] * width)
        c2 = lerp(m, polar(0.5, (am + at) / 2), notch_pull)
        c3 = lerp(m, polar(0.5, (am + at2) / 2), notch_pull)
        c4 = (t2[0] - ct2[0] * width, t2[1] - ct2[1] * width)
        parts += [curve(t, c1, c2, m), curve(m, c3, c4, t2)]
    return parts


@shape('Blume09')
def blume09():
    tips = [(0.459, 1), (0.228, 0.931), (0.049, 0.729), (0.004, 0.469), (0.076, 0.229), (0.27, 0.057), (0.577, 0.011),
            (0.82, 0.114), (0.961, 0.309), (0.984, 0.56), (0.919, 0.775), (0.733, 0.95)]
    notches = [(0.414, 0.76), (0.289, 0.695), (0.232, 0.565), (0.239, 0.412), (0.327, 0.286), (0.448, 0.21),
               (0.592, 0.237), (0.714, 0.324), (0.782, 0.452), (0.777, 0.605), (0.691, 0.714), (0.562, 0.771)]
    return daisy(tips, notches, 0.1, 0.3)


@shape('Blume10')
def blume10():
    tips = [(0.458, 0.992), (0.27, 0.94), (0.13, 0.84), (0.034, 0.672), (0.005, 0.457), (0.045, 0.262), (0.161, 0.11),
            (0.324, 0.024), (0.537, 0), (0.734, 0.056), (0.889, 0.165), (0.974, 0.337), (0.99, 0.537), (0.963, 0.735),
            (0.835, 0.883), (0.668, 0.969)]
    notches = [(0.471, 0.618), (0.421, 0.594), (0.39, 0.555), (0.366, 0.516), (0.382, 0.461), (0.394, 0.415),
               (0.432, 0.383), (0.479, 0.368), (0.533, 0.368), (0.579, 0.391), (0.61, 0.43), (0.626, 0.477),
               (0.63, 0.528), (0.61, 0.571), (0.575, 0.602), (0.521, 0.621)]
    return daisy(tips, notches, 0.065, 0.45)


def circle_petal(c, r, pin, pout, touch, n):
    """From pin the long way round the circle about c to pout, in n cubic parts, through the touch point."""
    def ang(p):
        return math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))
    a0, at, a1 = ang(pin), ang(touch), ang(pout)
    while at < a0:
        at += 360
    while a1 < at:
        a1 += 360
    m = max(1, min(n - 1, round(n * (at - a0) / (a1 - a0))))
    return arc(c, r, r, a0, at, m, start=pin, end=touch) + arc(c, r, r, at, a1, n - m, start=touch, end=pout)


@shape('Blume02')
def blume02():
    petals = [((0.19, 0.43), (0, 0.421), (0.303, 0.584), (0.372, 0.369)),
              ((0.5, 0.19), (0.5, 0), (0.391, 0.355), (0.609, 0.355)),
              ((0.81, 0.43), (1, 0.427), (0.63, 0.369), (0.697, 0.584)),
              ((0.69, 0.81), (0.693, 1), (0.689, 0.61), (0.513, 0.741)),
              ((0.31, 0.81), (0.307, 1), (0.488, 0.741), (0.311, 0.61))]
    parts = [line((0.311, 0.61), (0.303, 0.584))]
    for i, (c, touch, pin, pout) in enumerate(petals):
        r = math.dist(c, touch)
        parts += circle_petal(c, r, pin, pout, touch, 8)
        if i < 4:
            parts.append(line(pout, petals[i + 1][2]))
    return parts


def open_fit(nodes, count=None, k=1 / 3):
    """The parts from the first node to the last (the closing segment dropped), split to count parts."""
    parts = fit(nodes, k=k)[:-1]
    return to_count(parts, count) if count else parts


def C(p, tin=None, tout=None, kind='C', k=None):
    """A corner node (tangents along the chords unless given)."""
    return N(p[0], p[1], kind, tin=tin, tout=tout, corner=tin is None and tout is None, k=k)


def S(p, tangent=None, kind='C', k=None):
    """A smooth node."""
    return N(p[0], p[1], kind, tin=tangent, tout=tangent, k=k)


def local(origin, u, d, l):
    """The point d along u and l across it (positive to the right looking along u) from origin."""
    v = (-u[1], u[0])
    return (origin[0] + d * u[0] + l * v[0], origin[1] + d * u[1] + l * v[1])


def unit_to(a, b):
    d = math.dist(a, b)
    return ((b[0] - a[0]) / d, (b[1] - a[1]) / d)


def petal(a, b, tip, profile, tip_tangent=None, pointed=False, count=None, centre=(0.5, 0.5)):
    """A petal from the notch a out to tip and back to the notch b. profile lists (share of the way to the
    tip, half width) from the centre outwards; the tip is round unless pointed."""
    u = unit_to(centre, tip)
    D = math.dist(centre, tip)
    left = [S(local(centre, u, f * D, -w)) for f, w in profile]
    right = [S(local(centre, u, f * D, w)) for f, w in reversed(profile)]
    t = C(tip) if pointed else S(tip, tip_tangent if tip_tangent is not None else
                                  math.degrees(math.atan2(u[1], u[0])) + 90)
    return open_fit([C(a)] + left + [t] + right + [C(b)], count)


def tangent_side(tip):
    """The clockwise direction of travel at a tip on a side of the square."""
    if tip[0] <= 0.001:
        return 270
    if tip[0] >= 0.999:
        return 90
    if tip[1] <= 0.001:
        return 0
    if tip[1] >= 0.999:
        return 180
    return None


@shape('Stern102')
def stern102():
    c = (0.181, 0.499)
    head = [S((c[0] + 0.181 * math.cos(math.radians(a)), c[1] + 0.181 * math.sin(math.radians(a))), a + 90, k=0.345)
            for a in (50, 93.33, 136.67, 180, 223.33, 266.67, 310)]
    nodes = [C((0.475, 0.524)), S((0.42, 0.547)), S((0.35, 0.6))] + head + [S((0.35, 0.4)), S((0.42, 0.453)),
                                                                          C((0.475, 0.475))]
    lobe = open_fit(nodes)
    inner = [(0.475, 0.524), (0.475, 0.475), (0.524, 0.475), (0.524, 0.524)]
    touch = [(0, 0.5), (0.499, 0), (1, 0.5), (0.499, 1)]
    parts = []
    for i in range(4):
        p = [(k, list(pts)) for k, pts in turned_parts(lobe, 90 * i)]
        p[0][1][0] = inner[i]
        p[-1][1][-1] = inner[(i + 1) % 4]
        p[5][1][-1] = touch[i]
        p[6][1][0] = touch[i]
        parts += p
    return chain(parts)


@shape('Stern103')
def stern103():
    def club(touch, a, b):
        # The cap's centre lies 0.103 in from the touch point, across the side it touches.
        inward = {0: (0, 0.103), 1: (0, -0.103)}.get(touch[1], (0.103 if touch[0] == 0 else -0.103, 0))
        cc = (touch[0] + inward[0], touch[1] + inward[1])
        u = unit_to((0.5, 0.5), cc)
        dc = math.dist((0.5, 0.5), cc)
        ax = math.degrees(math.atan2(u[1], u[0]))
        ta = math.degrees(math.atan2(touch[1] - cc[1], touch[0] - cc[0]))
        caps = []
        rels = (-90, -45, 0, 45, 90)
        nearest = min(rels, key=lambda rel: abs(((ta - ax - rel + 180) % 360) - 180))
        for rel in rels:
            ang = ta if rel == nearest else ax + rel
            p = touch if ang == ta else (cc[0] + 0.103 * math.cos(math.radians(ang)),
                                         cc[1] + 0.103 * math.sin(math.radians(ang)))
            caps.append(S(p, ang + 90, k=0.345))
        side = [(0.19, 0.04), (dc - 0.07, 0.1)]
        return ([S(local((0.5, 0.5), u, d, -w)) for d, w in side] + caps +
                [S(local((0.5, 0.5), u, d, w)) for d, w in reversed(side)])
    nodes = ([C((0.461, 0.688)), S((0.42, 0.64))] + club((0, 0.7), None, None) +
             [S((0.326, 0.527)), S((0.323, 0.506), 270, 'L'), S((0.323, 0.503), 270), S((0.326, 0.475))] +
             club((0, 0.298), None, None) + [S((0.42, 0.36))] + club((0.501, 0), None, None) +
             [S((0.581, 0.36))] + club((1, 0.3), None, None) + [S((0.676, 0.475)), S((0.679, 0.501), 90),
                                                               S((0.676, 0.527))] +
             club((1, 0.699), None, None) + [S((0.581, 0.641))] + club((0.501, 1), None, None)[:-1])
    parts = fit(nodes)
    li = [i for i, (kk, _) in enumerate(parts) if kk == 'L'][0]
    head = to_count(parts[:li], 14)
    tail = to_count(parts[li + 1:], 58)
    return chain(head + [parts[li]] + tail)


@shape('Stern104')
def stern104():
    inner = [(0.487, 0.52), (0.472, 0.498), (0.487, 0.475), (0.487, 0.466), (0.514, 0.475), (0.529, 0.498),
             (0.514, 0.52)]
    tips = [(0, 0.719), (0, 0.274), (0.499, 0), (1, 0.284), (1, 0.721), (0.501, 1)]
    profile = [(0.35, 0.06), (0.8, 0.095), (0.94, 0.065)]
    pairs = [(0, 1), (1, 2), (3, 4), (4, 5), (5, 6), (6, 0)]
    counts = [10, 10, 8, 10, 10, 8]
    parts = []
    for i, (ai, bi) in enumerate(pairs):
        parts += petal(inner[ai], inner[bi], tips[i], profile, tangent_side(tips[i]), count=counts[i])
        if i == 1:
            parts.append(line(inner[2], inner[3]))
    return chain(parts)


def side(tip, f, w, centre=(0.5, 0.5)):
    """The point f of the way from the centre to tip and w across (positive to the right looking out)."""
    return local(centre, unit_to(centre, tip), f * math.dist(centre, tip), w)


@shape('Blume07')
def blume07():
    r = 0.19
    lobes = [(0.525, 0.805), (0.197, 0.654), (0.24, 0.297), (0.631, 0.191), (0.801, 0.511)]
    notches = [(0.392, 0.65), (0.278, 0.466), (0.43, 0.295), (0.654, 0.389), (0.617, 0.626)]
    counts = [8, 7, 7, 6]

    def around(c, a0, a1, n):
        if a1 < a0:
            a1 += 360
        return [S((c[0] + r * math.cos(math.radians(a)), c[1] + r * math.sin(math.radians(a))), a + 90, k=0.345)
                for a in (a0 + (a1 - a0) * i / (n - 1) for i in range(n))]

    def towards(c, p):
        return math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))
    start = (0.55, 0.993)
    a_start = towards(lobes[0], start)
    parts = open_fit([S(start, a_start + 90, k=0.345)] + around(lobes[0], a_start + 30, towards(lobes[0], notches[0]) - 22, 2)
                     + [C(notches[0])], 4)
    for i in range(4):
        c = lobes[i + 1]
        nodes = ([C(notches[i])] + around(c, towards(c, notches[i]) + 22, towards(c, notches[i + 1]) - 22, 5) +
                 [C(notches[i + 1])])
        parts += open_fit(nodes, counts[i])
    parts += open_fit([C(notches[4])] + around(lobes[0], towards(lobes[0], notches[4]) + 22, a_start - 25, 2) +
                      [S(start, a_start + 90, k=0.345)], 3)
    return chain(parts)


@shape('Blume12')
def blume12():
    T = [(0.629, 1), (0.187, 0.902), (0, 0.491), (0.191, 0.084), (0.646, 0), (0.99, 0.276), (1, 0.741)]
    Nn = [(0.497, 0.597), (0.435, 0.536), (0.418, 0.452), (0.497, 0.409), (0.586, 0.419), (0.598, 0.498),
          (0.586, 0.579)]
    w = 0.085
    parts = open_fit([C(T[0]), S(side(T[0], 0.55, w)), C((0.486, 0.665), kind='L'), C(Nn[0])], 3)
    parts += open_fit([C(Nn[0]), S(side(T[1], 0.5, -w)), C(T[1]), S(side(T[1], 0.7, w)), S(side(T[1], 0.4, w)),
                       C(Nn[1])], 5)
    parts += open_fit([C(Nn[1]), S(side(T[2], 0.45, -w)), S(side(T[2], 0.75, -0.07)), C((0, 0.494), kind='L'),
                       C(T[2]), S(side(T[2], 0.75, 0.07)), S(side(T[2], 0.45, w)), C(Nn[2])], 7)
    parts += open_fit([C(Nn[2]), S(side(T[3], 0.45, -w)), S(side(T[3], 0.75, -0.065)), C(T[3]),
                       S(side(T[3], 0.75, 0.065)), S(side(T[3], 0.45, w)), C(Nn[3])], 6)
    parts += open_fit([C(Nn[3]), S(side(T[4], 0.45, -w)), S(side(T[4], 0.75, -0.065)), C(T[4]),
                       S(side(T[4], 0.75, 0.065)), S(side(T[4], 0.45, w)), C(Nn[4])], 6)
    parts += open_fit([C(Nn[4], kind='L'), C((0.667, 0.347)), C((0.839, 0.28), kind='L'), C((0.958, 0.283), kind='L'),
                       C(T[5]), S(side(T[5], 0.75, 0.07)), S(side(T[5], 0.45, w)), C(Nn[5])], 7)
    parts += open_fit([C(Nn[5]), S(side(T[6], 0.45, -w)), S(side(T[6], 0.75, -0.065)), C(T[6]),
                       S(side(T[6], 0.6, 0.08)), C((0.616, 0.612), kind='L'), C(Nn[6])], 6)
    parts += open_fit([C(Nn[6]), S(side(T[0], 0.55, -w)), C(T[0])], 2)
    return chain(parts)


@shape('Blume13')
def blume13():
    T = [(0.361, 1), (0, 0.626), (0.14, 0.136), (0.64, 0), (1, 0.37), (0.869, 0.866)]
    Nn = [(0.415, 0.567), (0.398, 0.466), (0.468, 0.385), (0.574, 0.417), (0.603, 0.51), (0.525, 0.583)]
    w = 0.12
    start = (0.337, 0.931)
    parts = open_fit([C(start), S(side(T[0], 0.5, w)), C(Nn[0])], 2)
    parts += open_fit([C(Nn[0]), S(side(T[1], 0.45, -w)), S(side(T[1], 0.8, -0.08)), C(T[1]), S(side(T[1], 0.8, 0.08)),
                       S(side(T[1], 0.45, w)), C(Nn[1])], 6)
    parts += open_fit([C(Nn[1]), C((0.224, 0.373), kind='L'), C((0.197, 0.339), kind='L'), C((0.172, 0.295), kind='L'),
                       C((0.161, 0.249), kind='L'), C((0.158, 0.215)), C(T[2]), C((0.21, 0.153), kind='L'),
                       C((0.266, 0.159)), S(side(T[2], 0.42, w)), C(Nn[2])], 10)
    parts += open_fit([C(Nn[2]), S(side(T[3], 0.45, -w)), S(side(T[3], 0.8, -0.08)), C(T[3]), S(side(T[3], 0.8, 0.08)),
                       S(side(T[3], 0.45, w)), C(Nn[3])], 6)
    parts += open_fit([C(Nn[3]), S(side(T[4], 0.45, -w)), S(side(T[4], 0.65, -0.11)), C((0.849, 0.324), kind='L'),
                       C((0.906, 0.344)), C(T[4]), S(side(T[4], 0.8, 0.08)), S(side(T[4], 0.45, w)), C(Nn[4])], 8)
    parts += open_fit([C(Nn[4]), S(side(T[5], 0.45, -w)), S(side(T[5], 0.8, -0.08)), C(T[5]), S(side(T[5], 0.8, 0.08)),
                       S(side(T[5], 0.45, w)), C(Nn[5])], 6)
    parts += open_fit([C(Nn[5]), S(side(T[0], 0.45, -w)), S(side(T[0], 0.8, -0.08)), C(T[0]), C(start)], 5)
    return chain(parts)


@shape('Gluehbirne')
def gluehbirne():
    g = (0.5, 0.36)

    def globe(a, p=None):
        t = math.radians(a)
        q = p or (g[0] + 0.5 * math.cos(t), g[1] + 0.36 * math.sin(t))
        return S(q, math.degrees(math.atan2(0.36 * math.cos(t), -0.5 * math.sin(t))))
    nodes = [C((0.339, 0.955)), S((0.3, 0.928), 270), C((0.339, 0.899)), S((0.3, 0.868), 270), C((0.339, 0.834)),
             S((0.3, 0.8), 270), C((0.339, 0.766)), S((0.283, 0.703)), S((0.23, 0.652)), S((0.166, 0.594)),
             S((0.051, 0.473)), globe(180, (0, 0.36)), globe(205), globe(228), globe(250), globe(270, (0.499, 0)),
             globe(292), globe(315), globe(337), S((1, 0.344), 90, 'L'), S((1, 0.36), 90), S((0.95, 0.475)),
             S((0.84, 0.59)), S((0.77, 0.65)), S((0.715, 0.705)), S((0.678, 0.738)), C((0.653, 0.762)),
             S((0.684, 0.8), 90), C((0.653, 0.832)), S((0.684, 0.868), 90), C((0.653, 0.899)), S((0.684, 0.928), 90),
             C((0.653, 0.955)), S((0.607, 0.986)), S((0.492, 1), 180), S((0.384, 0.986))]
    return chain(fit(nodes))


def mirror_lr(parts):
    """Mirrored left to right and run backwards, so the direction of travel stays."""
    out = []
    for k, pts in reversed(parts):
        out.append((k, [(1 - x, y) for x, y in reversed(pts)]))
    return out


@shape('Kerze01')
def kerze01():
    left = [curve((0.044, 1), (0.015, 0.99), (0, 0.96), (0, 0.926)), line((0, 0.926), (0.358, 0.926)),
            curve((0.358, 0.926), (0.345, 0.91), (0.34, 0.89), (0.338, 0.87)),
            curve((0.338, 0.87), (0.336, 0.85), (0.33, 0.84), (0.318, 0.832)),
            curve((0.318, 0.832), (0.311, 0.81), (0.29, 0.795), (0.277, 0.782)), line((0.277, 0.782), (0.336, 0.782))]
    right = mirror_lr(left)
    right[0] = ('L', [(0.664, 0.782), (0.724, 0.782)])
    right[1][1][0] = (0.724, 0.782)
    right[1][1][2] = (0.69, 0.811)
    middle = [line((0.336, 0.782), (0.336, 0.442)),
              curve((0.336, 0.442), (0.336, 0.43), (0.318, 0.428), (0.317, 0.41)),
              curve((0.317, 0.41), (0.316, 0.392), (0.33, 0.382), (0.35, 0.378)),
              curve((0.35, 0.378), (0.39, 0.37), (0.42, 0.352), (0.455, 0.336))]
    wick = [S((0.455, 0.336)), S((0.468, 0.31)), S((0.474, 0.28)), C((0.47, 0.25)),
            S((0.43, 0.215)), S((0.412, 0.165)), S((0.42, 0.11)), S((0.45, 0.055)), C((0.491, 0)),
            S((0.55, 0.075)), S((0.578, 0.16)), S((0.548, 0.23)), C((0.51, 0.25)),
            S((0.512, 0.28)), C((0.522, 0.31)), S((0.56, 0.302)), S((0.6, 0.292)), S((0.632, 0.285)), C((0.664, 0.279))]
    middle += open_fit(wick, 18)
    middle.append(line((0.664, 0.279), (0.664, 0.782)))
    return chain(left + middle + right + [line((0.956, 1), (0.044, 1))])


@shape('Form23')
def form23():
    top = open_fit([C((0.506, 0.001), 0, 0, k=0.4), S((0.6, 0.07)), S((0.85, 0.33)), S((0.955, 0.44)),
                    C((1, 0.5), 90, 90, k=0.4)], 4)
    bottom = open_fit([C((0.506, 0.999), 180, 180, k=0.4), S((0.41, 0.93)), S((0.15, 0.67)), S((0.045, 0.56)),
                       C((0, 0.5), 270, 270, k=0.4)], 4)
    def tb(parts):
        return [(k, [(x, 1 - y) for x, y in reversed(pts)]) for k, pts in reversed(parts)]
    return chain(top + tb(top) + bottom + tb(bottom))


@shape('Form24')
def form24():
    nodes = [C((0.502, 0), 60, 60), S((0.64, 0.06)), S((0.8, 0.15)), S((0.93, 0.3)), S((1, 0.526), 90),
             S((0.96, 0.72)), S((0.86, 0.85)), S((0.74, 0.93)), S((0.62, 0.975)), S((0.56, 0.99)),
             C((0.502, 1), 160, 200), S((0.42, 0.985)), S((0.33, 0.955)), S((0.2, 0.87)), S((0.08, 0.73)),
             S((0.015, 0.62)), S((0, 0.509), 270), S((0.03, 0.33)), S((0.13, 0.18)), S((0.27, 0.07)),
             S((0.39, 0.02))]
    return chain(fit(nodes))


@shape('Schild35')
def schild35():
    nodes = [C((0.921, 0.8)), S((0.8, 0.83)), S((0.68, 0.88)), S((0.59, 0.94)), C((0.501, 1)), S((0.41, 0.94)),
             S((0.32, 0.88)), S((0.2, 0.83)), C((0.079, 0.8)), S((0.055, 0.77)), S((0.045, 0.735)), S((0.02, 0.65)),
             S((0, 0.5), 270), S((0.02, 0.35)), S((0.045, 0.265)), S((0.055, 0.23)), C((0.079, 0.2)), S((0.2, 0.17)),
             S((0.32, 0.12)), S((0.41, 0.06)), C((0.501, 0)), S((0.59, 0.06)), S((0.68, 0.12)), S((0.8, 0.17)),
             C((0.921, 0.2)), S((0.945, 0.23)), S((0.955, 0.265)), S((0.98, 0.36)), S((1, 0.517), 90),
             S((0.98, 0.66)), S((0.955, 0.735)), S((0.945, 0.77))]
    return chain(fit(nodes))


@shape('Galaxie01')
def galaxie01():
    nodes = [S((0.14, 0.501), 95, k=0.45), S((0.17, 0.65)), S((0.27, 0.78)), S((0.42, 0.87)), S((0.57, 0.935)),
             C((0.711, 0.977)), S((0.694, 0.982), 175), S((0.5, 1), 180), S((0.24, 0.93)), S((0.07, 0.76)),
             S((0, 0.553), 270), S((0.04, 0.4)), S((0.17, 0.3)), S((0.38, 0.27)), S((0.62, 0.33)), S((0.832, 0.472)),
             S((0.852, 0.526), 275, k=0.45), S((0.83, 0.35)), S((0.73, 0.22)), S((0.58, 0.13)), S((0.43, 0.065)),
             C((0.345, 0.013)), S((0.361, 0.009), 355), S((0.5, 0), 0), S((0.76, 0.07)), S((0.93, 0.24)),
             S((1, 0.42), 90), S((0.987, 0.541)), S((0.93, 0.66)), S((0.7, 0.74)), S((0.4, 0.71)), S((0.166, 0.562))]
    return chain(fit(nodes))


def sun_ray(p, nxt, notch, stretch, counts, hook_r=0.485, bulge=None, fixed=None):
    """From a ray's point p over its bulge, down its clockwise flank into the notch, up the next ray's flank
    to its hook and into the next point nxt."""
    a, b = angle_of(p), angle_of(nxt)
    if b < a:
        b += 360
    na = angle_of(notch)
    fixed = fixed or {}
    bl = fixed.get('bulge', polar(0.5, a + 1.6))
    down = [S(polar(0.44, a + (na - a) * 0.45)), S(polar(0.39, a + (na - a) * 0.8))]
    up = [S(polar(0.41, na + (b - na) * 0.45)), S(polar(0.455, na + (b - na) * 0.85))]
    hook = fixed.get('hook', polar(hook_r, b + 3.4))
    nodes = [C(p), S(bl, a + 90)] + down + [C(notch)] + fixed.get('notch', []) + up + [S(hook), C(nxt)]
    return open_fit(nodes, counts)


@shape('Sonne3')
def sonne3():
    pts = [(0.5, 0.001), (0.694, 0.041), (0.856, 0.151), (0.962, 0.313), (0.999, 0.5)]
    q = []
    # ray 0: tip, flank, the 0.001 line at the notch bottom, out of the notch, flank, hook
    q += open_fit([C(pts[0]), S((0.513, 0), 5), S((0.545, 0.06)), S((0.562, 0.12)), C((0.569, 0.161), kind='L'),
                   C((0.569, 0.162)), C((0.57, 0.159)), S((0.62, 0.1)), S((0.714, 0.067)), C(pts[1])], 9)
    q += open_fit([C(pts[1]), S(polar(0.5, 24.5), 114.5), S((0.72, 0.13)), C((0.696, 0.212)),
                   S((0.76, 0.2)), S((0.82, 0.19)), S((0.866, 0.176)), C(pts[2])], 7)
    q += open_fit([C(pts[2]), S(polar(0.5, 47.2), 137.2), C((0.789, 0.311)), C((0.798, 0.307)),
                   S((0.87, 0.3)), S((0.93, 0.31)), S((0.964, 0.327)), C(pts[3])], 7)
    q += open_fit([C(pts[3]), S(polar(0.5, 69.6), 159.6), C((0.839, 0.434)), C((0.842, 0.433)),
                   S((0.92, 0.47)), S((0.974, 0.531)), C(pts[4])], 6)
    return chain(q)


@shape('Sonne5')
def sonne5():
    first = [curve((0.5, 0), (0.518, 0), (0.527, 0.011), (0.527, 0.034)),
             curve((0.527, 0.034), (0.527, 0.04), (0.526, 0.049), (0.525, 0.063)),
             curve((0.525, 0.063), (0.523, 0.076), (0.522, 0.087), (0.522, 0.094)),
             curve((0.522, 0.094), (0.522, 0.13), (0.538, 0.152), (0.569, 0.158)),
             curve((0.569, 0.158), (0.575, 0.159), (0.58, 0.159), (0.584, 0.159)),
             curve((0.584, 0.159), (0.611, 0.159), (0.631, 0.139), (0.644, 0.098)),
             curve((0.644, 0.098), (0.657, 0.057), (0.669, 0.036), (0.681, 0.036)),
             curve((0.681, 0.036), (0.685, 0.036), (0.689, 0.037), (0.694, 0.039))]
    rays = [(0.694, 0.039), (0.856, 0.149), (0.964, 0.312), (1, 0.5)]
    q = [(k, list(p)) for k, p in first]
    for i, deg in enumerate((22.8, 45.4, 67.9)):
        s = [(k, list(p)) for k, p in turned_parts(first, deg)]
        # Each stretch is split a little differently along cap, flank and notch.
        s[1:3] = split_cubic([s[1][1][0], s[1][1][1], s[1][1][2], s[1][1][3]], 0.5) if False else s[1:3]
        s[0][1][0] = rays[i]
        s[-1][1][-1] = rays[i + 1]
        q += s
    return chain(q)


def tooth(base_a, tip, base_b, pull=0.35):
    """A pointed tooth: a rising and a falling cubic part with slightly hollow flanks."""
    return [curve(base_a, lerp(base_a, tip, pull), lerp(base_a, tip, 0.8), tip),
            curve(tip, lerp(tip, base_b, 0.2), lerp(tip, base_b, 1 - pull), base_b)]


@shape('Form22')
def form22():
    # 25 teeth at uneven steps; the ones on the sides and bottom touch the square.
    angles = [0]
    for count, end in ((6, 82.0), (6, 175.1), (1, 185.1), (6, 278.5), (6, 360)):
        a = angles[-1]
        angles += [a + (end - a) * (i + 1) / count for i in range(count)]
    angles = angles[:25]
    fixed = {0: (0.501, 0), 6: (1, 0.43), 12: (0.543, 1), 13: (0.455, 1), 19: (0, 0.425)}
    tips = [fixed.get(i, polar(0.503 + 0.004 * ((i * 7) % 3) / 2, a)) for i, a in enumerate(angles)]
    rim, half = 0.487, 4.2
    rim_steps = [2 if i % 4 == 1 else 1 for i in range(25)]  # 31 rim parts in all
    parts = []
    order = list(range(6, 25)) + list(range(0, 6))
    start = (0.986, 0.472)
    for j, i in enumerate(order):
        a, nxt = angle_of(tips[i]), angle_of(tips[order[(j + 1) % 25]])
        if nxt < a:
            nxt += 360
        b0 = start if j == 0 else polar(rim, a + half)
        b1 = polar(rim, nxt - half)
        if j == 0:
            pass
        # screen angles for the arc helper: 0 right, clockwise
        a0, a1 = angle_of(b0) - 90, nxt - half - 90
        parts += arc((0.5, 0.5), rim, rim, a0, a1, rim_steps[j], start=b0, end=b1)
        tip = tips[order[(j + 1) % 25]]
        b2 = start if j == 24 else polar(rim, nxt + half)
        parts += tooth(b1, tip, b2)
    return chain(parts)


@shape('Form20')
def form20():
    start = (0.997, 0.408)
    head = [curve(start, (0.996, 0.44), (0.99, 0.465), (0.982, 0.481)),
            curve((0.982, 0.481), (0.978, 0.49), (0.975, 0.495), (0.975, 0.5)),
            curve((0.975, 0.5), (0.975, 0.503), (0.975, 0.507), (0.975, 0.51))]
    lobe_r = open_fit([C((0.975, 0.51), 0, 0, k=0.4), S((1, 0.62), 90), S((0.985, 0.75)), S((0.95, 0.83)),
                       C((0.92, 0.862))], 8)
    valleys = [(0.92, 0.862), (0.785, 0.865), (0.645, 0.87)]
    tips_b = [(0.855, 0.94), (0.715, 0.98), (0.569, 1)]
    teeth = []
    at = valleys[0]
    for v, t in zip(valleys[1:] + [(0.5, 0.871)], tips_b):
        teeth += tooth(at, t, v)
        at = v
    teeth.append(line((0.5, 0.871), (0.495, 0.871)))
    at = (0.495, 0.871)
    for v, t in zip([(0.355, 0.87), (0.215, 0.865), (0.08, 0.862)], [(0.426, 1), (0.285, 0.98), (0.145, 0.94)]):
        teeth += tooth(at, t, v)
        at = v
    lobe_l = open_fit([C((0.08, 0.862)), S((0.035, 0.8)), S((0.008, 0.72)), S((0, 0.65), 270),
                       S((0.003, 0.592), 265)], 9)
    half = head + lobe_r + teeth + lobe_l
    # The left notch is led into by parts of its own; the rest is the half turned.
    own = [curve((0.003, 0.592), (0.004, 0.57), (0.007, 0.555), (0.011, 0.541)),
           curve((0.011, 0.541), (0.017, 0.52), (0.025, 0.51), (0.025, 0.5))]
    return chain(half + own)


def wavy(a, b, n, amp, phase=1):
    """n + 1 nodes from a to b whose middle ones sway alternately to either side of the chord."""
    u = unit_to(a, b)
    v = (-u[1], u[0])
    out = []
    for i in range(1, n):
        p = lerp(a, b, i / n)
        o = amp * phase * (1 if i % 2 else -1)
        out.append(S((p[0] + o * v[0], p[1] + o * v[1])))
    return out


@shape('Sonne4')
def sonne4():
    # The right half: rays at 0, 22.5, ..., 157.5 degrees; notches between them; the left half is its turn.
    ray_angles = [0, 22.5, 45, 67.5, 90, 112.5, 135, 157.5, 180]
    notch_angles = [6.3, 33, 58, 82.1, 97.9, 123, 148, 173.8]
    notch_r = [0.33, 0.336, 0.326, 0.332, 0.338, 0.329, 0.334, 0.324]
    tip_r = [0.5, 0.462, 0.471, 0.452, 0.5, 0.467, 0.449, 0.458, 0.5]
    tips = [polar(r, a) for r, a in zip(tip_r, ray_angles)]
    tips[0], tips[4], tips[8] = (0.501, 0), (1, 0.502), (0.499, 1)
    notches = [polar(r, a) for r, a in zip(notch_r, notch_angles)]
    notches[7] = (0.535, 0.822)
    counts = [12, 12, 12, 13, 13, 13, 12]
    parts = []
    for i in range(7):
        nodes = [C(tips[i])] + wavy(tips[i], notches[i], 3, 0.012) + [C(notches[i])] + \
            wavy(notches[i], tips[i + 1], 4, 0.01, -1) + [C(tips[i + 1])]
        parts += open_fit(nodes, counts[i])
    # The last ray: four parts down to (0.59, 0.867), two into the notch, seven up to the downward ray's point.
    parts += open_fit([C(tips[7])] + wavy(tips[7], (0.59, 0.867), 4, 0.01) + [S((0.59, 0.867))], 4)
    parts += [curve((0.59, 0.867), (0.577, 0.859), (0.565, 0.853), (0.554, 0.845)),
              curve((0.554, 0.845), (0.546, 0.838), (0.54, 0.83), (0.535, 0.822))]
    parts += open_fit([C((0.535, 0.822))] + wavy((0.535, 0.822), tips[8], 5, 0.01, -1) + [C(tips[8])], 7)
    # Its own part where the turned parts 91 and 92 would be: from their turned ends.
    return chain(parts) + [curve((0.41, 0.133), (0.43, 0.146), (0.45, 0.16), (0.465, 0.178))]


def resampled(points, count):
    """count - 1 equal steps along the polyline through points, keeping its first and last point."""
    lengths = [0]
    for a, b in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    out, j = [], 0
    for i in range(count):
        target = lengths[-1] * i / (count - 1)
        while j < len(points) - 2 and lengths[j + 1] < target:
            j += 1
        seg = lengths[j + 1] - lengths[j]
        out.append(lerp(points[j], points[j + 1], 0 if seg == 0 else (target - lengths[j]) / seg))
    return out


@shape('Blaetter01')
def blaetter01():
    # Landmarks that must be corners of the polygon split the outline into runs, each sampled evenly.
    runs = [
        # under the right leaf to the bottom leaf, down its right edge to the flat tip
        [C((1, 0.544)), S((0.9, 0.6)), S((0.76, 0.63)), S((0.63, 0.615)), C((0.56, 0.6)), S((0.61, 0.7)),
         S((0.64, 0.82)), S((0.63, 0.93)), C((0.607, 1))],
        # the tip's flat end, then up the bottom leaf's left edge and down along the stem into its curl
        [C((0.588, 1)), S((0.53, 0.92)), S((0.5, 0.8)), S((0.5, 0.7)), C((0.485, 0.655)), S((0.35, 0.75)),
         S((0.2, 0.845)), S((0.08, 0.885)), S((0.02, 0.875)), C((0, 0.844), 270, 270)],
        # round the curl's end, back along the stem's upper edge and up the upper leaf's left edge to its tip
        [C((0, 0.844), 270, 270), S((0.02, 0.795)), S((0.07, 0.785)), S((0.095, 0.81), 90), S((0.07, 0.84)),
         S((0.045, 0.83)), S((0.05, 0.815)), S((0.08, 0.83)), S((0.2, 0.81)), S((0.33, 0.73)), C((0.44, 0.6)),
         S((0.33, 0.5)), S((0.27, 0.36)), S((0.26, 0.2)), C((0.302, 0))],
        # down the upper leaf's right edge and over the right leaf to its tip
        [C((0.302, 0)), S((0.38, 0.14)), S((0.44, 0.3)), S((0.46, 0.42)), C((0.485, 0.53)), S((0.62, 0.46)),
         S((0.78, 0.44)), S((0.92, 0.47)), C((1, 0.516))],
    ]
    polylines = []
    for nodes in runs:
        from presetfit import flatten
        parts = open_fit(nodes)
        pts = flatten(parts, 60) + [nodes[-1].p]
        polylines.append(pts)
    total = sum(sum(math.dist(a, b) for a, b in zip(p, p[1:])) for p in polylines)
    # 238 lines: the flat tip and the tip of the right leaf are lines of their own.
    budget = 238 - 2
    counts = [max(2, round(budget * sum(math.dist(a, b) for a, b in zip(p, p[1:])) / total)) for p in polylines]
    counts[-1] += budget - sum(counts)
    corners = []
    for k, (p, n) in enumerate(zip(polylines, counts)):
        corners += resampled(p, n + 1)[:None if k == 0 else -1] if k == 0 else resampled(p, n + 1)[:-1]
    corners.append((1, 0.516))
    out = []
    ring = corners
    for i in range(len(ring)):
        out.append(line(ring[i], ring[(i + 1) % len(ring)]))
    return out


@shape('Form19')
def form19():
    # The right half from above the right notch to below the left one: the lower-right lobe, six rounded
    # points along the bottom and the lower-left lobe. The left half is its turn, bar the parts at the notches
    # and one line that turns into a cubic.
    start = (0.987, 0.465)
    parts = [curve(start, (0.983, 0.477), (0.979, 0.489), (0.975, 0.5)), line((0.975, 0.5), (0.975, 0.504))]
    r0 = (0.87, 0.855)
    parts += open_fit([C((0.975, 0.504), 90, 90, k=0.4), S((1, 0.6), 90), S((0.99, 0.7)), S((0.96, 0.77)),
                       S((0.93, 0.815), kind='L'), S((0.905, 0.833), kind='L'), C(r0)], 9)
    tips = [(0.8, 0.955), (0.69, 0.985), (0.567, 1), (0.429, 1), (0.3, 0.985), (0.141, 0.914)]
    tops = [(0.745, 0.86), (0.625, 0.87), (0.498, 0.875), (0.362, 0.87), (0.25, 0.835)]
    starts = [r0, (0.72, 0.875), (0.6, 0.885), (0.47, 0.89), (0.335, 0.885), (0.229, 0.82)]
    for i, t in enumerate(tips):
        a = starts[i]
        r1, r2 = lerp(a, t, 0.33), lerp(a, t, 0.66)
        if i == 5:
            r1 = (0.2, 0.851)
        f0 = (t[0] - (a[0] - t[0]) * 0.9, a[1]) if i < 5 else (0.1, 0.86)
        f1, f2 = lerp(f0, t, 0.33), lerp(f0, t, 0.66)
        parts += [line(a, r1), line(r1, r2)]
        parts += open_fit([C(r2), S(t, 180, k=0.45), C(f2)], 3)
        parts += [line(f2, f1), line(f1, f0)]
        if i < 5:
            parts += open_fit([C(f0), S(tops[i], 0 if False else 180), C(starts[i + 1])], 2)
        else:
            tail = [C(f0), S((0.06, 0.84)), S((0.02, 0.76), kind='L'), S((0.005, 0.7), kind='L'),
                    S((0, 0.64), 270, kind='L'), S((0.002, 0.59)), C((0.016, 0.527))]
            parts += open_fit(tail, 76 - len(parts))
    assert len(parts) == 76 and parts[56][0] == 'L' and parts[56][1][0] == (0.229, 0.82), (len(parts), parts[56])
    # The parts of the left half's own: into the left notch, the turned line as a cubic, and back to the start.
    def h(p):
        return (1 - p[0], 1 - p[1])
    own76 = curve((0.016, 0.527), (0.019, 0.516), (0.022, 0.507), h(parts[0][1][-1]))
    a, b = h(parts[56][1][0]), h(parts[56][1][1])
    own132 = curve(a, lerp(a, b, 0.34), lerp(a, b, 0.67), b)
    own151 = curve(h(parts[75][1][0]), (0.986, 0.42), (0.988, 0.45), start)
    return chain(parts) + [own76, own132, own151]


def emit(names=None):
    out = {}
    for name, make in SHAPES.items():
        if names and name not in names:
            continue
        made = make()
        parts = rounded(made)
        if name in QUARTERS or name in HALVES:  # open: the first part keeps its own start
            parts[0][1][0] = tuple(round(v, 3) for v in made[0][1][0])
        if name == 'Sonne4':  # its own part follows turned parts
            parts[-1][1][0] = made[-1][1][0]
        if name == 'Form19':
            for k in (-2, -1):
                parts[k][1][0] = tuple(round(v, 3) for v in made[k][1][0])
        report(name, parts)
        out[name] = parts
    return out


def fill(rows):
    """Writes each row into the preset table that holds its member."""
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, '..', '..', 'vectorshapes', 'presets')
    for file in sorted(os.listdir(folder)):
        path = os.path.join(folder, file)
        text = open(path).read()
        changed = False
        for name, parts in rows.items():
            pat = re.compile(r'(\{esf%s, "%s",\n)(.*?)(\n     edk)' % (name, name), re.S)
            m = pat.search(text)
            if not m:
                continue
            s = row(parts)
            if name in QUARTERS:
                s += '; image cw 0-%d; image half 0-%d; image ccw 0-%d' % ((QUARTERS[name],) * 3)
            if name == 'Form19':  # own parts at the notches and where the turned line 56 would be
                own = s.split('; C ')
                s = '; C '.join(own[:-3]) + '; C ' + own[-3] + '; image half 1-55; C ' + own[-2] + \
                    '; image half 57-74; C ' + own[-1]
            elif name == 'Sonne4':  # parts 100-190 turned, its own part 191, then 192-198 turned
                s = s.rsplit('; C ', 1)
                s = s[0] + '; image half 0-90; C ' + s[1] + '; image half 93-99'
            elif name in HALVES:
                s += '; image half %d-%d' % HALVES[name]
            lines, cur = [], ''
            for item in s.split('; '):
                piece = item + '; '
                if len(cur) + len(piece) > 108:
                    lines.append(cur)
                    cur = ''
                cur += piece
            lines.append(cur[:-2])
            body = '\n'.join('     "%s"' % l for l in lines) + ','
            text = text[:m.start(2)] + body + text[m.end(2):]
            changed = True
        if changed:
            open(path, 'w').write(text)


if __name__ == '__main__':
    args = sys.argv[1:]
    rows = emit()
    if '--fill' in args:
        fill(rows)
    if '--preview' in args:
        import preview
        whole = []
        for name, parts in rows.items():
            if name in QUARTERS:
                parts = parts + turned_parts(parts, 90) + turned_parts(parts, 180) + turned_parts(parts, 270)
            if name == 'Form19':
                parts = (parts[:76] + [parts[76]] + turned_parts(parts[1:56], 180) + [parts[77]] +
                         turned_parts(parts[57:75], 180) + [parts[78]])
            elif name == 'Sonne4':
                parts = parts[:100] + turned_parts(parts[:91], 180) + parts[100:] + turned_parts(parts[93:100], 180)
            elif name in HALVES:
                a, b = HALVES[name]
                parts = parts + turned_parts(parts[a:b + 1], 180)
            whole.append(parts)
        preview.write(args[args.index('--preview') + 1], whole)
    if not args:
        for name, parts in rows.items():
            print(name, row(parts))
