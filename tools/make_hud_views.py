#!/usr/bin/env python3
"""Writes the templates of the head-up display and the message views of scene "Gui"
(data/templates/<View>View.json) and the clips of the fuel and combo bars
(data/resources/anim/FuelBar.json, ComboBar.json).

Run from the repository root: python3 tools/make_hud_views.py. Every view is laid out in a
16 x 9 design box that its BoundingBox fits to the screen, or follows a world point through
a GuiTrack. What a view draws sits on layer "UI"; the view's own object, whose children it
shows and hides, stays on "Default".
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

INK = "#1b2a4ae0"        # the panels
INK_SOLID = "#1b2a4aff"
CREAM = "#fff3d6ff"      # text on panels
ORANGE = "#f28c28ff"     # what to press
GREEN = "#4ee08aff"      # fuel
RED = "#e8505bff"        # an empty tank
GOLD = "#ffd54aff"
SHADE = "#0b1224b0"      # behind a message that asks for attention

LEFT, CENTER, RIGHT = 0, 1, 2


def obj(name, position=None, components=None, children=None, layer=None, scale=None, rotation=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer:
        o["layer"] = layer
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, sprite_name, position, size, color, sliced=False, border=0.3, active=None, rotation=None):
    c = {"type": "quor.GuiSprite", "Sprite": sprite_name, "Size": size, "Color": color}
    if sliced:
        c["Sliced"] = True
        c["Border"] = border
    return obj(name, position, [c], layer="UI", active=active, rotation=rotation)


def text(name, position, rect, size, color, template=None, key=None, bold=False, align="MiddleCenter", wrap=False,
         active=None, numbers=()):
    """A text; `numbers` are the placeholders of a translated text that a view writes whole numbers into (listed,
    so a value written before the text first shows is kept)."""
    mesh = {"type": "quor.TextMesh", "Text": "", "FontSize": size, "Alignment": align, "WordWrap": wrap,
            "RectSize": rect, "FaceColor": color}
    if bold:
        mesh["Bold"] = True
    source = {"type": "TextSource"}
    if key:
        source["LocalizedKey"] = key
        if numbers:
            source["Placeholders"] = [{"Key": k, "Type": 1} for k in numbers]
    else:
        source["Text"] = template or ""
        # A plain template lists its placeholders; the views write whole numbers into them.
        keys = re.findall(r"{([^}]*)}", template or "")
        if keys:
            source["Placeholders"] = [{"Key": k, "Type": 1} for k in keys]
    return obj(name, position, [mesh, source], layer="UI", active=active)


def box(alignment=CENTER):
    return obj("Box", [0, 0, 0], [{"type": "BoundingBox", "Alignment": alignment}], scale=[16, 9, 1])


def button(name, position, size, color, label_key=None, icon=None, active=None, label_size=0.42):
    """A pressable panel: its collider on the object, its look under it, pressed with "Down"."""
    children = [
        sprite("Shadow", "Shadow", [0.04, -0.08, 0.02], [size[0] + 0.5, size[1] + 0.5], "#000000c0"),
        sprite("Panel", "Panel", [0, 0, 0], size, color, sliced=True, border=min(size) * 0.36),
    ]
    if icon and label_key:
        children.append(sprite("Icon", icon, [-size[0] / 2 + 0.45, 0, -0.01], [0.5, 0.5], "#ffffffff"))
        children.append(text("Label", [0.25, 0, -0.01], [size[0] - 0.9, size[1]], label_size, "#ffffffff", key=label_key,
                             bold=True))
    elif icon:
        children.append(sprite("Icon", icon, [0, 0, -0.01], [min(size) * 0.55] * 2, "#ffffffff"))
    elif label_key:
        children.append(text("Label", [0, 0, -0.01], [size[0] - 0.3, size[1]], label_size, "#ffffffff", key=label_key,
                             bold=True))
    children.append(obj("Down", components=[{"type": "quor.Sequence", "Preset": "PressIn"}]))
    return obj(name, position, [{"type": "quor.BoxCollider2D", "Size": size}, {"type": "GuiButton"}], children,
               active=active)


def seq(name, length, tracks, loop=False, unscaled=False):
    c = {"type": "quor.Sequence", "Length": length, "Tracks": tracks}
    if loop:
        c["Loop"] = True
    if unscaled:
        c["UnscaledTime"] = True
    return obj(name, components=[c])


def track(target, prop, keys, ease=None, relative=False):
    t = {"Target": target, "Property": prop, "Keys": keys}
    if ease:
        t["Ease"] = ease
    if relative:
        t["Relative"] = True
    return t


def slide(target, offset, frames=18):
    """"Intro" from `offset` away and "Outro" back there."""
    dx, dy = offset
    return [
        seq("Intro", frames, [track(target, "position", [[0, dx, dy, 0], [frames, 0, 0, 0]], "Out", relative=True)]),
        seq("Outro", frames - 4, [track(target, "position", [[0, 0, 0, 0], [frames - 4, dx, dy, 0]], "In", relative=True)]),
    ]


def pop(target, frames=16):
    """"Intro" grows the target in, "Outro" shrinks it away."""
    return [
        seq("Intro", frames, [track(target, "scale", [[0, 0.6, 0.6, 1], [frames * 2 // 3, 1.06, 1.06, 1], [frames, 1, 1, 1]],
                                    "Out")]),
        seq("Outro", 10, [track(target, "scale", [[0, 1, 1, 1], [10, 0.01, 0.01, 1]], "In")]),
    ]


def pulse(name, target, peak, frames=14, loop=False):
    return seq(name, frames, [track(target, "scale", [[0, 1, 1, 1], [frames // 2, peak, peak, 1], [frames, 1, 1, 1]],
                                    "InOut")], loop=loop)


def view(name, component, children, sequences):
    return obj(name, components=[component], children=children + sequences)


# The head-up display.

def fuel_bar():
    content = obj("Content", [0, 3.95, 0], [{"type": "quor.Animation", "Clips": ["anim/FuelBar"]}], [
        sprite("Shadow", "Shadow", [0.03, -0.07, 0.02], [5.9, 1.1], "#000000c0"),
        sprite("Back", "Panel", [0, 0, 0], [5.4, 0.62], INK, sliced=True, border=0.3),
        obj("FillPivot", [-2.6, 0, -0.01], children=[
            sprite("Fill", "Panel", [2.05, 0, 0], [4.1, 0.38], GREEN, sliced=True, border=0.19)]),
        sprite("Icon", "Fuel", [2.3, 0, -0.02], [0.5, 0.5], GREEN),
        sprite("Empty", "Fuel", [2.3, 0, -0.03], [0.56, 0.56], RED, active=False),
    ])
    sequences = slide("Content", (0, 2.2)) + [
        seq("NoFuelIntro", 24, [
            track("Content/Empty", "active", [[0, 1]]),
            track("Content", "scale", [[0, 1, 1, 1], [8, 1.12, 1.12, 1], [16, 0.96, 0.96, 1], [24, 1, 1, 1]], "Out")]),
        seq("NoFuelLoop", 48, [
            track("Content/Empty", "active", [[0, 1], [24, 0], [48, 0]]),
            track("Content/Empty", "scale", [[0, 1, 1, 1], [12, 1.25, 1.25, 1], [24, 1, 1, 1]], "InOut")], loop=True),
    ]
    return view("FuelBar", {"type": "FuelBarView", "FuelAnimation": "FuelBar/Content", "TimeToDisappear": 0.6},
                [box(CENTER), content], sequences)


def credit_counter():
    content = obj("Content", [-5.9, 3.95, 0], children=[
        sprite("Shadow", "Shadow", [0.05, -0.08, 0.02], [4.4, 1.5], "#000000c0"),
        sprite("Panel", "Panel", [0, 0, 0], [3.9, 1.1], INK, sliced=True, border=0.42),
        sprite("Coin", "Coin", [-1.4, 0, -0.01], [0.8, 0.8], "#ffffffff"),
        text("Coins", [0.35, 0, -0.01], [2.6, 0.8], 0.55, CREAM, template="{C}", align="MiddleLeft"),
        obj("Press", [0, 0, -0.02], [{"type": "quor.BoxCollider2D", "Size": [3.9, 1.1]}, {"type": "GuiButton"}]),
    ])
    sequences = slide("Content", (-5.5, 0)) + [
        pulse("Count", "Content/Coin", 1.3, 12),
        pulse("TapLoop", "Content/Panel", 1.06, 50, loop=True),
    ]
    return view("CreditCounter", {"type": "CreditCounterView", "CreditText": "CreditCounter/Content/Coins",
                                  "Button": "CreditCounter/Content/Press"}, [box(LEFT), content], sequences)


def combo_counter():
    content = obj("Content", [-6.1, 2.62, 0], [{"type": "quor.Animation", "Clips": ["anim/ComboBar"]}], [
        sprite("Shadow", "Shadow", [0.05, -0.08, 0.02], [3.9, 1.45], "#000000c0"),
        sprite("Panel", "Panel", [0, 0, 0], [3.4, 1.0], INK, sliced=True, border=0.38),
        sprite("Star", "Star", [-1.28, 0.08, -0.01], [0.56, 0.56], GOLD),
        text("Combo", [0.38, 0.1, -0.01], [2.4, 0.6], 0.38, CREAM, key="HudCombo", bold=True, align="MiddleLeft",
             numbers=["N"]),
        sprite("BarBack", "Panel", [0.18, -0.3, -0.01], [2.6, 0.16], "#0b1224ff", sliced=True, border=0.08),
        obj("BarPivot", [-1.1, -0.3, -0.02], children=[
            sprite("Bar", "Panel", [1.28, 0, 0], [2.56, 0.12], ORANGE, sliced=True, border=0.06)]),
        obj("Press", [0, 0, -0.03], [{"type": "quor.BoxCollider2D", "Size": [3.4, 1.0]}, {"type": "GuiButton"}]),
    ])
    sequences = slide("Content", (-5.5, 0)) + [
        pulse("Count", "Content", 1.08, 12),
        pulse("BigCount", "Content", 1.22, 24),
        seq("HighScoreCount", 30, [
            track("Content", "scale", [[0, 1, 1, 1], [10, 1.25, 1.25, 1], [30, 1, 1, 1]], "Out"),
            track("Content/Star", "rotation", [[0, 0, 0, 0], [30, 0, 0, -360]], "Out")]),
        seq("AchievementCount", 36, [
            track("Content", "scale", [[0, 1, 1, 1], [8, 1.18, 1.18, 1], [18, 1, 1, 1], [26, 1.1, 1.1, 1], [36, 1, 1, 1]],
                  "InOut"),
            track("Content/Star", "scale", [[0, 1, 1, 1], [12, 1.6, 1.6, 1], [36, 1, 1, 1]], "Out")]),
    ]
    return view("ComboCounter", {"type": "ComboCounterView", "ComboText": "ComboCounter/Content/Combo",
                                 "CountBar": "ComboCounter/Content", "Button": "ComboCounter/Content/Press"},
                [box(LEFT), content], sequences)


def character_off_screen():
    marker = obj("Marker", [0, 0, 0], [{"type": "GuiTrack"}], [
        sprite("Back", "Circle", [0, 0, 0.02], [2.15, 2.15], INK_SOLID),
        obj("Window", [0, 0, 0], scale=[1.45, 1.45, 1]),
        sprite("Frame", "PanelRing", [0, 0, -0.01], [1.75, 1.75], CREAM, sliced=True, border=0.3),
    ])
    content = obj("Content", [0, 0, 0], children=[marker])
    sequences = pop("Content/Marker")
    return view("CharacterOffScreen", {"type": "CharacterOffScreenView", "Track": "CharacterOffScreen/Content/Marker",
                                       "Window": "CharacterOffScreen/Content/Marker/Window"}, [content], sequences)


# The message views.

def supply_box_get():
    crate = obj("Crate", [0, 0.45, -0.01], children=[
        sprite("Body", "Panel", [0, 0, 0], [1.7, 1.3], ORANGE, sliced=True, border=0.3),
        sprite("Band", "Panel", [0, 0.05, -0.01], [1.72, 0.3], "#c96a14ff", sliced=True, border=0.14),
        sprite("Mark", "Star", [0, 0.05, -0.02], [0.5, 0.5], GOLD),
    ])
    reward = obj("Reward", [0, 0.45, -0.01], active=False, children=[
        sprite("Coin", "Coin", [-0.85, 0, 0], [1.0, 1.0], "#ffffffff"),
        text("Coins", [0.45, 0, 0], [2.2, 1.0], 0.8, GOLD, template="+{C}", bold=True, align="MiddleLeft"),
    ])
    panel = obj("Panel", [0, -0.2, 0], children=[
        sprite("Shadow", "Shadow", [0.06, -0.12, 0.02], [7.0, 5.4], "#000000d0"),
        sprite("Back", "Panel", [0, 0, 0], [6.2, 4.6], INK_SOLID, sliced=True, border=0.6),
        text("Title", [0, 1.7, -0.01], [5.6, 0.8], 0.55, CREAM, key="SupplyBoxTitle", bold=True),
        crate, reward,
        button("OpenButton", [0, -1.5, -0.02], [3.0, 0.95], ORANGE, label_key="SupplyBoxOpen"),
        button("DismissButton", [0, -1.5, -0.02], [3.0, 0.95], GREEN, label_key="SupplyBoxCollect", icon="Check",
               active=False),
    ])
    content = obj("Content", [0, 0, 0], children=[sprite("Shade", "Panel", [0, 0, 0.1], [60, 40], SHADE), panel])
    sequences = pop("Content/Panel", 18) + [
        seq("Loop", 60, [track("Content/Panel/Crate", "rotation", [[0, 0, 0, 0], [15, 0, 0, 4], [45, 0, 0, -4], [60, 0, 0, 0]],
                               "InOut")], loop=True),
        seq("Open", 24, [
            track("Content/Panel/Crate", "scale", [[0, 1, 1, 1], [8, 1.2, 1.2, 1], [14, 0.01, 0.01, 1]], "In"),
            track("Content/Panel/Crate", "active", [[0, 1], [14, 0]]),
            track("Content/Panel/Reward", "active", [[0, 0], [14, 1]]),
            track("Content/Panel/Reward", "scale", [[14, 0.5, 0.5, 1], [24, 1, 1, 1]], "Out"),
            track("Content/Panel/OpenButton", "active", [[0, 0]]),
            track("Content/Panel/DismissButton", "active", [[0, 0], [14, 1]])]),
    ]
    # "Intro" also closes the box again.
    sequences[0]["components"][0]["Tracks"] += [
        track("Content/Panel/Crate", "active", [[0, 1]]),
        track("Content/Panel/Crate", "scale", [[0, 1, 1, 1]]),
        track("Content/Panel/Crate", "rotation", [[0, 0, 0, 0]]),
        track("Content/Panel/Reward", "active", [[0, 0]]),
        track("Content/Panel/OpenButton", "active", [[0, 1]]),
        track("Content/Panel/DismissButton", "active", [[0, 0]]),
    ]
    return view("SupplyBoxGet", {"type": "SupplyBoxGetView", "ZIndex": 4, "Text": "SupplyBoxGet/Content/Panel/Reward/Coins",
                                 "OpenButton": "SupplyBoxGet/Content/Panel/OpenButton",
                                 "DismissButton": "SupplyBoxGet/Content/Panel/DismissButton"},
                [box(CENTER), content], sequences)


def pin(label_key=None, template=None, color=ORANGE):
    children = [
        sprite("Pin", "Marker", [0, 0.6, 0], [1.0, 1.0], color),
        sprite("Ring", "Ring", [0, -0.05, 0.01], [0.7, 0.35], color[:7] + "c0"),
    ]
    if label_key or template:
        children.append(sprite("LabelBack", "Panel", [0, 1.5, 0.01], [2.6, 0.62], INK, sliced=True, border=0.3))
        children.append(text("Label", [0, 1.5, 0], [2.4, 0.55], 0.32, CREAM, key=label_key, template=template, bold=True))
    return children


def supplies_arrival_message():
    marker = obj("Marker", [0, 0, 0], [{"type": "GuiTrack"}], [obj("Bob", [0, 0, 0], children=pin("HudSupplies", color=GOLD))])
    sequences = pop("Content/Marker") + [
        seq("Loop", 60, [track("Content/Marker/Bob", "position", [[0, 0, 0, 0], [30, 0, 0.25, 0], [60, 0, 0, 0]], "InOut")],
            loop=True)]
    return view("SuppliesArrivalMessage", {"type": "SuppliesArrivalMessageView", "Track": "SuppliesArrivalMessage/Content/Marker"},
                [obj("Content", [0, 0, 0], children=[marker])], sequences)


def arrival_hud():
    tap = obj("Button", [0, 1.6, 0], [{"type": "quor.BoxCollider2D", "Size": [3.4, 1.0]}, {"type": "GuiButton"}], [
        sprite("Shadow", "Shadow", [0.04, -0.08, 0.02], [3.9, 1.5], "#000000c0"),
        sprite("Panel", "Panel", [0, 0, 0], [3.4, 1.0], ORANGE, sliced=True, border=0.36),
        text("Tap", [0, 0, -0.01], [3.1, 0.8], 0.42, "#ffffffff", template="", bold=True),
        obj("Down", components=[{"type": "quor.Sequence", "Preset": "PressIn"}]),
    ])
    marker = obj("Marker", [0, 0, 0], [{"type": "GuiTrack"}], [tap] + pin())
    sequences = pop("Content/Marker") + [pulse("TapLoop", "Content/Marker/Button", 1.08, 40, loop=True)]
    return view("ArrivalHUD", {"type": "ArrivalHUDView", "ZIndex": 1, "Button": "ArrivalHUD/Content/Marker/Button",
                               "Track": "ArrivalHUD/Content/Marker", "TapText": "ArrivalHUD/Content/Marker/Button/Tap"},
                [obj("Content", [0, 0, 0], children=[marker])], sequences)


def arrival_message():
    badge = obj("Badge", [-5.9, -3.3, 0], children=[
        sprite("Disc", "Circle", [0, 0, 0], [1.5, 1.5], ORANGE),
        sprite("Icon", "Star", [0, 0, -0.01], [0.8, 0.8], "#ffffffff"),
    ])
    info = obj("Info", [-1.6, -3.3, 0.01], children=[
        sprite("Shadow", "Shadow", [0.05, -0.1, 0.02], [7.6, 1.8], "#000000c0"),
        sprite("Panel", "Panel", [0, 0, 0], [7.0, 1.25], INK, sliced=True, border=0.45),
        text("Message", [-0.3, 0, -0.01], [5.6, 1.1], 0.4, CREAM, key="MessageArrival", wrap=True,
             numbers=["Platform"]),
        button("DismissButton", [3.0, 0, -0.02], [0.8, 0.8], "#3a4b70ff", icon="Close"),
    ])
    content = obj("Content", [0, 0, 0], children=[badge, info])
    sequences = slide("Content/Badge", (-4, 0)) + [
        pulse("Loop", "Content/Badge/Icon", 1.15, 60, loop=True),
        seq("InfoIntro", 18, [track("Content/Info", "active", [[0, 1]]),
                              track("Content/Info", "scale", [[0, 0.01, 1, 1], [18, 1, 1, 1]], "Out")]),
        seq("InfoOutro", 12, [track("Content/Info", "scale", [[0, 1, 1, 1], [11, 0.01, 1, 1]], "In"),
                              track("Content/Info", "active", [[0, 1], [12, 0]])]),
    ]
    return view("ArrivalMessage", {"type": "ArrivalMessageView", "ZIndex": 2, "MessageText": "ArrivalMessage/Content/Info/Message",
                                   "DismissButton": "ArrivalMessage/Content/Info/DismissButton"},
                [box(CENTER), content], sequences)


def rate_us():
    panel = obj("Panel", [0, 3.2, 0], children=[
        sprite("Shadow", "Shadow", [0.05, -0.1, 0.02], [7.4, 3.4], "#000000d0"),
        sprite("Back", "Panel", [0, 0, 0], [6.8, 2.8], INK_SOLID, sliced=True, border=0.5),
        text("Question", [0, 0.75, -0.01], [6.2, 0.8], 0.42, CREAM, key="MessageRateUs", bold=True),
        button("YesButton", [0, -0.1, -0.02], [3.0, 0.8], ORANGE, label_key="MessageRate", icon="Star", label_size=0.36),
        button("LaterButton", [-1.6, -0.95, -0.02], [2.8, 0.62], "#3a4b70ff", label_key="MessageLater", label_size=0.3),
        button("NeverButton", [1.6, -0.95, -0.02], [2.8, 0.62], "#3a4b70ff", label_key="MessageNever", label_size=0.3),
    ])
    marker = obj("Marker", [0, 0, 0], [{"type": "GuiTrack"}], [panel])
    return view("RateUs", {"type": "RateUsView", "ZIndex": 3, "Track": "RateUs/Content/Marker",
                           "YesButton": "RateUs/Content/Marker/Panel/YesButton",
                           "LaterButton": "RateUs/Content/Marker/Panel/LaterButton",
                           "NeverButton": "RateUs/Content/Marker/Panel/NeverButton",
                           "StoreAddress": "https://quor.example/store/app"},
                [obj("Content", [0, 0, 0], children=[marker])], pop("Content/Marker/Panel"))


def minimizing_countdown():
    content = obj("Content", [0, 0, 0], children=[
        sprite("Shade", "Panel", [0, 0, 0.1], [60, 40], SHADE),
        sprite("Disc", "Circle", [0, 0, 0], [3.0, 3.0], INK_SOLID),
        sprite("Ring", "Ring", [0, 0, -0.01], [3.3, 3.3], ORANGE),
        text("Number", [0, 0.05, -0.02], [2.4, 2.0], 1.5, CREAM, template="3", bold=True),
    ])
    # Time stands still while it plays: it runs on real time.
    intro = seq("Intro", 180, [
        track("Content/Number", "text", [[0, "3"], [60, "2"], [120, "1"]]),
        track("Content/Number", "scale", [[0, 1.3, 1.3, 1], [20, 1, 1, 1], [60, 1.3, 1.3, 1], [80, 1, 1, 1],
                                          [120, 1.3, 1.3, 1], [140, 1, 1, 1], [180, 1, 1, 1]], "Out")], unscaled=True)
    return view("MinimizingCountdown", {"type": "MinimizingCountdownView", "ZIndex": 9}, [box(CENTER), content], [intro])


def store_processing():
    content = obj("Content", [0, 0, 0], children=[
        sprite("Shade", "Panel", [0, 0, 0.1], [60, 40], SHADE),
        obj("Spinner", [0, 0.5, 0], children=[sprite("Ring", "Ring", [0, 0, 0], [1.6, 1.6], ORANGE),
                                              sprite("Dot", "Circle", [0, 0.8, -0.01], [0.36, 0.36], CREAM)]),
        text("Label", [0, -0.9, 0], [6, 0.8], 0.42, CREAM, key="MessageConnecting", bold=True),
    ])
    sequences = pop("Content/Spinner", 14) + [
        seq("WaitLoop", 60, [track("Content/Spinner", "rotation", [[0, 0, 0, 0], [60, 0, 0, -360]])], loop=True)]
    return view("StoreProcessing", {"type": "StoreProcessingView", "ZIndex": 8}, [box(CENTER), content], sequences)


def save_failed_message():
    panel = obj("Panel", [0, 0, 0], children=[
        sprite("Shadow", "Shadow", [0.06, -0.12, 0.02], [8.2, 4.2], "#000000d0"),
        sprite("Back", "Panel", [0, 0, 0], [7.6, 3.6], INK_SOLID, sliced=True, border=0.55),
        sprite("Disc", "Circle", [0, 1.35, -0.01], [1.0, 1.0], RED),
        sprite("Icon", "Close", [0, 1.35, -0.02], [0.5, 0.5], "#ffffffff"),
        text("Message", [0, 0.1, -0.01], [6.8, 1.6], 0.4, CREAM, key="MessageSaveFailed", wrap=True),
        button("DismissButton", [0, -1.2, -0.02], [2.6, 0.85], ORANGE, label_key="MessageOk", icon="Check"),
    ])
    content = obj("Content", [0, 0, 0], children=[sprite("Shade", "Panel", [0, 0, 0.1], [60, 40], SHADE), panel])
    return view("SaveFailedMessage", {"type": "SaveFailedMessageView", "ZIndex": 7,
                                      "DismissButton": "SaveFailedMessage/Content/Panel/DismissButton"},
                [box(CENTER), content], pop("Content/Panel"))


def inert(name, component):
    return obj(name, components=[{"type": component}])


def clip(name, path, length=1.0):
    return {"Name": name, "Length": length, "Curves": [
        {"Path": path, "Property": "scale", "Keys": [{"Time": 0.0, "Value": [1, 1, 1]}, {"Time": length, "Value": [0, 1, 1]}]}]}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    views = {
        "FuelBarView": fuel_bar(), "CreditCounterView": credit_counter(), "ComboCounterView": combo_counter(),
        "CharacterOffScreenView": character_off_screen(), "SupplyBoxGetView": supply_box_get(),
        "SuppliesArrivalMessageView": supplies_arrival_message(), "ArrivalHUDView": arrival_hud(),
        "ArrivalMessageView": arrival_message(), "RateUsView": rate_us(), "MinimizingCountdownView": minimizing_countdown(),
        "StoreProcessingView": store_processing(), "SaveFailedMessageView": save_failed_message(),
        "OnRouteMessageView": inert("OnRouteMessage", "OnRouteMessageView"),
        "ReplayKitMessage1View": inert("ReplayKitMessage1", "ReplayKitFirstMessageView"),
        "ReplayKitMessage2View": inert("ReplayKitMessage2", "ReplayKitMessageView"),
        "ReplayKitErrorMessageView": inert("ReplayKitErrorMessage", "ReplayKitMessageView"),
    }
    for file, doc in views.items():
        write(os.path.join(ROOT, "templates", file + ".json"), doc)
    write(os.path.join(ROOT, "resources", "anim", "FuelBar.json"), clip("FuelBar", "FillPivot"))
    write(os.path.join(ROOT, "resources", "anim", "ComboBar.json"), clip("ComboBar", "BarPivot"))


if __name__ == "__main__":
    main()
