#!/usr/bin/env python3
"""Writes the supply ships: the standard ship that brings a ticket's character (template
"SupplyShip", the Arrival object of the Game scene) and the event ships, one per dated event
(templates named in resources/EventCharactersList.json), with their materials. Each ship is a
few low-poly primitives standing on its feet at the origin, with a child "HUDReference" where
the arrival marker points. Run from the repository root:
    python3 tools/make_ships.py
"""
import json
import os

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# ship name: (hull, trim, window, flag) colours.
SHIPS = {
    "SupplyShip": ("#e9e4d8ff", "#f28c28ff", "#6fc3e8ff", "#f28c28ff"),
    "WinterShip": ("#f4f8ffff", "#c8283cff", "#9fe3ffff", "#2e9e58ff"),
    "HalloweenShip": ("#3a2f4aff", "#ff8a1cff", "#b6ff4aff", "#ff8a1cff"),
    "SummerShip": ("#ffe27aff", "#1fa3b8ff", "#ffffffff", "#ff5a7aff"),
}


def material(colour):
    return {"shader": "Tarvik/ToonLighting",
            "properties": {"_Color": colour, "_LightRamp": "RampGame", "_FogDepthTexture": "SkyGradient"}}


def part(name, mesh, material_name, position, scale, rotation=(0, 0, 0)):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "quor.MeshRenderer", "Mesh": mesh, "Material": material_name}]}


def ship_model(name):
    """A squat cargo rocket on three legs with a round window, a cargo door and a flag."""
    m = lambda kind: f"{name}{kind}"
    return [
        part("Hull", "Cylinder", m("Hull"), (0, 2.4, 0), (2.4, 1.6, 2.4)),
        part("Nose", "Cone", m("Trim"), (0, 4.7, 0), (2.3, 1.4, 2.3)),
        part("Band", "Cylinder", m("Trim"), (0, 1.2, 0), (2.5, 0.2, 2.5)),
        part("Window", "Sphere", m("Window"), (0, 3.1, -1.15), (0.8, 0.8, 0.3)),
        part("Door", "Box", m("Trim"), (0, 1.75, -1.12), (1.0, 1.2, 0.15)),
        part("LegLeft", "Box", m("Trim"), (-1.25, 0.45, 0), (0.25, 1.1, 0.25), (0, 0, -25)),
        part("LegRight", "Box", m("Trim"), (1.25, 0.45, 0), (0.25, 1.1, 0.25), (0, 0, 25)),
        part("LegBack", "Box", m("Trim"), (0, 0.45, 1.2), (0.25, 1.1, 0.25), (25, 0, 0)),
        part("Mast", "Box", m("Hull"), (0, 6.1, 0), (0.08, 1.2, 0.08)),
        part("Flag", "Box", m("Flag"), (0.35, 6.45, 0), (0.6, 0.4, 0.04)),
    ]


def ship_template(name):
    return {"name": name, "children": ship_model(name) + [{"name": "HUDReference", "position": [0, 7.2, 0]}]}


def arrival_object():
    """The Game scene's Arrival: out of sight until a ticket's ship is set down."""
    standard = ship_template("SupplyShip")
    standard["name"] = "Ship"
    return {
        "name": "Arrival", "position": [-1000, -1000, 1.5],
        "components": [
            {"type": "Arrival", "HUDReference": "Arrival/Ship/HUDReference", "Content": "Arrival/Ship",
             "AlternateContent": "Arrival/Alternate"},
            {"type": "ReoffsetObject"},
        ],
        "children": [standard, {"name": "Alternate"}],
    }


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for name, (hull, trim, window, flag) in SHIPS.items():
        for kind, colour in (("Hull", hull), ("Trim", trim), ("Window", window), ("Flag", flag)):
            write(os.path.join(TOP, "data", "resources", "materials", f"{name}{kind}.json"), material(colour))
        if name != "SupplyShip":
            write(os.path.join(TOP, "data", "templates", f"{name}.json"), ship_template(name))
    write(os.path.join(TOP, "data", "templates", "Arrival.json"), arrival_object())


if __name__ == "__main__":
    main()
