#!/usr/bin/env python3
"""Writes the templates and materials of the world's cows and props: a cow, a rock, a bird,
a rabbit and a cannon ball, and the materials of the milestones' bumpers, crates and cannon, built from the primitive meshes in the world's low-poly style.
Run from the repository root:
    python3 tools/make_props.py
"""
import json
import os

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

MATERIALS = {
    "CowHide": "#f4f1e8ff",
    "CowSpot": "#2b2622ff",
    "CowNose": "#e8a0a0ff",
    "Rock": "#8d8a84ff",
    "BirdBody": "#3f6fb8ff",
    "BirdBeak": "#f2b531ff",
    "BunnyFur": "#c9b49aff",
    "Bumper": "#ff5a8aff",
    "Crate": "#c8904aff",
    "CannonBarrel": "#3a3f4aff",
    "CannonBall": "#f2d23aff",
}


def material(colour):
    return {"shader": "Tarvik/ToonLighting",
            "properties": {"_Color": colour, "_LightRamp": "RampGame", "_FogDepthTexture": "SkyGradient"}}


def part(name, mesh, mat, position, scale, rotation=None):
    entry = {"name": name, "position": position, "scale": scale,
             "components": [{"type": "quor.MeshRenderer", "Mesh": mesh, "Material": mat}]}
    if rotation:
        entry["rotation"] = rotation
    return entry


def cow():
    # Pivot at the middle of the body, 0.7 above the hooves.
    legs = [part(f"Leg{i}", "Box", "CowHide", [x, -0.45, z], [0.18, 0.55, 0.18])
            for i, (x, z) in enumerate([(-0.55, -0.2), (-0.55, 0.2), (0.6, -0.2), (0.6, 0.2)])]
    return {"name": "Cow", "components": [
                # Upright and at its depth whatever it meets: it stands behind the game plane, at
                # the back edge of the ground's collision, and would tip or be pushed off it.
                {"type": "quor.RigidBody", "Mass": 2, "IsKinematic": True, "Constraints": 120},
                {"type": "quor.BoxCollider", "Size": [1.7, 1.5, 0.8], "Center": [0.1, 0, 0], "IsTrigger": True},
                # Solid too, hooves to horns, and deep enough to reach the ground's collision:
                # a cow the beam lets go of lands and stands.
                {"type": "quor.BoxCollider", "Size": [1.7, 1.45, 1.4], "Center": [0.1, 0, 0]},
                {"type": "Abductable"}],
            "children": [
                part("Body", "Box", "CowHide", [0, 0.1, 0], [1.5, 0.7, 0.7]),
                part("Spot", "Box", "CowSpot", [-0.2, 0.32, -0.3], [0.5, 0.3, 0.12]),
                part("Spot2", "Box", "CowSpot", [0.35, 0.05, 0.3], [0.4, 0.35, 0.12]),
                part("Head", "Box", "CowHide", [0.95, 0.4, 0], [0.5, 0.45, 0.45]),
                part("Nose", "Box", "CowNose", [1.22, 0.3, 0], [0.12, 0.25, 0.35]),
                part("Horns", "Box", "CowSpot", [0.9, 0.68, 0], [0.1, 0.1, 0.6]),
            ] + legs}


def rock():
    return {"name": "Rock", "children": [
        part("Stone", "Sphere", "Rock", [0, 0.35, 0], [1.6, 1.0, 1.3], [0, 20, 8]),
        part("Pebble", "Sphere", "Rock", [0.9, 0.15, 0.3], [0.6, 0.4, 0.5], [10, 0, 0]),
    ]}


def bird():
    return {"name": "Bird", "components": [
                {"type": "quor.RigidBody", "Mass": 0.2, "Drag": 0.5, "Constraints": 120},
                {"type": "quor.SphereCollider", "Radius": 0.3},
                {"type": "Pajarito"}],
            "children": [
                part("Body", "Sphere", "BirdBody", [0, 0, 0], [0.6, 0.4, 0.4]),
                part("Beak", "Cone", "BirdBeak", [0.38, 0.02, 0], [0.15, 0.2, 0.15], [0, 0, -90]),
                part("WingLeft", "Box", "BirdBody", [-0.05, 0.15, -0.3], [0.35, 0.05, 0.5], [20, 0, 0]),
                part("WingRight", "Box", "BirdBody", [-0.05, 0.15, 0.3], [0.35, 0.05, 0.5], [-20, 0, 0]),
            ]}


def bunny():
    return {"name": "Bunny", "components": [
                {"type": "ResetRigidbodies"}],
            "children": [{
                "name": "Body", "components": [
                    {"type": "quor.RigidBody", "Mass": 0.5, "Drag": 0.2, "Constraints": 120},
                    {"type": "quor.BoxCollider", "Size": [0.6, 0.5, 0.4], "Center": [0, 0.25, 0]},
                    {"type": "Bunny"}],
                "children": [
                    part("Fur", "Sphere", "BunnyFur", [0, 0.25, 0], [0.6, 0.45, 0.4]),
                    part("Head", "Sphere", "BunnyFur", [0.3, 0.5, 0], [0.3, 0.3, 0.3]),
                    part("EarLeft", "Box", "BunnyFur", [0.28, 0.78, -0.07], [0.06, 0.3, 0.08]),
                    part("EarRight", "Box", "BunnyFur", [0.32, 0.78, 0.07], [0.06, 0.3, 0.08]),
                ]}]}


def cannon_ball():
    # Shot from a milestone's cannon; it goes once no camera sees it.
    return {"name": "CannonBall", "components": [
                {"type": "quor.RigidBody", "Mass": 0.2, "Drag": 0.1, "IsKinematic": True, "Constraints": 8},
                {"type": "quor.SphereCollider", "Radius": 0.5},
                {"type": "quor.MeshRenderer", "Mesh": "Sphere", "Material": "CannonBall"}],
            "scale": [0.7, 0.7, 0.7]}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(TOP, "data", "resources", "materials", f"{name}.json"), material(colour))
    for template in (cow(), rock(), bird(), bunny(), cannon_ball()):
        write(os.path.join(TOP, "data", "templates", f"{template['name']}.json"), template)


if __name__ == "__main__":
    main()
