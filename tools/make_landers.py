#!/usr/bin/env python3
"""Writes the roster (resources/Characters.json) and every character's lander scenes and model.

Every scene's first root object carries the Lander: a capsule body two units high with its
pivot at the feet, a skinned low-poly model with a bone for each of its body, nose, window,
legs and nozzles (written to resources/models), the thruster plumes, the
explosion and launch bursts and the lander's sounds. Run from the repository root:
    python3 tools/make_landers.py
"""
import json
import os

import lowpoly

def material(name, colour):
    return {"shader": "Tarvik/ToonLighting",
            "properties": {"_Color": colour, "_LightRamp": "RampGame", "_FogDepthTexture": "SkyGradient"}}


def sound(name, clip, group, volume=1.0, loop=False):
    return {"name": name, "components": [{"type": "quor.AudioSource", "Clip": clip, "Output": group,
                                          "Volume": volume, "Loop": loop}]}


def particles(name, position, **settings):
    system = {"type": "quor.ParticleSystem", "Material": "Particle"}
    system.update(settings)
    return {"name": name, "position": position, "components": [system]}


def plume(name, position, direction):
    # A short hot flame that cools to orange smoke and thins out; left behind in the world.
    return particles(name, position, Direction=direction, ConeAngle=12, StartSpeed=[4, 6],
                     StartLifetime=[0.35, 0.55], StartSize=[0.45, 0.6], SizeOverLife=[0.8, 3.0],
                     StartColor=[1.0, 0.9, 0.45, 1.0], ColorOverLife=[1.0, 1.0, 1.0, 1.0],
                     EndColor=[0.95, 0.35, 0.1, 0.0], EmissionRate=80, Drag=2.0)


def explosion():
    return particles("Explosion", [0, 1, 0], PlayOnAwake=False, Looping=False, Duration=0.5,
                     Bursts=[{"Time": 0, "Count": 80}], EmissionRate=0, ConeAngle=180, Radius=0.5,
                     StartSpeed=[3, 10], StartLifetime=[0.7, 1.5], StartSize=[0.7, 1.3], SizeOverLife=[1.0, 2.5],
                     StartColor=[1.0, 0.75, 0.25, 1.0], EndColor=[0.35, 0.2, 0.15, 0.0],
                     GravityModifier=0.4, Drag=2.5)


def launch_burst():
    return particles("LaunchBurst", [0, 0, 0], PlayOnAwake=False, Looping=False, Duration=0.3,
                     Bursts=[{"Time": 0, "Count": 24}], EmissionRate=0, Direction=[0, 1, 0], ConeAngle=85,
                     StartSpeed=[2, 4], StartLifetime=[0.4, 0.8], StartSize=[0.3, 0.5], SizeOverLife=[1.0, 2.5],
                     StartColor=[0.95, 0.92, 0.85, 0.8], EndColor=[0.8, 0.8, 0.8, 0.0], Drag=3.0)


# The lander's parts: (bone name, shape, body or trim, position, scale, turn about z).
PARTS = [
    ("Body", "Capsule", "body", [0, 1.05, 0], [0.95, 0.85, 0.95], 0),
    ("Nose", "Cone", "trim", [0, 2.05, 0], [0.7, 0.5, 0.7], 0),
    ("Window", "Sphere", "trim", [0, 1.35, -0.42], [0.38, 0.38, 0.2], 0),
    ("LeftLeg", "Box", "trim", [-0.55, 0.3, 0], [0.12, 0.6, 0.12], -20),
    ("RightLeg", "Box", "trim", [0.55, 0.3, 0], [0.12, 0.6, 0.12], 20),
    ("LeftNozzle", "Cylinder", "trim", [-0.45, 0.35, 0], [0.3, 0.25, 0.3], 30),
    ("RightNozzle", "Cylinder", "trim", [0.45, 0.35, 0], [0.3, 0.25, 0.3], -30),
]


# The roster: every character's own model (parts as in PARTS, each on its own bone so that a
# crash breaks it apart), colours by part kind, control style, world and how many characters
# must be owned before a ticket may bring it. The first roots of the lander scenes all share
# the classic build's body collider, plumes, bursts and sounds.
def legs(kind="t", spread=0.55, height=0.3, size=(0.12, 0.6, 0.12), turn=20):
    return [("LeftLeg", "Box", kind, [-spread, height, 0], list(size), -turn),
            ("RightLeg", "Box", kind, [spread, height, 0], list(size), turn)]


def nozzles(kind="t", spread=0.45, height=0.35):
    return [("LeftNozzle", "Cylinder", kind, [-spread, height, 0], [0.3, 0.25, 0.3], 30),
            ("RightNozzle", "Cylinder", kind, [spread, height, 0], [0.3, 0.25, 0.3], -30)]


def eyes(kind="e", y=1.4, spread=0.22, z=-0.45, size=0.2):
    return [("LeftEye", "Sphere", kind, [-spread, y, z], [size, size, size * 0.6], 0),
            ("RightEye", "Sphere", kind, [spread, y, z], [size, size, size * 0.6], 0)]


# The astronaut who steps out of the classic lander while it rests, in the model's own space:
# standing on the platform beside the craft, as the model is built. Its bones hang from the
# model like every other part; the animation moves them out of the hatch and back in.
ASTRONAUT_AT = [-1.25, 0, 0]
ASTRONAUT = [
    ("AstroLegLeft", "Box", "s", [-1.34, 0.18, 0], [0.12, 0.36, 0.14], 0),
    ("AstroLegRight", "Box", "s", [-1.16, 0.18, 0], [0.12, 0.36, 0.14], 0),
    ("AstroBody", "Capsule", "s", [-1.25, 0.55, 0], [0.32, 0.18, 0.26], 0),
    ("AstroPack", "Box", "p", [-1.25, 0.58, 0.17], [0.26, 0.3, 0.12], 0),
    ("AstroArmLeft", "Capsule", "s", [-1.46, 0.52, 0], [0.09, 0.13, 0.09], -15),
    ("AstroArmRight", "Capsule", "s", [-1.04, 0.52, 0], [0.09, 0.13, 0.09], 15),
    ("AstroHelmet", "Sphere", "s", [-1.25, 0.9, 0], [0.32, 0.32, 0.32], 0),
    ("AstroVisor", "Sphere", "v", [-1.25, 0.91, -0.12], [0.22, 0.16, 0.12], 0),
]
ASTRONAUT_BONES = [bone for bone, *_ in ASTRONAUT]
TUCKED_AT, TUCKED_SIZE = [0, 0.95, 0], 0.5


def shown_pose(bone, position):
    """Where a bone of the model stands when it is shown off the craft (the character views): the
    astronaut stays tucked away in the hatch. (position, scale or None)."""
    if bone not in ASTRONAUT_BONES:
        return position, None
    return [round(TUCKED_AT[i] + TUCKED_SIZE * (position[i] - ASTRONAUT_AT[i]), 3) for i in range(3)], TUCKED_SIZE

CHARACTERS = {
    "Max": dict(colours={"b": "#f28c28ff", "t": "#f4f1e8ff", "s": "#f7f7f4ff", "p": "#c8502aff", "v": "#1c2a48ff"},
                parts=PARTS + ASTRONAUT, world="DefaultWorld", astronaut=True),
    "Golden": dict(colours={"b": "#e8b923ff", "t": "#7a5a12ff", "a": "#fff2a8ff"}, world="AutumnWorld", parts=[
        ("Body", "Sphere", "b", [0, 1.05, 0], [1.3, 1.2, 1.3], 0),
        ("Ring", "Cylinder", "t", [0, 1.05, 0], [1.45, 0.06, 1.45], 0),
        ("CrownLeft", "Cone", "a", [-0.3, 1.8, 0], [0.25, 0.4, 0.25], 15),
        ("CrownMiddle", "Cone", "a", [0, 1.9, 0], [0.25, 0.5, 0.25], 0),
        ("CrownRight", "Cone", "a", [0.3, 1.8, 0], [0.25, 0.4, 0.25], -15),
        ("Window", "Sphere", "t", [0, 1.15, -0.55], [0.35, 0.35, 0.2], 0)] + legs() + nozzles()),
    "Orbeck": dict(colours={"b": "#7b5ec8ff", "t": "#d9f0ffff", "a": "#ffd75aff"}, world="LagoonWorld", parts=[
        ("Body", "Sphere", "b", [0, 1.1, 0], [1.4, 1.4, 1.4], 0),
        ("Halo", "Cylinder", "t", [0, 1.1, 0], [1.9, 0.05, 1.9], 0),
        ("Antenna", "Box", "t", [0, 2.0, 0], [0.06, 0.5, 0.06], 0),
        ("Tip", "Sphere", "a", [0, 2.3, 0], [0.2, 0.2, 0.2], 0),
        ("Window", "Sphere", "t", [0, 1.25, -0.6], [0.45, 0.45, 0.2], 0)] + legs(height=0.25) + nozzles()),
    "Borvo": dict(colours={"b": "#5c7a99ff", "t": "#c9d3dcff", "e": "#ffde3aff"}, world="DefaultWorld", parts=[
        ("Body", "Box", "b", [0, 0.95, 0], [1.1, 0.9, 0.9], 0),
        ("Head", "Box", "t", [0, 1.7, 0], [0.8, 0.55, 0.7], 0),
        ("AntennaLeft", "Box", "t", [-0.25, 2.1, 0], [0.05, 0.35, 0.05], 10),
        ("AntennaRight", "Box", "t", [0.25, 2.1, 0], [0.05, 0.35, 0.05], -10)] + eyes(y=1.72, z=-0.35, size=0.16)
        + legs(size=(0.18, 0.6, 0.18), turn=8) + nozzles()),
    "Vantrel": dict(colours={"b": "#e8ecf2ff", "t": "#c8283cff", "a": "#2a3a5aff"}, world="DesertWorld", min=2, parts=[
        ("Body", "Cylinder", "b", [0, 1.1, 0], [0.7, 0.75, 0.7], 0),
        ("Nose", "Cone", "t", [0, 2.15, 0], [0.7, 0.6, 0.7], 0),
        ("FinLeft", "Box", "t", [-0.45, 0.45, 0], [0.35, 0.55, 0.06], -15),
        ("FinRight", "Box", "t", [0.45, 0.45, 0], [0.35, 0.55, 0.06], 15),
        ("Window", "Sphere", "a", [0, 1.45, -0.33], [0.28, 0.28, 0.15], 0)] + nozzles(spread=0.35, height=0.3)),
    "Mimo": dict(colours={"b": "#ff9ec7ff", "t": "#ffe4efff", "e": "#2a1a2aff"}, world="AutumnWorld", style="Discrete", parts=[
        ("Body", "Sphere", "b", [0, 0.95, 0], [1.3, 1.2, 1.1], 0),
        ("EarLeft", "Sphere", "b", [-0.45, 1.7, 0], [0.4, 0.55, 0.3], 20),
        ("EarRight", "Sphere", "b", [0.45, 1.7, 0], [0.4, 0.55, 0.3], -20),
        ("Belly", "Sphere", "t", [0, 0.8, -0.3], [0.75, 0.7, 0.5], 0)] + eyes(y=1.2, z=-0.5) + legs(size=(0.2, 0.4, 0.2), height=0.2, turn=10)),
    "Fish": dict(colours={"b": "#ff8a3cff", "t": "#ffffffff", "e": "#1a1a2aff"}, world="LagoonWorld", parts=[
        ("Body", "Sphere", "b", [0, 1.1, 0], [1.5, 1.0, 0.8], 0),
        ("Tail", "Cone", "b", [0.95, 1.1, 0], [0.7, 0.6, 0.25], -90),
        ("FinTop", "Cone", "t", [0, 1.7, 0], [0.5, 0.45, 0.15], 0),
        ("Stripe", "Box", "t", [-0.2, 1.1, 0], [0.15, 0.9, 0.82], 0)] + eyes(y=1.25, spread=0.35, z=-0.33, size=0.18)
        + legs(spread=0.4, height=0.35, size=(0.1, 0.5, 0.1))),
    "FrankensteinBride": dict(colours={"b": "#a8d8a0ff", "t": "#f4f4f0ff", "a": "#222222ff", "e": "#c8c8c8ff"},
                              world="NightWorld", min=1, parts=[
        ("Body", "Capsule", "t", [0, 0.85, 0], [0.85, 0.6, 0.85], 0),
        ("Head", "Sphere", "b", [0, 1.55, 0], [0.65, 0.7, 0.65], 0),
        ("Hair", "Cylinder", "a", [0, 2.15, 0.05], [0.5, 0.35, 0.5], 0),
        ("StreakLeft", "Box", "e", [-0.2, 2.2, -0.15], [0.08, 0.65, 0.3], 8),
        ("BoltLeft", "Box", "e", [-0.38, 1.5, 0], [0.18, 0.08, 0.08], 0),
        ("BoltRight", "Box", "e", [0.38, 1.5, 0], [0.18, 0.08, 0.08], 0)] + legs(kind="t") + nozzles(kind="a")),
    "Octopus": dict(colours={"b": "#b04aa8ff", "t": "#e28ad8ff", "e": "#ffffffff"}, world="LagoonWorld", min=2, parts=[
        ("Head", "Sphere", "b", [0, 1.45, 0], [1.2, 1.1, 1.0], 0),
        ("ArmOne", "Capsule", "t", [-0.55, 0.5, 0], [0.2, 0.35, 0.2], -30),
        ("ArmTwo", "Capsule", "t", [-0.2, 0.45, 0], [0.2, 0.35, 0.2], -10),
        ("ArmThree", "Capsule", "t", [0.2, 0.45, 0], [0.2, 0.35, 0.2], 10),
        ("ArmFour", "Capsule", "t", [0.55, 0.5, 0], [0.2, 0.35, 0.2], 30)] + eyes(y=1.5, spread=0.25, z=-0.45, size=0.24)),
    "Glimo": dict(colours={"b": "#7fe8ffc0", "t": "#b8f4ffff", "a": "#ffffffff"}, world="SnowWorld", style="Unstable", parts=[
        ("Dome", "Sphere", "b", [0, 1.4, 0], [1.3, 0.9, 1.3], 0),
        ("Rim", "Cylinder", "t", [0, 1.05, 0], [1.3, 0.06, 1.3], 0),
        ("StrandLeft", "Capsule", "t", [-0.35, 0.55, 0], [0.12, 0.3, 0.12], -8),
        ("StrandMiddle", "Capsule", "t", [0, 0.5, 0], [0.12, 0.35, 0.12], 0),
        ("StrandRight", "Capsule", "t", [0.35, 0.55, 0], [0.12, 0.3, 0.12], 8),
        ("Spark", "Sphere", "a", [0, 1.5, -0.35], [0.3, 0.3, 0.3], 0)]),
    "DJ": dict(colours={"b": "#2a2a3aff", "t": "#ff3ab0ff", "a": "#3affd8ff", "e": "#ffffffff"}, world="NightWorld", parts=[
        ("Body", "Box", "b", [0, 1.0, 0], [1.2, 1.0, 0.8], 0),
        ("SpeakerLeft", "Cylinder", "t", [-0.3, 1.0, -0.42], [0.4, 0.04, 0.4], 0),
        ("SpeakerRight", "Cylinder", "t", [0.3, 1.0, -0.42], [0.4, 0.04, 0.4], 0),
        ("Band", "Box", "a", [0, 1.75, 0], [1.3, 0.12, 0.2], 0),
        ("PhoneLeft", "Sphere", "a", [-0.62, 1.55, 0], [0.3, 0.4, 0.4], 0),
        ("PhoneRight", "Sphere", "a", [0.62, 1.55, 0], [0.3, 0.4, 0.4], 0)] + legs(kind="e", size=(0.14, 0.5, 0.14))),
    "Pirrow": dict(colours={"b": "#3a9ae8ff", "t": "#ffd23aff", "a": "#f4f4f4ff", "e": "#1a1a1aff"}, world="AutumnWorld",
                   style="Kite", parts=[
        ("Body", "Sphere", "b", [0, 1.1, 0], [1.1, 1.2, 1.0], 0),
        ("Beak", "Cone", "t", [0, 1.25, -0.6], [0.3, 0.45, 0.3], 0),
        ("WingLeft", "Box", "b", [-0.65, 1.1, 0], [0.5, 0.15, 0.6], 25),
        ("WingRight", "Box", "b", [0.65, 1.1, 0], [0.5, 0.15, 0.6], -25),
        ("Belly", "Sphere", "a", [0, 0.9, -0.2], [0.7, 0.7, 0.6], 0)] + eyes(y=1.45, z=-0.42, size=0.15)
        + legs(kind="t", spread=0.25, size=(0.08, 0.5, 0.08), turn=5)),
    "Pellu": dict(colours={"b": "#1e2430ff", "t": "#f8f8f8ff", "a": "#ff9a1aff"}, world="SnowWorld", style="Discrete", parts=[
        ("Body", "Capsule", "b", [0, 1.0, 0], [0.95, 0.85, 0.85], 0),
        ("Belly", "Sphere", "t", [0, 0.95, -0.3], [0.7, 1.2, 0.4], 0),
        ("Beak", "Cone", "a", [0, 1.45, -0.45], [0.22, 0.3, 0.22], 0),
        ("FootLeft", "Box", "a", [-0.25, 0.08, -0.1], [0.3, 0.1, 0.4], 0),
        ("FootRight", "Box", "a", [0.25, 0.08, -0.1], [0.3, 0.1, 0.4], 0),
        ("FlipperLeft", "Box", "b", [-0.5, 1.0, 0], [0.12, 0.6, 0.3], -15),
        ("FlipperRight", "Box", "b", [0.5, 1.0, 0], [0.12, 0.6, 0.3], 15)] + eyes(kind="t", y=1.6, spread=0.18, z=-0.38, size=0.14)),
    "Ulvane": dict(colours={"b": "#8a8f9aff", "t": "#dcdfe4ff", "e": "#ffcc33ff"}, world="SnowWorld", min=3, parts=[
        ("Body", "Capsule", "b", [0, 0.95, 0], [0.9, 0.7, 0.85], 0),
        ("Head", "Sphere", "b", [0, 1.65, 0], [0.75, 0.65, 0.7], 0),
        ("Snout", "Box", "t", [0, 1.55, -0.4], [0.3, 0.25, 0.35], 0),
        ("EarLeft", "Cone", "b", [-0.25, 2.05, 0], [0.25, 0.4, 0.2], 10),
        ("EarRight", "Cone", "b", [0.25, 2.05, 0], [0.25, 0.4, 0.2], -10),
        ("Tail", "Capsule", "t", [0.55, 0.7, 0.2], [0.18, 0.35, 0.18], -50)] + eyes(y=1.75, spread=0.18, z=-0.32, size=0.12)
        + legs(size=(0.16, 0.55, 0.16), turn=5)),
    "Hurdok": dict(colours={"b": "#9a6234ff", "t": "#4a4a50ff", "a": "#d8b070ff"}, world="DefaultWorld", min=4, parts=[
        ("Barrel", "Cylinder", "b", [0, 1.05, 0], [1.1, 0.75, 1.1], 0),
        ("HoopTop", "Cylinder", "t", [0, 1.55, 0], [1.15, 0.06, 1.15], 0),
        ("HoopBottom", "Cylinder", "t", [0, 0.55, 0], [1.15, 0.06, 1.15], 0),
        ("Lid", "Cylinder", "a", [0, 1.85, 0], [0.95, 0.05, 0.95], 0),
        ("Handle", "Box", "t", [0, 2.0, 0], [0.5, 0.08, 0.08], 0)] + legs(kind="t", size=(0.14, 0.5, 0.14)) + nozzles()),
    "Strax": dict(colours={"b": "#9aa4b0ff", "t": "#5ad85aff", "a": "#d0f8ffc8"}, world="DesertWorld", min=5,
                  style="Unstable", beam=True, parts=[
        ("Saucer", "Cylinder", "b", [0, 0.9, 0], [2.0, 0.12, 2.0], 0),
        ("Rim", "Sphere", "b", [0, 0.9, 0], [2.1, 0.35, 2.1], 0),
        ("Dome", "Sphere", "a", [0, 1.3, 0], [0.9, 0.7, 0.9], 0),
        ("Pilot", "Sphere", "t", [0, 1.3, 0], [0.4, 0.45, 0.4], 0),
        ("LightLeft", "Sphere", "t", [-0.7, 0.75, -0.3], [0.15, 0.15, 0.15], 0),
        ("LightRight", "Sphere", "t", [0.7, 0.75, -0.3], [0.15, 0.15, 0.15], 0)] + legs(kind="b", spread=0.6, height=0.35, turn=30)),
    "Creature": dict(colours={"b": "#3d7a4aff", "t": "#a8c83aff", "e": "#ff3a2aff"}, world="NightWorld", min=6,
                     style="Ragdoll", parts=[
        ("Body", "Capsule", "b", [0, 1.0, 0], [1.0, 0.85, 0.9], 0),
        ("SpikeOne", "Cone", "t", [-0.3, 1.9, 0.1], [0.2, 0.4, 0.2], 20),
        ("SpikeTwo", "Cone", "t", [0, 2.05, 0.1], [0.22, 0.45, 0.22], 0),
        ("SpikeThree", "Cone", "t", [0.3, 1.9, 0.1], [0.2, 0.4, 0.2], -20),
        ("Jaw", "Box", "t", [0, 0.95, -0.4], [0.6, 0.2, 0.2], 0),
        ("ArmLeft", "Capsule", "b", [-0.6, 0.95, 0], [0.2, 0.4, 0.2], -25),
        ("ArmRight", "Capsule", "b", [0.6, 0.95, 0], [0.2, 0.4, 0.2], 25)] + eyes(y=1.45, z=-0.4, size=0.17)
        + legs(kind="b", size=(0.2, 0.5, 0.2), turn=6)),
    "SailorQuor": dict(colours={"b": "#f4f4f4ff", "t": "#2a4ab0ff", "a": "#e83a3aff", "e": "#8a5a2aff"}, world="LagoonWorld",
                       min=3, parts=[
        ("Hull", "Box", "t", [0, 0.55, 0], [1.5, 0.5, 0.9], 0),
        ("Deck", "Box", "b", [0, 0.85, 0], [1.3, 0.1, 0.8], 0),
        ("Mast", "Cylinder", "e", [0, 1.45, 0], [0.1, 0.6, 0.1], 0),
        ("Sail", "Box", "b", [0.25, 1.55, 0], [0.5, 0.8, 0.04], 0),
        ("Flag", "Box", "a", [0, 2.1, 0], [0.3, 0.18, 0.03], 0),
        ("Cabin", "Box", "a", [-0.45, 1.05, 0], [0.4, 0.35, 0.5], 0)] + nozzles(height=0.3)),
    "Falcon9": dict(colours={"b": "#f2f2f2ff", "t": "#2a2a2aff", "a": "#9a9aa0ff"}, world="DesertWorld", min=8,
                    style="RotateRocket", parts=[
        ("Body", "Cylinder", "b", [0, 2.4, 0], [0.6, 2.0, 0.6], 0),
        ("Interstage", "Cylinder", "t", [0, 4.5, 0], [0.62, 0.2, 0.62], 0),
        ("GridLeft", "Box", "a", [-0.42, 4.2, 0], [0.25, 0.25, 0.05], 0),
        ("GridRight", "Box", "a", [0.42, 4.2, 0], [0.25, 0.25, 0.05], 0),
        ("Engine", "Cone", "t", [0, 0.3, 0], [0.55, 0.4, 0.55], 180),
        ("Stripe", "Cylinder", "t", [0, 1.2, 0], [0.62, 0.1, 0.62], 0)] + legs(kind="t", spread=0.45, height=0.35,
                                                                              size=(0.1, 0.8, 0.1), turn=35)),
}


KINDS = {"body": "b", "trim": "t"}


def lander_model(parts, colours):
    """The skinned model: each part on its own bone, placed at the part's pivot."""
    colours = {k: lowpoly.hex_colour(v) for k, v in colours.items()}
    placed = [(i, shape, colours[KINDS.get(kind, kind)], position, scale, turn)
              for i, (_, shape, kind, position, scale, turn) in enumerate(parts)]
    model = lowpoly.skinned_model(placed)
    model["BindPoses"] = [x for _, _, _, position, _, turn in parts
                          for x in lowpoly.inverse_bone_matrix(position, turn)]
    return model


# The model's animator. States are tried in order; the first whose flags all hold plays. Limbs
# (parts named like one) swing about z from their authored turn, the first part bobs; a rocket
# folds its legs against the body until "legs" is set.
LIMBS = ("Leg", "Arm", "Wing", "Flipper", "Ear", "Fin", "Strand", "Antenna", "Foot", "Phone", "Grid")


def limb_parts(parts):
    return [(bone, position, turn, (position[0] > 0) - (position[0] < 0))
            for bone, _, _, position, _, turn in parts
            if any(word in bone for word in LIMBS) and bone not in ASTRONAUT_BONES]


def swing(bone, turn, keys):
    return {"Path": bone, "Property": "rotation", "Keys": [{"Time": t, "Value": [0, 0, round(turn + a, 2)]}
                                                          for t, a in keys]}


def bob(bone, position, length, height):
    x, y, z = position
    return {"Path": bone, "Property": "position", "Keys": [
        {"Time": 0, "Value": [x, y, z]}, {"Time": length / 2, "Value": [x, round(y + height, 3), z]},
        {"Time": length, "Value": [x, y, z]}]}


def clip(name, length, curves, loop=True, events=()):
    doc = {"Name": name, "Length": length, "Loop": loop, "Curves": curves}
    if events:
        doc["Events"] = [{"Time": t, "Function": f} for t, f in events]
    return doc


def astronaut_curves(inside):
    """The astronaut folded away in the hatch, or stepping out of it and standing beside the craft.
    Its bones are the model's own (debris keeps them where they stand), so each bone follows the
    figure's centre and size."""
    small, hidden, x = TUCKED_SIZE, TUCKED_AT, ASTRONAUT_AT[0]
    path = [(0, hidden, small), (0.5, hidden, small), (0.9, [x * 0.6, 0.9, -0.3], 0.8),
            (1.3, [x, 0.25, -0.1], 1.0), (1.6, ASTRONAUT_AT, 1.0)]
    if inside:
        path = [(0, hidden, small)]
    curves = []
    for bone, _, _, position, _, turn in ASTRONAUT:
        offset = [position[i] - ASTRONAUT_AT[i] for i in range(3)]
        curves.append({"Path": bone, "Property": "position", "Keys": [
            {"Time": t, "Value": [round(c[i] + k * offset[i], 3) for i in range(3)]} for t, c, k in path]})
        curves.append({"Path": bone, "Property": "scale", "Keys": [{"Time": t, "Value": [k, k, k]} for t, _, k in path]})
    if not inside:
        curves.append({"Path": "AstroArmRight", "Property": "rotation", "Keys": [
            {"Time": 1.6, "Value": [0, 0, 15]}, {"Time": 1.9, "Value": [0, 0, 150]}, {"Time": 2.2, "Value": [0, 0, 110]},
            {"Time": 2.5, "Value": [0, 0, 150]}, {"Time": 2.8, "Value": [0, 0, 15]}]})
    return curves


def lander_clips(name, parts, style, astronaut=False):
    """(state, flags, clip) in the order the animator tries them."""
    limbs = limb_parts(parts)
    body, _, _, body_position, _, _ = parts[0]
    if style == "RotateRocket":
        out = [swing(b, t, [(0, 0)]) for b, _, t, _ in limbs]
        folded = [swing(b, t, [(0, -side * (abs(t) - 4))]) for b, _, t, side in limbs if "Leg" in b]
        return [("LegsOut", {"legs": True}, clip(f"{name}LegsOut", 0.5, out, loop=False)),
                ("LegsIn", {}, clip(f"{name}LegsIn", 0.5, folded, loop=False))]
    idle = [bob(body, body_position, 2.4, 0.03)] + [swing(b, t, [(0, 0), (1.2, side * 3), (2.4, 0)])
                                                    for b, _, t, side in limbs]
    flying = [bob(body, body_position, 1.0, 0.06)] + [swing(b, t, [(0, -side * 10), (0.5, side * 6), (1.0, -side * 10)])
                                                      for b, _, t, side in limbs]
    falling = [swing(b, t, [(0, side * 22), (0.15, side * 34), (0.3, side * 22)]) for b, _, t, side in limbs]
    if astronaut:
        # It steps out once per rest, waves, and is blown off at the launch.
        flying += astronaut_curves(True)
        falling += astronaut_curves(True)
        idle = [c for c in idle if c["Path"] != body] + astronaut_curves(False)
        return [("FallingFast", {"flying": True, "falling_fast": True}, clip(f"{name}FallingFast", 0.3, falling)),
                ("Flying", {"flying": True}, clip(f"{name}Flying", 1.0, flying)),
                ("Idle", {}, clip(f"{name}Idle", 2.8, idle, loop=False,
                                  events=[(0.5, "AstronautGettingOut"), (1.6, "AstronautOutside")]))]
    return [("FallingFast", {"flying": True, "falling_fast": True}, clip(f"{name}FallingFast", 0.3, falling)),
            ("Flying", {"flying": True}, clip(f"{name}Flying", 1.0, flying)),
            ("Idle", {}, clip(f"{name}Idle", 2.4, idle))]


def animator(name, clips):
    return {"type": "quor.Animator", "States": [
        {"Name": state, "Clip": f"anim/Landers/{name}{state}",
         "When": [{"Parameter": k, "Value": v} for k, v in flags.items()]} for state, flags, _ in clips]}


# Control styles: the Lander type and the rotations the body may take (a craft that tips
# turns about z).
STYLES = {"Classic": ("Lander", 120), "Discrete": ("LanderDiscrete", 120), "Unstable": ("LanderUnstable", 56),
          "Kite": ("LanderKite", 120), "RotateRocket": ("LanderRotateRocket", 56), "Ragdoll": ("LanderRagdoll", 56)}


# The ragdoll's figure: its arms and legs are bodies of their own, hung from the craft's body at
# their upper ends by character joints that let them swing in the game plane.
RAGDOLL_LIMBS = ("Arm", "Leg")
# Parts that ride on a turning head.
HEAD_PARTS = ("Eye", "Antenna", "Ear", "Snout", "Hair", "Streak", "Bolt")
HALF_LENGTH = {"Box": 0.5, "Capsule": 1.0, "Cylinder": 1.0, "Sphere": 0.5, "Cone": 0.5}


def ragdoll_bone(root, shape, scale):
    half = scale[1] * HALF_LENGTH[shape]
    # The limbs swing free of the world: touching the ground they would tip the craft over.
    return [{"type": "quor.RigidBody", "Mass": 0.1, "Drag": 0.5, "AngularDrag": 0.5, "Constraints": 8,
             "DetectCollisions": False},
            {"type": "quor.CapsuleCollider", "Radius": round(max(scale[0], scale[2]) / 2, 3), "Height": round(2 * half, 3)},
            {"type": "quor.CharacterJoint", "ConnectedBody": root, "Anchor": [0, round(half, 3), 0],
             "Axis": [0, 1, 0], "SwingAxis": [0, 0, 1], "LowTwistLimit": -10, "HighTwistLimit": 10,
             "Swing1Limit": 70, "Swing2Limit": 15}]


def ragdoll_clips(name, parts):
    """The figure chatters its jaw while it waits; at the launch it throws its head back and goes
    limp: the clip's event hands the bones to physics."""
    moving = [(bone, position) for bone, _, _, position, _, _ in parts if "Jaw" in bone or "Spike" in bone]
    wait = [bob(f"Model/{b}", p, 0.6, -0.06 if "Jaw" in b else 0.04) for b, p in moving]
    go = [{"Path": f"Model/{b}", "Property": "position", "Keys": [
        {"Time": 0, "Value": p}, {"Time": 0.3, "Value": [p[0], round(p[1] - (0.15 if "Jaw" in b else -0.1), 3), p[2]]}]}
        for b, p in moving]
    return [("Flying", {"flying": True}, clip(f"{name}GoLimp", 0.3, go, loop=False, events=[(0.3, "EnableRagdoll")])),
            ("Idle", {}, clip(f"{name}Chatter", 0.6, wait, events=[(0.0, "DisableRagdoll")]))]


BEAM_COLOUR = "#a8ffd04a"


def beam_sequences():
    """The light reaches down from the saucer as it brightens, and draws back up as it fades.
    The cone's top stays at the saucer: its centre sits half its height below."""
    rgb = [round(int(BEAM_COLOUR[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)]
    alpha = round(int(BEAM_COLOUR[7:9], 16) / 255, 3)
    folded = {"position": [0, -0.2, 0], "scale": [0.8, 0.4, 0.8], "color": rgb + [0]}
    out = {"position": [0, -4.3, 0], "scale": [2.6, 8.6, 2.6], "color": rgb + [alpha]}

    def sequence(name, frames, ease, start, end):
        return {"name": name, "components": [{"type": "quor.Sequence", "Length": frames, "Tracks": [
            {"Target": "Light", "Property": prop, "Ease": ease, "Keys": [[0] + start[prop], [frames] + end[prop]]}
            for prop in ("position", "scale", "color")]}]}
    return [sequence("Intro", 18, "Out", folded, out), sequence("Outro", 12, "In", out, folded)]


def tractor_beam(root):
    """A saucer's beam: a rig of its own that keeps to the lander, lifting the cows below (they
    stand a little behind the game plane) up to its intake, which collects them. The beam is a
    view, so it hangs below the rig rather than standing alone at the top of its scene."""
    beam = {"name": "Beam", "layer": "Lander",
            "components": [
                {"type": "quor.RigidBody", "IsKinematic": True},
                {"type": "quor.BoxCollider", "IsTrigger": True, "Center": [0, -4.5, 1.5], "Size": [2.4, 9, 4.5]},
                {"type": "Abductor", "LoopSFX": "BeamRig/Beam/Hum"}],
            "children": [
                {"name": "Light", "layer": "Lander", "position": [0, -4.3, 0], "scale": [2.6, 8.6, 2.6],
                 "components": [{"type": "quor.MeshRenderer", "Mesh": "Cone", "Material": "BeamLight"},
                                {"type": "ColorDirector"}]},
                {"name": "Intake", "layer": "Lander", "position": [0, 0.6, 1.5],
                 "components": [{"type": "quor.BoxCollider", "IsTrigger": True, "Size": [2.4, 1.4, 4.5]},
                                {"type": "CowPicker", "PickSFX": "BeamRig/Beam/PickSound"}]},
                sound("Hum", "beam", "MainMixer/Effects", 0.5, True),
                sound("PickSound", "coin", "MainMixer/Effects", 0.8),
            ] + beam_sequences()}
    return {"name": "BeamRig", "layer": "Lander", "components": [{"type": "FollowLander"}], "children": [beam]}


def lander_scene(name, parts=PARTS, style="Classic", beam=False, astronaut=False):
    root = name
    kind, constraints = STYLES[style]
    top = max(position[1] + scale[1] * (1.0 if shape in ("Cylinder", "Capsule") else 0.5)
              for _, shape, _, position, scale, _ in parts)
    # The classic body collider, unless the craft stands much taller (a rocket).
    height = 2 if top <= 3.0 else round(top, 2)
    ragdoll = style == "Ragdoll"
    clips = ragdoll_clips(name, parts) if ragdoll else lander_clips(name, parts, style, astronaut)
    model = {
        "name": "Model", "layer": "Lander",
        "components": [{"type": "quor.SkinnedMeshRenderer", "Mesh": f"{name}Lander", "Material": "LanderSkin",
                        "Bones": [f"{root}/Model/{bone}" for bone, *_ in parts]}],
        "children": [{"name": bone, "layer": "Lander", "position": position, "rotation": [0, 0, turn]}
                     for bone, _, _, position, _, turn in parts],
    }
    if astronaut:
        model["components"] += [{"type": "BoneExploder", "Filters": ASTRONAUT_BONES, "Lander": root},
                                {"type": "LaunchExploder", "GettingOut": f"{root}/HatchSound",
                                 "BlowingUp": f"{root}/AstronautBlast"}]
    turner = []
    if any(bone == "Head" for bone, *_ in parts):
        # The face looks at the camera (-z) while the turner measures its yaw from +z: the head
        # hangs from a pivot turned over about x, which turns the yaw the face's way.
        i = [bone for bone, *_ in parts].index("Head")
        head = model["children"][i]
        # What sits on the head turns with it.
        hx, hy, hz = head["position"]
        riders = [k for k, (bone, *_) in enumerate(parts) if any(w in bone for w in HEAD_PARTS)]
        on_head = [{"name": parts[k][0], "layer": "Lander", "rotation": [0, 0, parts[k][5]],
                    "position": [round(parts[k][3][0] - hx, 3), round(parts[k][3][1] - hy, 3), round(parts[k][3][2] - hz, 3)]}
                   for k in riders]
        model["children"][i] = {"name": "HeadPivot", "layer": "Lander", "position": head["position"],
                                "rotation": [180, 0, 0], "children": [{"name": "Head", "layer": "Lander",
                                                                        "rotation": [180, 0, 0], "children": on_head}]}
        model["components"][0]["Bones"][i] = f"{root}/Model/HeadPivot/Head"
        for k in riders:
            model["components"][0]["Bones"][k] = f"{root}/Model/HeadPivot/Head/{parts[k][0]}"
        model["children"] = [c for k, c in enumerate(model["children"]) if k not in riders]
        turner = [{"type": "HeadTurner", "Head": f"{root}/Model/HeadPivot/Head", "AngleMin": [-25, -35, 0],
                   "AngleMax": [25, 35, 0]}]
    if ragdoll:
        for child, (bone, shape, _, _, scale, _) in zip(model["children"], parts):
            if any(word in bone for word in RAGDOLL_LIMBS):
                child["components"] = ragdoll_bone(root, shape, scale)
    else:
        model["components"].append(animator(name, clips))
    lander = {
        "type": kind,
        "MeshObject": f"{root}/Model",
        "LeftParticles": f"{root}/LeftPlume",
        "RightParticles": f"{root}/RightPlume",
        "Explosion": f"{root}/Explosion",
        "LaunchExplosion": f"{root}/LaunchBurst",
        "LaunchSound": f"{root}/LaunchSound",
        "ExplosionSound": f"{root}/ExplosionSound",
        "LandSound": f"{root}/LandSound",
        "TapSound": f"{root}/TapSound",
    }
    extra = []
    if style == "Kite":
        lander["Kite"] = f"{root}/Kite"
        extra.append({"name": "Kite", "layer": "Lander", "position": [0, height + 1.2, 0.3], "rotation": [0, 0, 45],
                      "scale": [0.9, 0.9, 0.05],
                      "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": "KiteSail"}]})
    if ragdoll:
        lander["Animator"] = root
        lander["RagdollRoot"] = root
    if style == "RotateRocket":
        lander["RocketParticles"] = f"{root}/RocketPlume"
        lander["UpperThrustPosition"] = [0, height, 0]
        extra.append(plume("RocketPlume", [0, 0.05, 0], [0, -1, 0]))
    # The rocket judges every contact, current lander or not: it waits out of reach of the world
    # until the game puts it on its platform.
    waiting = {"position": [0, 200, 0]} if style == "RotateRocket" else {}
    return {"objects": [{
        "name": root, "layer": "Lander", **waiting,
        "components": [
            {"type": "quor.RigidBody", "Mass": 1, "Drag": 0.3, "Constraints": constraints},
            {"type": "quor.CapsuleCollider", "Center": [0, height / 2 if height != 2 else 1, 0], "Radius": 0.5, "Height": height},
            lander,
        ] + ([animator(name, clips)] if ragdoll else []) + turner + [
            {"type": "BoneExploder"},
            {"type": "LanderThrusterAudio", "Loop": f"{root}/ThrusterLoop"},
            {"type": "LanderLoopAudio", "Loop": f"{root}/FlightLoop"},
        ] + ([] if beam else [{"type": "CowPicker", "PickSFX": f"{root}/PickSound"}]),
        "children": [
            model,
            plume("LeftPlume", [-0.5, 0.15, 0], [-0.45, -1, 0]),
            plume("RightPlume", [0.5, 0.15, 0], [0.45, -1, 0]),
            explosion(),
            launch_burst(),
            sound("LaunchSound", "thrust", "MainMixer/Thrusters", 0.8),
            sound("ExplosionSound", "explosion", "MainMixer/Effects"),
            sound("LandSound", "land", "MainMixer/Effects"),
            sound("TapSound", "bounce", "MainMixer/Interface", 0.6),
            sound("ThrusterLoop", "thrust", "MainMixer/Thrusters", 1.0, True),
            sound("FlightLoop", "wind", "MainMixer/Ambient", 1.0, True),
        ] + ([] if beam else [sound("PickSound", "coin", "MainMixer/Effects", 0.8)])
        + ([sound("HatchSound", "hatch", "MainMixer/Effects", 0.7),
            sound("AstronautBlast", "explosion", "MainMixer/Effects", 0.6)] if astronaut else []) + extra,
    }] + ([tractor_beam(root)] if beam else [])}


# The developer autopilots: each character also has a lander scene carrying each of them
# ("--autopilot look-ahead" and "--autopilot plan" load those).
AUTOPILOTS = {
    "LookAhead": {"type": "AutoLander"},
    "Plan": {"type": "AutoLander2", "RecordedFlightPlans": "FlightPlans"},
}


def with_autopilot(scene, autopilot):
    scene["objects"][0]["components"].append(dict(autopilot))
    return scene


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_compact(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def roster():
    """The roster asset: every character in authored order, the default first."""
    entries = [{"Name": name, "Scene": f"scenes/{name}Lander.json", "World": c["world"], "Enabled": True,
                "MinPreviousCharacters": c.get("min", 0)} for name, c in CHARACTERS.items()]
    return {"DefaultCharacter": "Max", "DoubleCoinCharacter": "Golden", "InstantArrivalCharacter": "Orbeck",
            "SerializeList": entries}


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    os.makedirs(os.path.join(top, "data", "resources", "models"), exist_ok=True)
    clips = os.path.join(top, "data", "resources", "anim", "Landers")
    os.makedirs(clips, exist_ok=True)
    write(os.path.join(top, "data", "resources", "materials", "LanderSkin.json"), material("Skin", "#ffffffff"))
    write(os.path.join(top, "data", "resources", "materials", "KiteSail.json"), material("Kite", "#ff5a3aff"))
    write(os.path.join(top, "data", "resources", "materials", "BeamLight.json"),
          {"shader": "Sprite", "properties": {"_Color": BEAM_COLOUR}})
    for name, c in CHARACTERS.items():
        parts, style = c["parts"], c.get("style", "Classic")
        extras = dict(beam=c.get("beam", False), astronaut=c.get("astronaut", False))
        write(os.path.join(top, "data", "scenes", f"{name}Lander.json"), lander_scene(name, parts, style, **extras))
        for suffix, autopilot in AUTOPILOTS.items():
            write(os.path.join(top, "data", "scenes", f"{name}Lander{suffix}.json"),
                  with_autopilot(lander_scene(name, parts, style, **extras), autopilot))
        write_compact(os.path.join(top, "data", "resources", "models", f"{name}Lander.json"),
                      lander_model(parts, c["colours"]))
        for state, _, doc in (ragdoll_clips(name, parts) if style == "Ragdoll"
                              else lander_clips(name, parts, style, extras["astronaut"])):
            write(os.path.join(clips, f"{name}{state}.json"), doc)
    write(os.path.join(top, "data", "resources", "Characters.json"), roster())


if __name__ == "__main__":
    main()
