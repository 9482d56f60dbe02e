#!/usr/bin/env python3
"""Writes the templates of the intro, the exit prompt, the platform menu and the fade of the
"Gui" scene: data/templates/Intro.json, ExitPrompt.json, MenuPlatform.json and Fade.json.

Layouts are in the units of the GUI camera (10 high) on a 16:9 design box that each view's
BoundingBox fits into the window. Run from the repository root:
    python3 tools/make_menu_views.py
"""
import json
import os

NAVY = "#1b2a4ae8"
NAVY_LIGHT = "#3a5288ff"
CREAM = "#fff3d6ff"
ORANGE = "#f28c28ff"
WHITE = "#ffffffff"
SHADOW = "#000000b0"
DESIGN = [17.78, 10, 1]


def obj(name, pos=None, components=None, children=None, layer=None, active=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer:
        o["layer"] = layer
    if pos is not None:
        o["position"] = list(pos) + [0] * (3 - len(pos))
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, sprite_name, size, color, pos=(0, 0, 0), sliced=False, border=0.25, icons=False):
    s = {"type": "quor.GuiSprite", "Sprite": sprite_name, "Size": list(size), "Color": color}
    if sliced:
        s["Sliced"] = True
        s["Border"] = border
    if icons:
        s["Atlas"] = "MenuIcons"
        s["Material"] = "MenuIcons"
    return obj(name, pos, [s, {"type": "ColorDirector"}], layer="UI")


def text(name, pos, size, rect, color, key=None, value="", bold=True, align="MiddleCenter", material=None, smallest=None,
         placeholders=None):
    mesh = {"type": "quor.TextMesh", "Text": value, "FontSize": size, "Bold": bold, "Alignment": align, "WordWrap": False,
            "RectSize": list(rect), "FaceColor": color, "AutoSize": True, "FontSizeMin": smallest or round(size * 0.5, 3),
            "FontSizeMax": size}
    if material:
        mesh["Material"] = material
    source = {"type": "TextSource", "Text": value}
    if key:
        source["LocalizedKey"] = key
    if placeholders:
        source["Placeholders"] = [{"Key": k} for k in placeholders]
    return obj(name, pos, [mesh, source, {"type": "ColorDirector"}], layer="UI")


def track(target, prop, keys, ease=None, children=False):
    t = {"Target": target, "Property": prop, "Keys": keys}
    if ease:
        t["Ease"] = ease
    if children:
        t["Children"] = True
    return t


def fade(target, frames):
    return track(target, "color", [[f, 1, 1, 1, a] for f, a in frames], "Out", True)


def scale(target, frames, ease="Out"):
    return track(target, "scale", [[f, s, s, 1] for f, s in frames], ease)


def sequence(name, tracks, preset=None):
    s = {"type": "quor.Sequence", "Tracks": tracks}
    if preset:
        s = {"type": "quor.Sequence", "Preset": preset}
    return obj(name, components=[s])


def box(alignment=1):
    return obj("Box", scale=DESIGN, components=[{"type": "BoundingBox", "Alignment": alignment}])


def audio(name, clip):
    return obj(name, components=[{"type": "quor.AudioSource", "Clip": clip, "Output": "MainMixer/Interface", "Loop": False,
                                  "PlayOnAwake": False, "Spatial": False}])


def button(name, pos, collider, art, sound, extra=None, component="GuiButton", active=None, looks=True):
    fields = {"type": component, "Sound": sound}
    fields.update(extra or {})
    seqs = [sequence("Down", [], preset="PressIn")]
    if looks:
        seqs += [sequence("Intro", [scale("", [(0, 0.5), (8, 1.06), (12, 1)]), fade("", [(0, 0), (6, 1)])]),
                 sequence("Outro", [scale("", [(0, 1), (8, 0.6)], "In"), fade("", [(0, 1), (8, 0)])])]
    return obj(name, pos, [{"type": "quor.BoxCollider2D", "Size": list(collider)}, fields], art + seqs, active=active)


# The intro: the title, an orange rule under it, and the tap hint.

def intro():
    tap_hint = obj("TapHint", (0, -0.7), children=[
        sprite("Shadow", "Shadow", (6.4, 1.8), SHADOW, (0.05, -0.12, 0.02)),
        sprite("Pill", "Panel", (5.8, 1.15), NAVY, sliced=True, border=0.55),
        sprite("Disc", "Circle", (0.8, 0.8), ORANGE, (-2.2, 0, -0.01)),
        sprite("Play", "Play", (0.36, 0.36), WHITE, (-2.17, 0, -0.02)),
        text("Text", (0.35, 0, -0.01), 0.5, (4.5, 0.9), CREAM),
    ])
    return obj("Intro", components=[{"type": "IntroView", "WaitForTap": 4, "Title": "Intro/Title", "Tap": "Intro/TapHint/Text"}],
               children=[
                   box(),
                   obj("Glow", (0, 1.9, 0.05), [{"type": "quor.GuiSprite", "Sprite": "Shadow", "Size": [12, 4.2],
                                                  "Color": "#0b153058"}, {"type": "ColorDirector"}], layer="UI"),
                   text("Title", (0, 2.0), 2.6, (16, 2.8), CREAM, value="Quor", material="TitleText", smallest=0.8),
                   sprite("Rule", "Panel", (3.2, 0.2), ORANGE, (0, 0.5, 0.01), sliced=True, border=0.1),
                   tap_hint,
                   sequence("Intro", [
                       scale("Title", [(0, 0.3), (20, 1.08), (30, 1)]), fade("Title", [(0, 0), (12, 1)]),
                       fade("Glow", [(0, 0), (20, 1)]),
                       scale("Rule", [(6, 0), (26, 1)]), fade("Rule", [(0, 0), (10, 1)]),
                       fade("TapHint", [(0, 0)])]),
                   sequence("Outro", [
                       scale("Title", [(0, 1), (16, 1.25)], "In"), fade("Title", [(0, 1), (16, 0)]),
                       fade("Glow", [(0, 1), (16, 0)]), fade("Rule", [(0, 1), (10, 0)]), fade("TapHint", [(0, 0)])]),
                   # Fades in, breathes twice, fades out: played again and again while the player waits.
                   sequence("Tap", [
                       fade("TapHint", [(0, 0), (18, 1), (130, 1), (150, 0)]),
                       scale("TapHint", [(0, 0.9), (18, 1), (45, 1.06), (72, 1), (99, 1.06), (126, 1)], "InOut")]),
               ])


# The exit prompt: the game dimmed behind a card with the question and two buttons.

def modal(name, components, card):
    """A dialog card over a dim that takes every touch, popping in and out."""
    return obj(name, components=components,
               children=[
                   box(),
                   # Takes every touch beside the card, so none reaches the game behind.
                   obj("Blocker", (0, 0, 0.5), [{"type": "quor.BoxCollider2D", "Size": [120, 80]}, {"type": "GuiView"}]),
                   obj("Dim", (0, 0, 0.4), [{"type": "quor.GuiSprite", "Sprite": "Panel", "Size": [120, 80],
                                             "Color": "#0b1226a0"}, {"type": "ColorDirector"}], layer="UI"),
                   card,
                   audio("Click", "click"),
                   sequence("Intro", [fade("Dim", [(0, 0), (12, 1)]), scale("Card", [(0, 0.7), (14, 1.04), (20, 1)]),
                                      fade("Card", [(0, 0), (10, 1)])]),
                   sequence("Outro", [fade("Dim", [(0, 1), (12, 0)]), scale("Card", [(0, 1), (12, 0.8)], "In"),
                                      fade("Card", [(0, 1), (12, 0)])]),
               ])


def exit_prompt():
    click = "ExitPrompt/Click"

    def choice(name, x, colour, key):
        art = [sprite("Panel", "Panel", (3.3, 1.05), colour, sliced=True, border=0.5),
               text("Label", (0, 0, -0.01), 0.48, (3.0, 0.85), WHITE, key=key)]
        return button(name, (x, -1.3, -0.01), (3.3, 1.05), art, click, looks=False)

    card = obj("Card", children=[
        sprite("Shadow", "Shadow", (9.6, 6.2), SHADOW, (0.06, -0.18, 0.03)),
        sprite("Panel", "Panel", (8.6, 5.0), "#1b2a4af5", sliced=True, border=0.6),
        sprite("Disc", "Circle", (1.3, 1.3), ORANGE, (0, 1.45, -0.01)),
        sprite("Icon", "Leave", (0.72, 0.72), WHITE, (0.03, 1.45, -0.02), icons=True),
        text("Question", (0, 0.15, -0.01), 0.62, (7.8, 1.0), CREAM, key="ExitQuestion"),
        choice("No", -1.95, NAVY_LIGHT, "MessageNo"),
        choice("Yes", 1.95, ORANGE, "MessageYes"),
    ])
    return modal("ExitPrompt", [{"type": "ExitPromptView", "ZIndex": 8, "NoButton": "ExitPrompt/Card/No",
                                 "YesButton": "ExitPrompt/Card/Yes"}], card)


# The platform menu: the round menu button in the top-right corner, and the column of
# buttons that unfolds below it, right column first.

PILL = (3.6, 0.86)
SLOTS = [(6.1, 2.55 - k) for k in range(6)] + [(2.3, 2.55 - k) for k in range(5)]


def pill(name, slot, icon, label, colour=NAVY, disc=ORANGE, icon_colour=WHITE, icons=True, component="GuiButton",
         extra=None, label_colour=CREAM):
    art = [sprite("Shadow", "Shadow", (4.0, 1.3), SHADOW, (0.04, -0.08, 0.02)),
           sprite("Panel", "Panel", PILL, colour, sliced=True, border=0.43),
           sprite("Disc", "Circle", (0.66, 0.66), disc, (-1.42, 0, -0.01))]
    art += icon if isinstance(icon, list) else [sprite("Icon", icon, (0.42, 0.42), icon_colour, (-1.42, 0, -0.02), icons=icons)]
    if label:
        art.append(label)
    return button(name, SLOTS[slot], PILL, art, "MenuPlatform/Click", extra, component)


def label(key, name="Label"):
    return text(name, (0.3, 0, -0.01), 0.34, (2.6, 0.7), CREAM, key=key)


def facebook_button():
    # Signed out it offers to connect; ranked it opens the ranking and shows the player's place.
    path = "MenuPlatform/Column/FacebookButton/"
    rank = text("Rank", (1.38, 0, -0.02), 0.3, (0.6, 0.5), NAVY, value="{P}", placeholders=["P"])
    logged_in = obj("LoggedIn", active=False, children=[
        text("Label", (0.05, 0, -0.01), 0.34, (2.1, 0.7), CREAM, key="FriendsRanking"),
        sprite("RankDisc", "Circle", (0.62, 0.62), CREAM, (1.38, 0, -0.01)),
        rank,
    ])
    login = obj("Login", children=[label("FacebookConnect")])
    return pill("FacebookButton", 8, [sprite("Icon", "Friends", (0.42, 0.42), WHITE, (-1.42, 0, -0.02), icons=True),
                                      logged_in, login], None, component="FacebookButton",
                extra={"LoggedInContent": path + "LoggedIn", "LoginContent": path + "Login",
                       "PositionText": path + "LoggedIn/Rank"})


def to_go():
    # The coins still needed and the words beside them, in a container of quarter units so
    # that the lift of the Japanese layout stays small.
    q = 4
    number = text("Credits", (-0.9 * q, 0, -0.01 * q), 0.4 * q, (1.1 * q, 0.7 * q), ORANGE, value="{C}", align="MiddleRight",
                  placeholders=["C"])
    number["children"] = [sprite("Coin", "Coin", (0.34 * q, 0.34 * q), WHITE, (0.78 * q, 0, 0))]
    words = text("Words", (0.85 * q, 0, -0.01 * q), 0.3 * q, (1.7 * q, 0.7 * q), CREAM, key="MenuToGo")
    return obj("ToGo", scale=[1 / q, 1 / q, 1], children=[number, words])


def menu():
    column = [
        pill("CharacterButton", 0, "Person", label("MenuCharacters")),
        pill("TicketButton", 1, "Ticket", label("MenuTicket"), colour="#f28c28f0", disc=CREAM, icon_colour=ORANGE),
        button("TicketToGoButton", SLOTS[2], PILL, [
            sprite("Shadow", "Shadow", (4.0, 1.3), SHADOW, (0.04, -0.08, 0.02)),
            sprite("Panel", "Panel", PILL, NAVY, sliced=True, border=0.43),
            to_go()], "MenuPlatform/Click"),
        pill("SelfieButton", 3, "Camera", label("MenuSelfiesCount"), icons=False),
        pill("BackToPlatformButton", 4, "Flag", label("MenuBackTo")),
        pill("AchievementsButton", 5, "Trophy", label("MenuAchievements")),
        pill("LeaderboardButton", 6, "Podium", label("HudBestCombo")),
        pill("PersonalizedAdsButton", 7, "Shield", label("MenuPrivacy")),
        facebook_button(),
        pill("GooglePlayButton", 9, [sprite("Login", "Pad", (0.44, 0.44), WHITE, (-1.42, 0, -0.02), icons=True),
                                     sprite("Logout", "Leave", (0.4, 0.4), WHITE, (-1.4, 0, -0.02), icons=True)],
             label("MenuAccount"), component="GooglePlayButton",
             extra={"Login": "MenuPlatform/Column/GooglePlayButton/Login",
                    "Logout": "MenuPlatform/Column/GooglePlayButton/Logout"}),
        pill("SoundButton", 10, [sprite("On", "SoundOn", (0.44, 0.44), WHITE, (-1.4, 0, -0.02), icons=True),
                                 sprite("Off", "SoundOff", (0.44, 0.44), WHITE, (-1.4, 0, -0.02), icons=True)],
             label("MenuSound"), component="SoundButton",
             extra={"On": "MenuPlatform/Column/SoundButton/On", "Off": "MenuPlatform/Column/SoundButton/Off"}),
    ]
    names = [b["name"] for b in column]

    def round_button(name, icon, disc, icons, sound, active=None):
        art = [sprite("Shadow", "Shadow", (1.8, 1.8), SHADOW, (0.03, -0.08, 0.02)),
               sprite("Disc", "Circle", (1.3, 1.3), disc),
               sprite("Icon", icon, (0.62, 0.62), WHITE, (0, 0, -0.01), icons=icons)]
        return button(name, (8.05, 4.1), (1.4, 1.4), art, sound, active=active, looks=False)

    toggle = obj("Toggle", children=[
        round_button("MenuButton", "Menu", NAVY, True, "MenuPlatform/Unfold"),
        round_button("BackButton", "Close", ORANGE, False, "MenuPlatform/Click", active=False),
    ])
    fields = {"type": "MenuPlatform", "ZIndex": 2,
              "AllButtons": ["MenuPlatform/Column/" + n for n in names],
              "MenuButton": "MenuPlatform/Toggle/MenuButton", "BackButton": "MenuPlatform/Toggle/BackButton",
              "CreditsToGoText": "MenuPlatform/Column/TicketToGoButton/ToGo/Credits",
              "ToGoText": "MenuPlatform/Column/TicketToGoButton/ToGo/Words",
              "CharactersText": "MenuPlatform/Column/CharacterButton/Label",
              "SelfiesText": "MenuPlatform/Column/SelfieButton/Label",
              "BackToText": "MenuPlatform/Column/BackToPlatformButton/Label",
              "AchievementText": "MenuPlatform/Column/AchievementsButton/Label",
              "BestScoreText": "MenuPlatform/Column/LeaderboardButton/Label"}
    for n in names:
        fields[n] = "MenuPlatform/Column/" + n
    spin = lambda target, degrees: track(target, "rotation", [[0, 0, 0, degrees], [10, 0, 0, 0]], "Out")
    return obj("MenuPlatform", components=[fields], children=[
        box(alignment=2),
        toggle,
        obj("Column", children=column),
        audio("Click", "click"),
        audio("Unfold", "unfold"),
        # Shown and hidden: the closed menu's button comes and goes.
        sequence("Intro", [track("Toggle/MenuButton", "active", [[0, 1]]), track("Toggle/BackButton", "active", [[0, 0]]),
                           scale("Toggle", [(0, 0.4), (10, 1.1), (14, 1)]), fade("Toggle", [(0, 0), (6, 1)])]),
        sequence("Outro", [scale("Toggle", [(0, 1), (10, 0.4)], "In"), fade("Toggle", [(0, 1), (10, 0)])]),
        # The column opens and closes: the menu button turns into the close button and back.
        sequence("MenuIntro", [track("Toggle/MenuButton", "active", [[0, 0]]), track("Toggle/BackButton", "active", [[0, 1]]),
                               spin("Toggle/BackButton", -90), scale("Toggle/BackButton", [(0, 0.7), (10, 1)])]),
        sequence("MenuOutro", [track("Toggle/BackButton", "active", [[0, 0]]), track("Toggle/MenuButton", "active", [[0, 1]]),
                               spin("Toggle/MenuButton", 90), scale("Toggle/MenuButton", [(0, 0.7), (10, 1)])]),
    ])


# The fade: a cover of the night blue over the whole window while the lander is put back.

def fade_cover():
    cover = obj("Cover", (0, 0, -2), [{"type": "quor.GuiSprite", "Sprite": "Panel", "Size": [120, 80],
                                       "Color": "#0b1226ff"}, {"type": "ColorDirector"}], layer="UI")
    return obj("Fade", components=[{"type": "GuiView", "ZIndex": 20}], children=[
        # Takes every touch while the screen is covered.
        obj("Blocker", (0, 0, -2), [{"type": "quor.BoxCollider2D", "Size": [120, 80]}, {"type": "GuiView"}]),
        cover,
        sequence("Intro", [fade("Cover", [(0, 0), (18, 1)])]),
        sequence("Outro", [fade("Cover", [(0, 1), (18, 0)])]),
    ])


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates")
    for name, view in [("Intro", intro()), ("ExitPrompt", exit_prompt()), ("MenuPlatform", menu()), ("Fade", fade_cover())]:
        with open(os.path.join(top, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(view, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
