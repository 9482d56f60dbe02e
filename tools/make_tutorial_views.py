#!/usr/bin/env python3
"""Writes the hint views of the first flights: data/templates/Tutorials/<View>.json and their hint clips
data/resources/anim/Tutorial*.json.

Run from the repository root: python3 tools/make_tutorial_views.py. The views are laid out on the GUI's
design box of 17.8 x 10 units (a 16:9 screen at the GUI camera's size); the phone and TV instances of the
start tutorial differ only in their texts and in how their hints look.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

INK = "#1b2a4ae8"
CREAM = "#fff3d6ff"
ORANGE = "#f28c28ff"
GREEN = "#4ee08aff"
WHITE = "#ffffffff"


def obj(name, position=None, components=None, children=None, layer=None, active=None, scale=None):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position:
        o["position"] = position
    if scale:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, position, sprite_name, size, color, sliced=False, border=0.0, rotation=None):
    c = {"type": "quor.GuiSprite", "Sprite": sprite_name, "Size": size, "Color": color}
    if sliced:
        c["Sliced"] = True
        c["Border"] = border
    o = obj(name, position, [c], layer="UI")
    if rotation:
        o["rotation"] = rotation
    return o


def text(name, position, key, font_size, rect, color=CREAM, bold=False, active=None):
    mesh = {"type": "quor.TextMesh", "Text": "", "FontSize": font_size, "Alignment": "MiddleCenter", "WordWrap": True,
            "RectSize": rect, "FaceColor": color}
    if bold:
        mesh["Bold"] = True
    return obj(name, position, [mesh, {"type": "TextSource", "LocalizedKey": key}], layer="UI", active=active)


def panel(name, position, size, color=INK, children=None, active=None):
    """A sliced panel with a soft shadow below it; children sit in front."""
    w, h = size
    kids = [sprite("Shadow", [0.06, -0.12, 0.03], "Shadow", [w + 0.6, h + 0.6], "#000000aa"),
            sprite("Back", [0, 0, 0.02], "Panel", [w, h], color, sliced=True, border=min(0.45, h / 2))]
    return obj(name, position, children=kids + (children or []), active=active)


def bounds():
    return obj("Bounds", [0, 0, 0], [{"type": "BoundingBox"}], scale=[17.8, 10, 1])


# The hints play on real time: the landing hint comes and goes in slow motion.
def sequence(name, length=0, preset=None, tracks=None, events=None, unscaled=True):
    c = {"type": "quor.Sequence"}
    if length:
        c["Length"] = length
    if preset:
        c["Preset"] = preset
    if tracks:
        c["Tracks"] = tracks
    if events:
        c["Events"] = events
    if unscaled:
        c["UnscaledTime"] = True
    return obj(name, components=[c])


def track(target, prop, keys, ease="Linear"):
    return {"Target": target, "Property": prop, "Ease": ease, "Keys": keys}


def show(target, at=0):
    return track(target, "active", [[at, 1]])


def hide(target, at):
    return track(target, "active", [[0, 1], [at, 0]])


def pop_in(target, length=15):
    """Shows the target and scales it up with a small overshoot."""
    return [show(target),
            track(target, "scale", [[0, 0.4, 0.4, 1], [int(length * 0.7), 1.08, 1.08, 1], [length, 1, 1, 1]], "Out")]


def pop_out(target, length=12):
    return [track(target, "scale", [[0, 1, 1, 1], [length, 0.3, 0.3, 1]], "In"), hide(target, length)]


def write(path, value):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


# Hint clips: a ring that grows out of the press point, and the press itself.
CLIPS = {
    "TutorialRing": {"Name": "ring", "Length": 1.0, "Curves": [
        {"Path": "", "Property": "scale", "Keys": [
            {"Time": 0, "Value": [0.6, 0.6, 1]}, {"Time": 0.8, "Value": [1.5, 1.5, 1]}, {"Time": 1.0, "Value": [0.6, 0.6, 1]}]}]},
    "TutorialPress": {"Name": "press", "Length": 1.0, "Curves": [
        {"Path": "", "Property": "scale", "Keys": [
            {"Time": 0, "Value": [1, 1, 1]}, {"Time": 0.15, "Value": [0.8, 0.8, 1]}, {"Time": 0.75, "Value": [0.8, 0.8, 1]},
            {"Time": 1.0, "Value": [1, 1, 1]}]},
        {"Path": "", "Property": "position", "Keys": [
            {"Time": 0, "Value": [0, 0.25, -0.02]}, {"Time": 0.15, "Value": [0, 0, -0.02]}, {"Time": 0.75, "Value": [0, 0, -0.02]},
            {"Time": 1.0, "Value": [0, 0.25, -0.02]}]}]},
}


def side(name, x, tv):
    """One half of the screen: its zone, the press point with its two hint animations and a label."""
    arrow_rotation = [0, 0, 180] if x < 0 else [0, 0, 0]
    label = "TutorialHold"
    marker = [
        obj("Ring", [0, 0, -0.01], [{"type": "quor.Animation", "Clips": ["anim/TutorialRing"]}],
            children=[sprite("Sprite", [0, 0, 0], "Ring", [2.2, 2.2], "#fff3d6c0")]),
        obj("Press", [0, 0.25, -0.02], [{"type": "quor.Animation", "Clips": ["anim/TutorialPress"]}],
            children=[sprite("Disc", [0, 0, 0], "Circle", [1.5, 1.5], ORANGE),
                      sprite("Arrow", [0, 0, -0.01], "Arrow" if tv else "Play", [0.7, 0.7], WHITE, rotation=arrow_rotation)]),
    ]
    zone = sprite("Zone", [0, 0, 0.05], "Panel", [8.2, 6.0], "#ffffff1c", sliced=True, border=0.45)
    return obj(name, [x, -0.9, 0], active=False, children=[
        zone,
        obj("Hint", [0, 0.3, 0], children=marker),
        panel("Label", [0, -2.1, 0], [2.6, 0.8], ORANGE, [text("Text", [0, 0, -0.01], label, 0.46, [2.4, 0.7], WHITE, True)]),
    ])


def start_tutorial(name, tv):
    suffix = "TV" if tv else ""
    root = name
    timer_width = 4.6
    steps = [text("Step1", [0, 0, -0.01], "TutorialHoldLeft" + suffix, 0.5, [11.4, 1.2], CREAM, True),
             text("Step2", [0, 0, -0.01], "TutorialHoldRight" + suffix, 0.5, [11.4, 1.2], CREAM, True, active=False),
             text("Step3", [0, 0, -0.01], "TutorialHoldBoth" + suffix, 0.5, [11.4, 1.2], CREAM, True, active=False)]
    timer = obj("TimerBar", [0, 2.35, 0], active=False, children=[
        sprite("Back", [0, 0, 0.02], "Panel", [timer_width + 0.3, 0.52], INK, sliced=True, border=0.26),
        sprite("Fill", [0, 0, 0], "Panel", [timer_width, 0.3], GREEN, sliced=True, border=0.15),
        sprite("Done", [timer_width / 2 + 0.55, 0, 0], "Check", [0.7, 0.7], GREEN),
    ])
    half = timer_width / 2
    view = obj(root, components=[{
        "type": "StartTutorialView", "ZIndex": 5,
        "LeftHint": f"{root}/Sides/Left/Hint/Ring", "LeftHint2": f"{root}/Sides/Left/Hint/Press",
        "RightHint": f"{root}/Sides/Right/Hint/Ring", "RightHint2": f"{root}/Sides/Right/Hint/Press",
        "LeftHintSequence": f"{root}/LeftHint", "RightHintSequence": f"{root}/RightHint", "BothHintSequence": f"{root}/BothHint",
    }], children=[
        bounds(),
        panel("Banner", [0, 3.55, 0], [12.2, 1.45], INK, steps),
        timer,
        # Showing the view wakes its direct children; the sides come one by one with their parts.
        obj("Sides", children=[side("Left", -4.45, tv), side("Right", 4.45, tv)]),
        # Showing the view wakes every part; only the banner's first step stays.
        sequence("Intro", tracks=pop_in("Banner", 18) + [
            track("Banner/Step1", "active", [[0, 1]]), track("Banner/Step2", "active", [[0, 0]]),
            track("Banner/Step3", "active", [[0, 0]]), track("TimerBar", "active", [[0, 0]])]),
        sequence("Outro", tracks=pop_out("Banner", 14) + pop_out("TimerBar", 10) + [hide("Sides/Left", 14), hide("Sides/Right", 14)]),
        # Scrubbed by the hold: the bar fills from the left.
        sequence("Timer", 60, tracks=[
            track("TimerBar/Fill", "scale", [[0, 0, 1, 1], [60, 1, 1, 1]]),
            track("TimerBar/Fill", "position", [[0, -half, 0, 0], [60, 0, 0, 0]]),
            track("TimerBar/Done", "active", [[0, 0], [60, 1]])]),
        sequence("TimerIntro", tracks=pop_in("TimerBar", 10)),
        sequence("TimerOutro", tracks=pop_out("TimerBar", 10)),
        sequence("TimerComplete", 24, tracks=[
            track("TimerBar/Done", "scale", [[0, 1.8, 1.8, 1], [12, 1, 1, 1]], "Out"),
            hide("TimerBar", 24)]),
        sequence("LeftIntro", tracks=pop_in("Sides/Left") + [show("Sides/Left/Zone"), track("Sides/Left/Label", "scale", [[0, 1, 1, 1]])]),
        sequence("LeftOutro", tracks=[track("Sides/Left/Label", "scale", [[0, 1, 1, 1], [8, 0.85, 0.85, 1]], "Out"),
                                      hide("Sides/Left/Zone", 1)]),
        sequence("RightIntro", tracks=pop_in("Sides/Right") + [show("Sides/Right/Zone"), track("Sides/Right/Label", "scale", [[0, 1, 1, 1]])]),
        sequence("RightOutro", tracks=[track("Sides/Right/Label", "scale", [[0, 1, 1, 1], [8, 0.85, 0.85, 1]], "Out"),
                                       hide("Sides/Right/Zone", 1)]),
        sequence("Part1Out", tracks=pop_out("Sides/Left") + [hide("Banner/Step1", 12)]),
        sequence("Part2In", tracks=[show("Banner/Step2"), show("Sides/Right/Zone"), show("Sides/Right/Label"),
                                    track("Banner/Step2", "scale", [[0, 0.6, 0.6, 1], [14, 1, 1, 1]], "Out")]),
        sequence("Part2Out", tracks=pop_out("Sides/Right") + [hide("Banner/Step2", 12)]),
        sequence("Part3In", tracks=[show("Banner/Step3"),
                                    track("Banner/Step3", "scale", [[0, 0.6, 0.6, 1], [14, 1, 1, 1]], "Out")]),
        # Loops while the tutorial waits: the label bobs towards the press point.
        sequence("LeftHint", 60, tracks=[track("Sides/Left/Label", "position", [[0, 0, -2.1, 0], [30, 0, -1.9, 0], [60, 0, -2.1, 0]], "InOut")]),
        sequence("RightHint", 60, tracks=[track("Sides/Right/Label", "position", [[0, 0, -2.1, 0], [30, 0, -1.9, 0], [60, 0, -2.1, 0]], "InOut")]),
        sequence("BothHint", 60, tracks=[
            track("Sides/Left/Label", "position", [[0, 0, -2.1, 0], [30, 0, -1.9, 0], [60, 0, -2.1, 0]], "InOut"),
            track("Sides/Right/Label", "position", [[0, 0, -2.1, 0], [30, 0, -1.9, 0], [60, 0, -2.1, 0]], "InOut")]),
    ])
    return view


def close_button(name, position):
    return obj(name, position, [{"type": "quor.BoxCollider2D", "Size": [0.9, 0.9]}, {"type": "GuiButton"}], children=[
        sprite("Disc", [0, 0, 0], "Circle", [0.8, 0.8], ORANGE),
        sprite("Icon", [0, 0, -0.01], "Close", [0.42, 0.42], WHITE),
        sequence("Down", preset="PressIn"),
    ])


def message_view(root, component, key, position, size, icon, close=None, extra_children=None):
    """A card with an icon, a text and (optionally) a close button at its corner."""
    w, h = size
    card = [sprite("Icon", [-w / 2 + 0.75, 0, -0.01], icon, [0.8, 0.8], ORANGE),
            text("Text", [0.35, 0, -0.01], key, 0.4, [w - 2.0, h - 0.2])]
    if close:
        card.append(close_button(close, [w / 2 - 0.15, h / 2 - 0.15, -0.03]))
    fields = dict(component)
    if close:
        fields[close] = f"{root}/Card/{close}"
    return obj(root, components=[fields], children=[
        bounds(),
        panel("Card", position, size, INK, card),
        *(extra_children or []),
        sequence("Intro", tracks=pop_in("Card", 16)),
        sequence("Outro", tracks=pop_out("Card", 12)),
    ])


def main():
    for name, clip in CLIPS.items():
        write(f"resources/anim/{name}.json", clip)
    write("templates/Tutorials/StartTutorial.json", start_tutorial("StartTutorial", tv=False))
    write("templates/Tutorials/StartTutorialTV.json", start_tutorial("StartTutorialTV", tv=True))
    write("templates/Tutorials/TutorialLanding.json", message_view(
        "TutorialLanding", {"type": "TutorialLandingView", "ZIndex": 6}, "TutorialLanding", [0, 2.2, 0], [9.0, 1.8], "Arrow",
        close="Close"))
    write("templates/Tutorials/TutorialFuelBar.json", message_view(
        "TutorialFuelBar", {"type": "TutorialFuelBarView", "ZIndex": 6}, "TutorialFuel", [0, 2.75, 0], [8.4, 1.5], "Fuel",
        close="Close"))
    # Kept over the selfie spot by its track.
    selfie = message_view("TutorialSelfie", {"type": "TutorialSelfieView", "ZIndex": 6, "Track": "TutorialSelfie/Card"},
                          "TutorialSelfie", [0, 0, 0], [5.6, 1.3], "Camera", close="Dismiss")
    selfie["children"][1]["components"] = [{"type": "GuiTrack"}]
    write("templates/Tutorials/TutorialSelfie.json", selfie)
    # Points up at the coin counter in the top left corner.
    pointer = obj("Pointer", [-6.3, 2.75, -0.02], children=[sprite("Arrow", [0, 0, 0], "Arrow", [0.8, 0.8], ORANGE, rotation=[0, 0, 90])])
    write("templates/Tutorials/TutorialTicket.json", message_view(
        "TutorialTicket", {"type": "TutorialTicketView", "ZIndex": 6}, "TutorialTicket", [-4.2, 1.75, 0], [7.6, 1.5], "Coin",
        extra_children=[pointer]))
    write("templates/Tutorials/TutorialTicketTV.json", message_view(
        "TutorialTicketTV", {"type": "TutorialTicketView", "ZIndex": 6}, "TutorialTicketTV", [-4.2, 1.75, 0], [7.6, 1.5], "Coin",
        extra_children=[pointer]))
    write("templates/Tutorials/ArriveHurryMessage.json", message_view(
        "ArriveHurryMessage", {"type": "TutorialTicketView", "ZIndex": 6}, "ArriveHurry", [0, 2.2, 0], [7.6, 1.4], "Star"))


if __name__ == "__main__":
    main()
