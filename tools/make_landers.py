#!/usr/bin/env python3
"""Writes the lander scenes of the characters that share the classic lander's build.

Every scene's first root object carries the Lander: a capsule body two units high with its
pivot at the feet, a skinned low-poly model with a bone for each of its body, nose, window,
legs and nozzles (written to resources/models), the thruster plumes, the
explosion and launch bursts and the lander's sounds. Run from the repository root:
    python3 tools/make_landers.py
"""
import json
import os

import lowpoly

LANDERS = {
    # name: (body colour, trim colour)
    "Max": ("#f28c28ff", "#f4f1e8ff"),
    "Golden": ("#e8b923ff", "#7a5a12ff"),
    "Orbeck": ("#7b5ec8ff", "#d9f0ffff"),
}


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


def lander_model(body, trim):
    """The skinned model: each part on its own bone, placed at the part's pivot."""
    colours = {"body": lowpoly.hex_colour(body), "trim": lowpoly.hex_colour(trim)}
    parts = [(i, shape, colours[kind], position, scale, turn)
             for i, (_, shape, kind, position, scale, turn) in enumerate(PARTS)]
    model = lowpoly.skinned_model(parts)
    model["BindPoses"] = [x for _, _, _, position, _, turn in PARTS
                          for x in lowpoly.inverse_bone_matrix(position, turn)]
    return model


def lander_scene(name):
    root = name
    model = {
        "name": "Model", "layer": "Lander",
        "components": [{"type": "quor.SkinnedMeshRenderer", "Mesh": f"{name}Lander", "Material": "LanderSkin",
                        "Bones": [f"{root}/Model/{bone}" for bone, *_ in PARTS]}],
        "children": [{"name": bone, "layer": "Lander", "position": position, "rotation": [0, 0, turn]}
                     for bone, _, _, position, _, turn in PARTS],
    }
    lander = {
        "type": "Lander",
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
    return {"objects": [{
        "name": root, "layer": "Lander",
        "components": [
            {"type": "quor.RigidBody", "Mass": 1, "Drag": 0.3, "Constraints": 120},
            {"type": "quor.CapsuleCollider", "Center": [0, 1, 0], "Radius": 0.5, "Height": 2},
            lander,
            {"type": "BoneExploder"},
            {"type": "LanderThrusterAudio", "Loop": f"{root}/ThrusterLoop"},
            {"type": "LanderLoopAudio", "Loop": f"{root}/FlightLoop"},
        ],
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
        ],
    }]}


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


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    os.makedirs(os.path.join(top, "data", "resources", "models"), exist_ok=True)
    write(os.path.join(top, "data", "resources", "materials", "LanderSkin.json"), material("Skin", "#ffffffff"))
    for name, (body, trim) in LANDERS.items():
        write(os.path.join(top, "data", "scenes", f"{name}Lander.json"), lander_scene(name))
        for suffix, autopilot in AUTOPILOTS.items():
            write(os.path.join(top, "data", "scenes", f"{name}Lander{suffix}.json"),
                  with_autopilot(lander_scene(name), autopilot))
        write_compact(os.path.join(top, "data", "resources", "models", f"{name}Lander.json"), lander_model(body, trim))


if __name__ == "__main__":
    main()
