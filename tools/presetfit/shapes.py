"""The drawn preset outlines: landmarks and tangents per shape. Run to print every row (and, on stderr,
its part count, line parts, direction, extent and how far it lies from its mirror image)."""
import math

from presetfit import N, fit, rounded, row, report

ARC = 0.345  # handle share of the chord for arcs of about an eighth turn


def A(cx, cy, r, deg, kind='C', p=None, rx=None, ry=None, k=ARC):
    """A node on the circle (or ellipse) about (cx, cy) at deg (screen degrees, clockwise), tangent along it."""
    rx = rx or r
    ry = ry or r
    t = math.radians(deg)
    x = cx + rx * math.cos(t)
    y = cy + ry * math.sin(t)
    tx, ty = -rx * math.sin(t), ry * math.cos(t)
    tangent = math.degrees(math.atan2(ty, tx))
    if p is not None:
        x, y = p
    return N(x, y, kind, tin=tangent, tout=tangent, k=k)


def clubs2():
    R = (0.78, 0.63, 0.22)
    Lf = (0.219, 0.63, 0.22)
    T = (0.5, 0.23, 0.23)
    nodes = [
        A(*R, 0, p=(1, 0.63)), A(*R, 45), A(*R, 90, p=(0.78, 0.848)), A(*R, 135), A(*R, 172, 'L', p=(0.563, 0.658)),
        # The stem's flanks: straight down from the leaves, flaring out onto the base.
        N(0.533, 0.658, 'C', c1=(0.535, 0.88), c2=(0.57, 0.99)), N(0.622, 1, 'L'),
        N(0.378, 1, 'C', c1=(0.43, 0.99), c2=(0.465, 0.88)),
    ]
    nodes += [N(0.466, 0.658, 'L'), A(*Lf, 8, p=(0.436, 0.658)), A(*Lf, 45), A(*Lf, 90, p=(0.219, 0.848)), A(*Lf, 135),
              A(*Lf, 180, p=(0, 0.63)), A(*Lf, 225), A(*Lf, 270, p=(0.219, 0.41)), A(*Lf, 313, 'L', p=(0.368, 0.468)),
              A(*T, 119, p=(0.389, 0.432)), A(*T, 150), A(*T, 180, p=(0.27, 0.23)), A(*T, 225), A(*T, 270, p=(0.5, 0)),
              A(*T, 315), A(*T, 360, p=(0.73, 0.23)), A(*T, 30), A(*T, 61, 'L', p=(0.61, 0.432)),
              A(*R, 227, p=(0.631, 0.468)), A(*R, 270, p=(0.78, 0.41)), A(*R, 315)]
    return fit(nodes)


def spades2():
    R = dict(cx=0.785, cy=0.672, r=0, rx=0.215, ry=0.195)
    Lf = dict(cx=0.215, cy=0.672, r=0, rx=0.215, ry=0.195)
    nodes = [
        A(**R, deg=0, p=(1, 0.672)), A(**R, deg=45), A(**R, deg=90, p=(0.785, 0.867)), A(**R, deg=135),
        A(**R, deg=180, kind='L', p=(0.573, 0.673)),
        N(0.539, 0.674, tout=90, tin=90), N(0.566, 0.843, tin=62, tout=62), N(0.647, 1, 'L', tin=15, tout=15),
        N(0.353, 1, tin=345, tout=345), N(0.433, 0.843, tin=298, tout=298), N(0.461, 0.674, 'L', tin=270, tout=270),
        A(**Lf, deg=0, p=(0.426, 0.673)), A(**Lf, deg=45), A(**Lf, deg=90, p=(0.215, 0.867)), A(**Lf, deg=135),
        A(**Lf, deg=180, p=(0, 0.672)),
        N(0.031, 0.516), N(0.133, 0.38), N(0.336, 0.184), N(0.5, 0, tin=305, tout=55),
        N(0.664, 0.184), N(0.865, 0.38), N(0.969, 0.516),
    ]
    return fit(nodes)


def heart01():
    # Lobes of half-axes 0.243 x 0.34 about (0.243, 0.34) and (0.757, 0.34); the dip and the point are corners.
    L = dict(cx=0.243, cy=0.34, r=0, rx=0.243, ry=0.34, k=0.36)
    R = dict(cx=0.757, cy=0.34, r=0, rx=0.243, ry=0.34, k=0.36)
    nodes = [
        A(**L, deg=180, p=(0, 0.34)), A(**L, deg=225), A(**L, deg=270, p=(0.243, 0)), A(**L, deg=315),
        A(**L, deg=345, p=(0.486, 0.237)), N(0.5, 0.288, tin=75, tout=285, k=0.3),
        A(**R, deg=195, p=(0.514, 0.237)), A(**R, deg=225), A(**R, deg=270, p=(0.757, 0)), A(**R, deg=315),
        A(**R, deg=360, p=(1, 0.34)), N(0.964, 0.524), N(0.829, 0.671, 'L'),
        N(0.737, 0.728), N(0.61, 0.84), N(0.5, 1, tin=125, tout=235),
        N(0.39, 0.84), N(0.263, 0.728, 'S'), N(0.171, 0.671), N(0.036, 0.524),
    ]
    # The right lobe's top is drawn in one more part than the left one's.
    return fit(nodes, split={8: 0.5})


def J(x, y, tin, tout, kind='C', k=None):
    """A corner node where two curves meet, with the tangent of each."""
    return N(x, y, kind, tin=tin, tout=tout, k=k)


def flower():
    U = dict(cx=0.5, cy=0.196, r=0.196)          # upper petal
    Rp = dict(cx=0.8066, cy=0.429, r=0.1934)      # right petal
    Lr = dict(cx=0.694, cy=0.8, r=0, rx=0.188, ry=0.2)  # lower right petal
    Ll = dict(cx=0.308, cy=0.8, r=0, rx=0.188, ry=0.2)  # lower left petal
    Lp = dict(cx=0.1934, cy=0.429, r=0.1934)         # left petal
    nodes = [A(**U, deg=270, p=(0.499, 0)), A(**U, deg=300), A(**U, deg=330), A(**U, deg=0), A(**U, deg=30),
             A(**U, deg=52.7, kind='L', p=(0.619, 0.352)),
             J(0.626, 0.36, 0, A(**Rp, deg=200.9).tout), A(**Rp, deg=235), A(**Rp, deg=270), A(**Rp, deg=305),
             A(**Rp, deg=0, p=(1, 0.429)), A(**Rp, deg=35), A(**Rp, deg=60), A(**Rp, deg=90),
             A(**Rp, deg=120.2, kind='L', p=(0.711, 0.593)), N(0.706, 0.591, 'L'), N(0.7, 0.595, 'L'),
             J(0.696, 0.599, 0, A(**Lr, deg=270.6).tout), A(**Lr, deg=315), A(**Lr, deg=0), A(**Lr, deg=45),
             A(**Lr, deg=90, p=(0.694, 1)), A(**Lr, deg=120), A(**Lr, deg=150), A(**Lr, deg=182, kind='L', p=(0.506, 0.793)),
             J(0.506, 0.765, 270, 270, k=0.5), J(0.499, 0.747, 180, 180, k=0.5), J(0.493, 0.763, 90, 90, 'L'),
             J(0.493, 0.795, 90, A(**Ll, deg=358.5).tout), A(**Ll, deg=30), A(**Ll, deg=60), A(**Ll, deg=90, p=(0.308, 1)),
             A(**Ll, deg=135), A(**Ll, deg=180, p=(0.121, 0.802)), A(**Ll, deg=225), A(**Ll, deg=268, p=(0.304, 0.6)),
             J(0.293, 0.586, 225, 170), N(0.28, 0.588, tin=165, tout=165),
             J(0.269, 0.595, 180, A(**Lp, deg=65.8).tout), A(**Lp, deg=100), A(**Lp, deg=140), A(**Lp, deg=180, p=(0, 0.419)),
             A(**Lp, deg=220), A(**Lp, deg=260), A(**Lp, deg=300), J(0.354, 0.336, A(**Lp, deg=333).tin, 25),
             N(0.368, 0.354, tin=5, tout=5), J(0.381, 0.349, 330, 235), N(0.375, 0.338, tin=235, tout=235),
             J(0.367, 0.326, 235, A(**U, deg=135.7).tout), A(**U, deg=170), A(**U, deg=200), A(**U, deg=235)]
    return fit(nodes)


def shield02():
    nodes = [J(0, 0.206, 255, 300, 'L'), J(0.205, 0, 300, 35), N(0.35, 0.057, tin=0, tout=0), J(0.497, 0, 325, 35),
             N(0.647, 0.057, tin=0, tout=0), J(0.795, 0, 325, 60, 'L'),
             J(1, 0.206, 60, 105), N(0.942, 0.384, tin=90, tout=90), N(0.971, 0.529, tin=75, tout=75),
             N(1, 0.674, tin=90, tout=90), N(0.928, 0.869), J(0.737, 0.963, 180, 180, 'L'),
             J(0.591, 0.963, 180, 165), J(0.497, 1, 150, 210), J(0.409, 0.963, 195, 180, 'L'),
             J(0.263, 0.963, 180, 180), N(0.072, 0.869), N(0, 0.674, tin=270, tout=270),
             N(0.029, 0.529, tin=285, tout=285), N(0.058, 0.384, tin=270, tout=270)]
    return fit(nodes)


def club1():
    Lf = dict(cx=0.221, cy=0.55, r=0, rx=0.221, ry=0.226)   # left lobe
    Rt = dict(cx=0.779, cy=0.55, r=0, rx=0.221, ry=0.226)   # right lobe
    T = dict(cx=0.5, cy=0.215, r=0, rx=0.224, ry=0.215)     # top lobe
    nodes = [N(0.843, 1, 'L'), N(0.157, 1, 'L'),
             J(0.157, 0.972, 270, 355), N(0.3, 0.945), N(0.41, 0.87), N(0.465, 0.75), J(0.48, 0.584, 272, 125),
             A(**Lf, deg=28, p=(0.425, 0.671)), A(**Lf, deg=62), A(**Lf, deg=90, p=(0.221, 0.776)), A(**Lf, deg=135),
             A(**Lf, deg=180, p=(0, 0.55)), A(**Lf, deg=225), J(0.201, 0.325, A(**Lf, deg=265).tin, 5, 'S'),
             J(0.248, 0.33, 5, 5), J(0.303, 0.353, 25, 27, 'L'),
             J(0.331, 0.367, 27, A(**T, deg=132).tout), A(**T, deg=180, p=(0.276, 0.217)), A(**T, deg=225),
             A(**T, deg=270, p=(0.5, 0)), A(**T, deg=315), A(**T, deg=0, p=(0.724, 0.217)),
             J(0.669, 0.367, A(**T, deg=48).tin, 333, 'L'), J(0.697, 0.353, 333, 335), J(0.752, 0.33, 355, 355, 'L'),
             J(0.799, 0.325, 355, A(**Rt, deg=275).tout), A(**Rt, deg=315), A(**Rt, deg=0, p=(1, 0.55)), A(**Rt, deg=45),
             A(**Rt, deg=90, p=(0.779, 0.776)), A(**Rt, deg=118), A(**Rt, deg=152, p=(0.575, 0.671)),
             J(0.52, 0.584, 235, 88), N(0.535, 0.75), N(0.59, 0.87), N(0.7, 0.945), J(0.843, 0.972, 5, 90, 'L')]
    # The left lobe is drawn in one more part than the right one.
    return fit(nodes, split={9: 0.5})


def spade1():
    nodes = [N(0, 0.597, tin=270, tout=270), N(0.05, 0.45), N(0.224, 0.323), N(0.37, 0.2), N(0.45, 0.09),
             J(0.501, 0, 295, 65), N(0.552, 0.09), N(0.63, 0.2), N(0.776, 0.323), N(0.95, 0.45), N(1, 0.593, tin=90, tout=90),
             N(0.93, 0.74), N(0.772, 0.776, tin=180, tout=180), J(0.53, 0.663, 240, 95),
             N(0.55, 0.8), N(0.65, 0.92), N(0.8, 0.965), J(0.932, 0.972, 5, 90, 'L'), N(0.932, 1, 'L'), N(0.068, 1, 'L'),
             J(0.068, 0.972, 270, 355), N(0.2, 0.965), N(0.35, 0.92), N(0.45, 0.8), J(0.47, 0.663, 265, 120),
             N(0.228, 0.776, tin=180, tout=180), N(0.07, 0.74)]
    # The right shoulder and the right flank of the stem take one part more than the left ones.
    return fit(nodes, split={8: 0.5, 16: 0.5})


def butterfly():
    nodes = [N(1, 0.075, tin=90, tout=90), N(0.975, 0.24), J(0.9, 0.383, 120, 160), N(0.834, 0.553, tin=90, tout=90),
             N(0.879, 0.738), N(0.82, 0.93), N(0.706, 1, tin=180, tout=180), J(0.53, 0.731, 260, 100),
             J(0.5, 0.884, 150, 210), J(0.471, 0.731, 260, 100), N(0.295, 1, tin=180, tout=180), N(0.18, 0.93),
             N(0.122, 0.738), N(0.166, 0.553, tin=270, tout=270), J(0.1, 0.383, 200, 240), N(0.025, 0.24),
             N(0, 0.08, tin=270, tout=270), N(0.015, 0.025), N(0.053, 0, tin=0, tout=0),
             J(0.088, 0.009, 20, 42, k=0.4), J(0.475, 0.443, 70, 280, 'L'), J(0.478, 0.427, 280, 230),
             J(0.469, 0.399, 270, 270), J(0.478, 0.37, 310, 245),
             N(0.4, 0.205), N(0.392, 0.177, tin=270, tout=270), N(0.406, 0.158, tin=0, tout=0), J(0.422, 0.185, 110, 65),
             J(0.5, 0.337, 60, 300), J(0.578, 0.185, 295, 250), N(0.594, 0.158, tin=0, tout=0),
             N(0.609, 0.177, tin=90, tout=90), N(0.6, 0.205), J(0.522, 0.37, 115, 50),
             J(0.532, 0.399, 90, 90), J(0.523, 0.427, 130, 80, 'L'), J(0.525, 0.444, 80, 290, k=0.4),
             J(0.913, 0.009, 318, 340), N(0.948, 0, tin=0, tout=0), N(0.985, 0.025)]
    return fit(nodes)


def mirror_half(half, keep_lines=(), moved=None):
    """The mirror image about x = 0.5 of a half outline, run the other way: node i of the result is the
    mirror of half[-1 - i], and starts the mirror of the segment that ended there. Lines become straight
    cubics unless their index in half is in keep_lines; moved gives landmark positions to use instead."""
    out = []
    moved = moved or {}
    for i in range(len(half) - 1, 0, -1):
        a, before = half[i], half[i - 1]
        kind = before.kind
        if kind == 'L' and (i - 1) not in keep_lines:
            kind = 'S'
        neg = lambda t: None if t is None else (-t) % 360
        x, y = moved.get(i, (round(1 - a.p[0], 6), a.p[1]))
        out.append(N(x, y, kind, tin=neg(a.tout), tout=neg(a.tin), corner=a.corner, k=before.k,
                     c1=None if before.c2 is None else (1 - before.c2[0], before.c2[1]),
                     c2=None if before.c1 is None else (1 - before.c1[0], before.c1[1])))
    return out


def maple():
    # The right half from the top tip down to the top of the stem; the left half is its mirror image
    # with the landmarks the left side has, and a cubic where the right side draws a line.
    right = [J(0.499, 0, 290, 70), N(0.54, 0.09), J(0.59, 0.165, 75, 330), N(0.635, 0.125), J(0.678, 0.11, 340, 100),
             N(0.665, 0.2), N(0.64, 0.3), J(0.6, 0.428, 105, 315), N(0.69, 0.345), J(0.776, 0.271, 320, 320, 'L'),
             N(0.779, 0.267, 'L'), N(0.781, 0.269, 'L'), J(0.78, 0.276, 95, 10),
             N(0.83, 0.3), J(0.87, 0.27, 330, 60), N(0.905, 0.305), J(0.93, 0.3, 340, 30), J(0.948, 0.328, 340, 120),
             N(0.93, 0.4), J(0.898, 0.464, 120, 330), N(0.95, 0.475), J(1, 0.507, 350, 140, 'L'),
             J(0.939, 0.553, 140, 140), N(0.84, 0.635), J(0.737, 0.725, 140, 60), J(0.75, 0.793, 60, 190),
             N(0.69, 0.77), J(0.64, 0.785, 160, 200), N(0.575, 0.785), J(0.517, 0.797, 180, 90, 'L')]
    left = mirror_half(right, keep_lines={10},
                       moved={24: (0.262, 0.725), 19: (0.101, 0.464), 17: (0.053, 0.328), 7: (0.399, 0.428)})
    return fit([N(0.517, 1, 'L'), N(0.483, 1, 'L')] + left + right)


SHAPES = {'Ahornblatt': maple, 'KarteKreuz1': club1, 'KartePik1': spade1, 'Schmetterling': butterfly, 'KarteKreuz2': clubs2, 'KartePik2': spades2, 'Herz01': heart01, 'Blume01': flower, 'Schild02': shield02}

if __name__ == '__main__':
    for name, make in SHAPES.items():
        parts = rounded(make())
        report(name, parts)
        print(name, row(parts))
