#!/usr/bin/env python3
"""Writes the coin boxes of the world: data/templates/CoinBoxes.json holds one box hanging above
each of a few platforms along the first stretch of the route (taken from
data/resources/PlatformPositions.json), each a low-poly chest that spins in front of the camera
once touched and landed by, and opens with "OpenBox". Its materials go to
data/resources/materials/. Run from the repository root:
    python3 tools/make_coin_boxes.py
"""
import json
import os

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
# Platforms (1-based, as the save counts them) that get a box, and how high above each it hangs:
# on the way down to the pad, below the top of an ordinary hop.
PLATFORMS = [4, 9, 15, 24, 37, 55]
HEIGHT = 4.5
# The chest's size in the world, kept when it flies up to hang before the camera.
SIZE = 1.5
COINS = 70


def material(colour):
    return {"shader": "Tarvik/ToonLighting",
            "properties": {"_Color": colour, "_LightRamp": "RampGame", "_FogDepthTexture": "SkyGradient"}}


def part(name, mesh, mat, position, scale, rotation=None, children=None):
    entry = {"name": name, "layer": "Coin", "position": position, "scale": scale,
             "components": [{"type": "quor.MeshRenderer", "Mesh": mesh, "Material": mat}]}
    if rotation:
        entry["rotation"] = rotation
    if children:
        entry["children"] = children
    return entry


def chest():
    """The spinning model: a wooden chest with gold bands, its lid on a hinge at the back, and
    the coins that spring out when it opens (hidden until then)."""
    lid = {"name": "Lid", "layer": "Coin", "position": [0, 0.35, 0.45], "children": [
        part("Top", "Box", "CoinBoxWood", [0, 0.12, -0.45], [1.3, 0.25, 0.9]),
        part("Band", "Box", "CoinBoxGold", [0, 0.13, -0.45], [0.22, 0.27, 0.92]),
        part("Lock", "Box", "CoinBoxGold", [0, -0.02, -0.92], [0.22, 0.26, 0.08])]}
    coins = [dict(part(f"Coin{i}", "Cylinder", "Coin", [x, 0.1, z], [0.45, 0.05, 0.45], [75, 0, 15 * i]), active=False)
             for i, (x, z) in enumerate([(-0.3, 0), (0.3, 0.1), (0, -0.2)])]
    return {"name": "Model", "layer": "Coin", "children": [
        part("Base", "Box", "CoinBoxWood", [0, 0, 0], [1.2, 0.7, 0.8]),
        part("BandLeft", "Box", "CoinBoxGold", [-0.45, 0, 0], [0.12, 0.72, 0.82]),
        part("BandRight", "Box", "CoinBoxGold", [0.45, 0, 0], [0.12, 0.72, 0.82]),
        lid] + coins}


def open_box():
    """Lid up, coins out, then the chest shrinks away; 60 frames a second."""
    tracks = [{"Target": "Model/Lid", "Property": "rotation", "Ease": "Out", "Keys": [[0, 0, 0, 0], [18, -110, 0, 0]]},
              {"Target": "Model", "Property": "scale", "Ease": "InOut",
               "Keys": [[0, 1, 1, 1], [10, 1.2, 0.85, 1.2], [20, 1, 1, 1], [48, 1, 1, 1], [66, 0, 0, 0]]}]
    for i, (x, y) in enumerate([(-0.8, 1.6), (0.9, 1.9), (0.1, 2.3)]):
        coin = f"Model/Coin{i}"
        tracks.append({"Target": coin, "Property": "active", "Keys": [[0, 0], [12 + 3 * i, 1]]})
        tracks.append({"Target": coin, "Property": "position", "Ease": "Out",
                       "Keys": [[12 + 3 * i, 0, 0.1, 0], [36 + 3 * i, x, y, -0.3]]})
    return {"name": "OpenBox", "components": [{"type": "quor.Sequence", "Length": 66, "Tracks": tracks}]}


def box(number, position):
    # The holder follows the floating origin; the box below it leaves for the camera when its
    # moment comes, and, being no root, keeps its view.
    return {"name": f"CoinBox{number}", "position": position, "components": [{"type": "ReoffsetObject"}],
            "children": [{"name": "Box", "layer": "Coin", "scale": [SIZE] * 3, "components": [
                {"type": "quor.BoxCollider", "Size": [1.6, 1.4, 1.4], "IsTrigger": True},
                {"type": "GuiButton"},
                {"type": "CoinDrop", "Model": f"CoinBoxes/CoinBox{number}/Box/Model", "Coins": COINS}],
                "children": [chest(), open_box()]}]}


def main():
    with open(os.path.join(TOP, "data", "resources", "PlatformPositions.json"), encoding="utf-8") as f:
        platforms = json.load(f)["Values"]
    boxes = []
    for number in PLATFORMS:
        x, y, _ = platforms[number - 1]["Position"]
        boxes.append(box(number, [x, round(y + HEIGHT, 4), 0]))
    doc = {"name": "CoinBoxes", "children": boxes}
    with open(os.path.join(TOP, "data", "templates", "CoinBoxes.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    for name, colour in (("CoinBoxWood", "#9a5b2eff"), ("CoinBoxGold", "#f2c230ff")):
        with open(os.path.join(TOP, "data", "resources", "materials", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(material(colour), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
