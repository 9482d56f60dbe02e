#!/usr/bin/env python3
"""Writes the templates of a friend's marker over a platform and of the message it opens:
data/templates/FriendPlatform.json and FriendPlatformMessage.json, in the look of the menu's
views (tools/make_menu_views.py). Run from the repository root:
    python3 tools/make_friend_views.py
"""
import json
import os

from make_menu_views import CREAM, NAVY, NAVY_LIGHT, ORANGE, SHADOW, WHITE, audio, box, button, fade, modal, obj, \
    scale, sequence, sprite, text


def picture(name, pos, size):
    # Its own material, so every picture keeps its own texture; a placeholder face until it loads.
    return obj(name, pos, [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "ProfilePicture"}], layer="UI",
               scale=[size, size, 1])


def friend_platform():
    # The friend's face in an orange frame, standing on a stem over the platform it follows.
    badge = obj("Badge", (0, 1.55), children=[
        sprite("Shadow", "Shadow", (1.9, 1.9), SHADOW, (0.04, -0.06, 0.03)),
        sprite("Frame", "Panel", (1.3, 1.3), ORANGE, (0, 0, 0.01), sliced=True, border=0.3),
        picture("Picture", (0, 0, 0), 1.06),
        button("Button", (0, 0, -0.01), (1.4, 1.4), [], "FriendPlatform/Click", looks=False),
    ])
    marker = obj("Marker", active=False, components=[{"type": "GuiTrack"}], children=[
        sprite("Stem", "Panel", (0.08, 0.75), CREAM, (0, 0.55, 0.02)),
        badge,
    ])
    return obj("FriendPlatform", components=[{"type": "FriendPlatform", "ZIndex": 1, "Track": "FriendPlatform/Marker",
                                              "Picture": "FriendPlatform/Marker/Badge/Picture",
                                              "Button": "FriendPlatform/Marker/Badge/Button"}],
               children=[
                   box(),
                   marker,
                   audio("Click", "click"),
                   sequence("Intro", [scale("Marker", [(0, 0.3), (10, 1.1), (14, 1)]), fade("Marker", [(0, 0), (6, 1)])]),
                   sequence("Outro", [scale("Marker", [(0, 1), (10, 0.3)], "In"), fade("Marker", [(0, 1), (10, 0)])]),
               ])


def friend_platform_message():
    click = "FriendPlatformMessage/Click"

    def choice(name, x, colour, key):
        art = [sprite("Panel", "Panel", (2.6, 1.0), colour, sliced=True, border=0.48),
               text("Label", (0, 0, -0.01), 0.44, (2.3, 0.8), WHITE, key=key)]
        return button(name, (x, -1.35, -0.01), (2.6, 1.0), art, click, looks=False)

    card = obj("Card", children=[
        sprite("Shadow", "Shadow", (7.6, 5.6), SHADOW, (0.06, -0.18, 0.03)),
        sprite("Panel", "Panel", (6.6, 4.6), "#1b2a4af5", sliced=True, border=0.6),
        sprite("Frame", "Panel", (1.8, 1.8), ORANGE, (0, 0.95, -0.01), sliced=True, border=0.35),
        picture("Picture", (0, 0.95, -0.02), 1.52),
        text("Name", (0, -0.3, -0.01), 0.5, (6.0, 0.8), CREAM, value="{Name}", placeholders=["Name"]),
        choice("No", -1.55, NAVY_LIGHT, "MessageNo"),
        choice("Yes", 1.55, ORANGE, "MessageYes"),
    ])
    return modal("FriendPlatformMessage",
                 [{"type": "FriendPlatformMessage", "ZIndex": 8, "NameText": "FriendPlatformMessage/Card/Name",
                   "Picture": "FriendPlatformMessage/Card/Picture", "NoButton": "FriendPlatformMessage/Card/No",
                   "YesButton": "FriendPlatformMessage/Card/Yes"}], card)


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates")
    for name, view in [("FriendPlatform", friend_platform()), ("FriendPlatformMessage", friend_platform_message())]:
        with open(os.path.join(top, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(view, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
