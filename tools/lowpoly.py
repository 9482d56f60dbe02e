"""Low-poly shapes with flat faces, and skinned models built from them.

A model is a list of parts; each part is a shape bound wholly to one bone. Every triangle
gets its own three vertices, so faces shade flat, in the world's style.
"""
import math


def box():
    c = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return [(c[a], c[b], c[cc]) for a, b, cc, d in quads] + [(c[a], c[cc], c[d]) for a, b, cc, d in quads]


def ring(y, radius, n, phase=0.0):
    return [(radius * math.cos(phase + 2 * math.pi * i / n), y, radius * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


def lathe(profile, n=8):
    """Turns a profile [(radius, y), ...] from bottom to top about the y axis."""
    tris = []
    rings = [ring(y, r, n) for r, y in profile]
    for lower, upper in zip(rings, rings[1:]):
        for i in range(n):
            j = (i + 1) % n
            a, b, c, d = lower[i], lower[j], upper[j], upper[i]
            if a != b:
                tris.append((a, c, b))
            if c != d:
                tris.append((a, d, c))
    return tris


def cylinder(n=8):
    return lathe([(0.0, -1.0), (0.5, -1.0), (0.5, 1.0), (0.0, 1.0)], n)


def cone(n=8):
    return lathe([(0.0, -0.5), (0.5, -0.5), (0.0, 0.5)], n)


def sphere(n=8, rings=5):
    profile = [(0.5 * math.sin(math.pi * k / rings), -0.5 * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    return lathe(profile, n)


def capsule(n=8):
    profile = [(0.0, -1.0), (0.3, -0.9), (0.5, -0.55), (0.5, 0.55), (0.3, 0.9), (0.0, 1.0)]
    return lathe(profile, n)


SHAPES = {"Box": box, "Cylinder": cylinder, "Cone": cone, "Sphere": sphere, "Capsule": capsule}


def rotate_z(p, degrees):
    a = math.radians(degrees)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a), p[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalised(v):
    length = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2) or 1.0
    return (v[0] / length, v[1] / length, v[2] / length)


def bone_matrix(position, rotation_z):
    """Column-major 4x4 of a bone placed at position, turned about z."""
    a = math.radians(rotation_z)
    c, s = math.cos(a), math.sin(a)
    return [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, position[0], position[1], position[2], 1]


def inverse_bone_matrix(position, rotation_z):
    a = math.radians(rotation_z)
    c, s = math.cos(a), math.sin(a)
    # The transpose of the turn, then the turned-back position.
    tx = -(c * position[0] + s * position[1])
    ty = -(-s * position[0] + c * position[1])
    return [c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, tx, ty, -position[2], 1]


def skinned_model(parts):
    """parts: [(bone index, shape, colour, position, scale, rotation_z)]; answers the model's
    JSON arrays. Each part's shape is scaled, turned about z and placed at its bone."""
    vertices, normals, colours, indices, bone_indices, bone_weights = [], [], [], [], [], []
    for bone, shape, colour, position, scale, rotation in parts:
        for tri in SHAPES[shape]():
            # The shapes are convex about their centre: wind every face outwards.
            a, b, c = tri
            centroid = [(a[k] + b[k] + c[k]) / 3 for k in range(3)]
            if sum(x * y for x, y in zip(cross(sub(b, a), sub(c, a)), centroid)) < 0:
                tri = (a, c, b)
            placed = []
            for p in tri:
                q = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
                q = rotate_z(q, rotation)
                placed.append((q[0] + position[0], q[1] + position[1], q[2] + position[2]))
            # (b - a) x (c - a) points outwards.
            n = normalised(cross(sub(placed[1], placed[0]), sub(placed[2], placed[0])))
            for q in placed:
                indices.append(len(vertices) // 3)
                vertices.extend(round(x, 5) for x in q)
                normals.extend(round(x, 5) for x in n)
                colours.extend(colour)
                bone_indices.extend([bone, 0, 0, 0])
                bone_weights.extend([1, 0, 0, 0])
    return {"Vertices": vertices, "Normals": normals, "Colors": colours, "Indices": indices,
            "BoneIndices": bone_indices, "BoneWeights": bone_weights}


def hex_colour(text):
    text = text.lstrip("#")
    return [round(int(text[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4, 6)]
