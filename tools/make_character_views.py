#!/usr/bin/env python3
"""Writes the ticket and character views of the Gui scene as templates in data/templates/:
LaunchMenu, CharacterSelect (the carousel, holding one model of every roster character),
CharacterGet (the reveal), TryCharacterMessage (the trial offer) and TryCharacterBanner (its
countdown), with the locked-look material. The carousel's models are the landers' own skinned
models (tools/make_landers.py), each with its carousel animator, whose clips go to
data/resources/anim/carousel/. Run from the repository root:
    python3 tools/make_character_views.py
"""
import json
import os

import make_landers

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PANEL, INK, ACCENT, MUTED = "#1b2a4ae8", "#fff3d6ff", "#f28c28ff", "#8d97aaff"
# The carousel is authored in the units its fields are given in (cells 16.1 apart) and drawn
# at this scale in the GUI.
CAROUSEL_SCALE = 0.3
# A character's model in the carousel's units; Falcon9's stands lower, under its raised cell.
MODEL_SCALE = 3.5
FALCON_DROP = -14.0


def ui(name, components=None, children=None, **placement):
    o = {"name": name, "layer": "UI"}
    o.update(placement)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, size, colour, sprite_name="Panel", position=(0, 0, 0), sliced=True, border=0.42):
    c = {"type": "quor.GuiSprite", "Sprite": sprite_name, "Size": list(size), "Color": colour}
    if sliced:
        c.update({"Sliced": True, "Border": border})
    return ui(name, [c], position=list(position))


def text(name, position, size, font, colour=INK, term=None, template=None, placeholders=(), bold=True,
         alignment="MiddleCenter"):
    source = {"type": "TextSource"}
    if term:
        source["LocalizedKey"] = term
    if template is not None:
        source["Text"] = template
    if placeholders:
        source["Placeholders"] = [{"Key": k} for k in placeholders]
    return ui(name, [{"type": "quor.TextMesh", "Text": "", "FontSize": font, "Bold": bold, "Alignment": alignment,
                      "WordWrap": False, "RectSize": list(size), "FaceColor": colour}, source],
              position=list(position))


def button(name, position, size, colour, label_term=None, label=None, placeholders=(), font=0.5):
    children = [sprite("Panel", size, colour, border=min(size) * 0.35, position=(0, 0, 0.01))]
    if label_term or label is not None:
        children.append(text("Label", (0, 0, -0.01), (size[0] - 0.2, size[1]), font, term=label_term,
                             template=label, placeholders=placeholders))
    children.append({"name": "Down", "components": [{"type": "quor.Sequence", "Preset": "PressIn"}]})
    return {"name": name, "position": list(position),
            "components": [{"type": "quor.BoxCollider2D", "Size": list(size)}, {"type": "GuiButton"}],
            "children": children}


def intro_outro():
    return [{"name": "Intro", "components": [{"type": "quor.Sequence", "Preset": "ScaleIn"}]},
            {"name": "Outro", "components": [{"type": "quor.Sequence", "Preset": "ScaleOut"}]}]


def character_model(name, scale):
    """The lander's skinned model, named by the character id, as the views show it."""
    character = make_landers.CHARACTERS[name]
    parts = character["parts"]
    bones = []
    for bone, _, _, position, _, turn in parts:
        at, size = make_landers.shown_pose(bone, position)
        bones.append(ui(bone, position=at, rotation=[0, 0, turn], **({"scale": [size] * 3} if size else {})))
    mesh = ui("Mesh", [{"type": "quor.SkinnedMeshRenderer", "Mesh": f"{name}Lander", "Material": "LanderSkin",
                        "Bones": ["BONES/" + bone for bone, *_ in parts]}], bones)
    if name == "Falcon9":
        mesh["position"] = [0, FALCON_DROP, 0]
    return ui(name, children=[mesh], scale=[scale] * 3), mesh


# The carousel's animator on a model: level at rest; in flight it leans by "direction" (0 left,
# 1 right) and its "PermanentLoop" layer bobs the body and sways every other part.
LEAN, SWAY, BOB, LOOP_SECONDS = 12.0, 9.0, 0.12, 1.6


def carousel_clips(name):
    parts = make_landers.CHARACTERS[name]["parts"]

    def rest(lean):
        curves = [{"Path": "Mesh", "Property": "rotation", "Keys": [{"Time": 0, "Value": [0, 0, lean]}]}]
        for bone, _, _, position, _, turn in parts:
            curves.append({"Path": f"Mesh/{bone}", "Property": "rotation", "Keys": [{"Time": 0, "Value": [0, 0, turn]}]})
            if bone == parts[0][0]:
                curves.append({"Path": f"Mesh/{bone}", "Property": "position", "Keys": [{"Time": 0, "Value": position}]})
        return curves

    def loop():
        quarter = LOOP_SECONDS / 4
        times = [0, quarter, 2 * quarter, 3 * quarter, LOOP_SECONDS]
        curves = []
        for i, (bone, _, _, position, _, turn) in enumerate(parts):
            if i == 0:
                # The body bobs; the parts it carries keep their own places.
                ys = [0, BOB, 0, -BOB, 0]
                curves.append({"Path": f"Mesh/{bone}", "Property": "position", "Keys": [
                    {"Time": t, "Value": [position[0], position[1] + y, position[2]]} for t, y in zip(times, ys)]})
                continue
            side = 1 if i % 2 else -1
            sways = [0, SWAY * side, 0, -SWAY * side, 0]
            curves.append({"Path": f"Mesh/{bone}", "Property": "rotation", "Keys": [
                {"Time": t, "Value": [0, 0, turn + a]} for t, a in zip(times, sways)]})
        return curves

    return {
        f"{name}Level": {"Name": f"{name}Level", "Length": 0, "Curves": rest(0)},
        f"{name}LeanLeft": {"Name": f"{name}LeanLeft", "Length": 0, "Curves": rest(LEAN)},
        f"{name}LeanRight": {"Name": f"{name}LeanRight", "Length": 0, "Curves": rest(-LEAN)},
        f"{name}Loop": {"Name": f"{name}Loop", "Length": LOOP_SECONDS, "Loop": True, "Curves": loop()},
    }


def carousel_animator(name):
    clip = lambda suffix: f"anim/carousel/{name}{suffix}"
    return {"type": "quor.Animator",
            "States": [{"Name": "Flying", "When": [{"Parameter": "flying", "Value": True}], "Clip": clip("LeanLeft"),
                        "Blend": "direction", "BlendClip": clip("LeanRight")},
                       {"Name": "Rest", "Clip": clip("Level")}],
            "Layers": [{"Name": "PermanentLoop", "Clip": clip("Loop")}]}


def fix_bones(model_path, mesh):
    renderer = mesh["components"][0]
    renderer["Bones"] = [b.replace("BONES", model_path + "/Mesh") for b in renderer["Bones"]]


def launch_menu():
    root = "LaunchMenu"
    return {"name": root, "components": [{
        "type": "LaunchMenu", "ZIndex": 30, "StandardLaunch": f"{root}/StandardLaunch", "Close": f"{root}/Close",
        "StandardCost": f"{root}/Cost", "StandardTime": f"{root}/Time", "CurrentCoins": f"{root}/Balance"}],
        "children": [
            sprite("Shadow", (8.6, 6.0), "#000000ff", "Shadow", (0.06, -0.12, 0.03), sliced=False),
            sprite("Panel", (8.0, 5.4), PANEL, position=(0, 0, 0.02)),
            text("Title", (0, 2.05, 0), (6, 0.8), 0.62, term="MenuTicket"),
            sprite("CostCoin", (0.7, 0.7), "#ffffffff", "Coin", (-0.9, 0.95, 0), sliced=False),
            text("Cost", (0.3, 0.95, 0), (2.0, 0.8), 0.6, colour="#ffd25aff", template="{C}", placeholders=["C"],
                 alignment="MiddleLeft"),
            text("TimeLabel", (-1.2, 0.0, 0), (3.2, 0.6), 0.38, colour=MUTED, term="MenuTripTime", bold=False),
            text("Time", (1.4, 0.0, 0), (2.2, 0.6), 0.42, colour="#4ee08aff"),
            sprite("BalanceCoin", (0.45, 0.45), "#ffffffff", "Coin", (-0.6, -0.75, 0), sliced=False),
            text("Balance", (0.25, -0.75, 0), (1.6, 0.6), 0.4, template="{C}", placeholders=["C"], alignment="MiddleLeft",
                 bold=False),
            button("StandardLaunch", (0, -1.85, 0), (4.2, 1.1), ACCENT, label_term="MenuLaunch"),
            button("Close", (3.55, 2.25, 0), (0.8, 0.8), "#3b4c70ff", label="×", font=0.6),
        ] + intro_outro()}


def cell_template(root):
    path = f"{root}/Stage/Cell"
    return {"name": "Cell", "components": [{
        "type": "CharacterSelectItemView", "Content": f"{path}/Content", "Title": f"{path}/Title",
        "SpecialText": f"{path}/SpecialText", "SpecialInfo": f"{path}/SpecialInfo", "SpecialBling": f"{path}/Bling",
        "PlayButton": f"{path}/Play", "CharacterButton": f"{path}/Hit"}],
        "children": [
            {"name": "Hit", "position": [0, 0, 0],
             "components": [{"type": "quor.BoxCollider2D", "Size": [12, 18]}, {"type": "GuiButton"}]},
            sprite("Card", (12, 17), "#24365cd0", position=(0, 0.3, 2), border=1.4),
            {"name": "Content", "position": [0, -3.0, 0]},
            text("Title", (0, 7.4, -0.5), (12, 2.2), 1.5, template="{Character}", placeholders=["Character"]),
            text("SpecialText", (0, 5.9, -0.5), (13, 1.8), 0.95, colour="#ffd25aff", bold=False, placeholders=["Bonus"]),
            {"name": "Bling", "components": [{"type": "GuiView"}], "children": [
                sprite("Star", (2.6, 2.6), "#ffd25aff", "Star", (5.2, 8.4, -0.6), sliced=False),
                {"name": "LoopBling1", "components": [{"type": "quor.Sequence", "Length": 60, "Tracks": [
                    {"Target": "Star", "Property": "scale", "Ease": "InOut",
                     "Keys": [[0, 1, 1, 1], [30, 1.25, 1.25, 1], [60, 1, 1, 1]]}]}]},
                {"name": "LoopBling2", "components": [{"type": "quor.Sequence", "Length": 60, "Tracks": [
                    {"Target": "Star", "Property": "rotation", "Keys": [[0, 0, 0, 0], [60, 0, 0, 360]]}]}]}]},
            {"name": "SpecialInfo", "active": False, "components": [{"type": "GuiView"}]},
            button("Play", (0, -6.6, -0.5), (7.5, 2.6), ACCENT, label_term="Play", font=1.3),
        ]}


def character_select():
    root = "CharacterSelect"
    stage = f"{root}/Stage"
    content = f"{stage}/Scroll/Content"
    models = []
    for name in make_landers.CHARACTERS:
        model, mesh = character_model(name, MODEL_SCALE)
        fix_bones(f"{content}/{name}", mesh)
        model["components"] = [carousel_animator(name)]
        models.append(model)
    return {"name": root, "components": [{
        "type": "CharacterSelectView", "ZIndex": 30, "CloseButton": f"{stage}/Close", "Separation": 16.1,
        "CenterScale": 1.5, "ButtonTemplate": f"{stage}/Cell", "CharactersParent": content, "Scroll": f"{stage}/Scroll",
        "NotOwnedMaterial": "CharacterLocked", "CountText": f"{stage}/Count"}],
        # The view's own sequences scale the view object; the carousel's units scale the stage.
        "children": [{"name": "Stage", "scale": [CAROUSEL_SCALE] * 3, "children": [
            sprite("Backdrop", (70, 40), "#121a2ef2", position=(0, 0, 6), border=2),
            text("Count", (0, 14.5, 0), (40, 3), 2.0, term="MenuCharacters", placeholders=["N", "T"]),
            button("Close", (26, 14.5, 0), (3.2, 3.2), "#3b4c70ff", label="×", font=2.2),
            {"name": "Scroll", "position": [0, -1.5, 0],
             "components": [{"type": "quor.BoxCollider2D", "Size": [64, 28]},
                            {"type": "GuiScroll", "Vertical": False, "Content": content}],
             "children": [{"name": "Content", "children": models}]},
            cell_template(root),
        ]}] + intro_outro()}


def character_get():
    root = "CharacterGet"
    return {"name": root, "components": [{
        "type": "CharacterGetView", "ZIndex": 40, "Title": f"{root}/Title", "SellText": f"{root}/Choices/Sell/Label",
        "Keep": f"{root}/Choices/Keep", "Sell": f"{root}/Choices/Sell", "Back": f"{root}/Skip",
        "CharacterContainer": f"{root}/Container"}],
        "children": [
            {"name": "Skip", "components": [{"type": "quor.BoxCollider2D", "Size": [40, 20]}, {"type": "GuiButton"}]},
            sprite("Backdrop", (40, 20), "#0c1224d8", position=(0, 0, 3), border=1),
            sprite("Glow", (5.5, 5.5), "#f28c2860", "Circle", (0, 0.1, 2), sliced=False),
            text("Title", (0, 3.6, 0), (14, 1.2), 0.75, template="", placeholders=["Character"]),
            {"name": "Container", "position": [0, -1.4, -2], "scale": [15, 15, 15]},
            {"name": "Choices", "children": [
                button("Keep", (0, -3.3, 0), (4.2, 1.1), ACCENT, label_term="RevealKeep"),
                button("Sell", (0, -3.3, 0), (4.6, 1.1), "#e8b923ff", label_term="RevealSell", placeholders=["C"]),
            ]},
            {"name": "Open", "components": [{"type": "quor.Sequence", "Length": 20, "Tracks": [
                {"Target": "Choices", "Property": "scale", "Ease": "Out", "Keys": [[0, 0.6, 0.6, 1], [20, 1, 1, 1]]},
                {"Target": "Glow", "Property": "scale", "Ease": "Out", "Keys": [[0, 1, 1, 1], [20, 1.6, 1.6, 1]]}]}]},
        ] + intro_outro()}


def try_character_message():
    root = "TryCharacterMessage"
    mimo, mesh = character_model("Mimo", 1.0)
    fix_bones(f"{root}/Model/Mimo", mesh)
    mimo["position"] = [0, -0.9, -2]
    return {"name": root, "components": [{
        "type": "TryCharacterMessageView", "ZIndex": 30, "ButtonPlay": f"{root}/Play", "ButtonBack": f"{root}/Back",
        "CharacterName": f"{root}/Name", "CharacterParent": f"{root}/Model"}],
        "children": [
            sprite("Shadow", (8.6, 6.4), "#000000ff", "Shadow", (0.06, -0.12, 0.03), sliced=False),
            sprite("Panel", (8.0, 5.8), PANEL, position=(0, 0, 0.02)),
            text("Name", (0, 2.2, 0), (7.4, 0.8), 0.5, term="MessageTryCharacter", placeholders=["Character"]),
            {"name": "Model", "children": [mimo]},
            button("Play", (1.8, -2.1, 0), (3.2, 1.0), ACCENT, label_term="Play"),
            button("Back", (-1.8, -2.1, 0), (3.2, 1.0), "#3b4c70ff", label_term="Back"),
        ] + intro_outro()}


def try_character_banner():
    root = "TryCharacterBanner"
    return {"name": root, "position": [0, 3.7, 0], "components": [{
        "type": "TryCharacterBannerView", "ZIndex": 25, "TextTimer": f"{root}/Time"}],
        "children": [
            sprite("Panel", (3.6, 0.95), PANEL, position=(0, 0, 0.02), border=0.4),
            sprite("Clock", (0.55, 0.55), "#4ee08aff", "Fuel", (-1.15, 0, 0), sliced=False),
            text("Time", (0.3, 0, 0), (2.4, 0.8), 0.55, template="{T}", placeholders=["T"]),
        ] + intro_outro()}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_clip(path, clip):
    """One curve a line, values rounded, so that the clips stay readable in a diff."""
    def rounded(v):
        return [round(x, 4) for x in v]
    curves = [json.dumps({**c, "Keys": [{"Time": round(k["Time"], 4), "Value": rounded(k["Value"])} for k in c["Keys"]]})
              for c in clip["Curves"]]
    head = {k: v for k, v in clip.items() if k != "Curves"}
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(head)[:-1] + ', "Curves": [\n  ' + ",\n  ".join(curves) + "\n]}\n")


def main():
    templates = os.path.join(TOP, "data", "templates")
    for doc in (launch_menu(), character_select(), character_get(), try_character_message(), try_character_banner()):
        write(os.path.join(templates, doc["name"] + ".json"), doc)
    clips = os.path.join(TOP, "data", "resources", "anim", "carousel")
    os.makedirs(clips, exist_ok=True)
    for name in make_landers.CHARACTERS:
        for clip_name, clip in carousel_clips(name).items():
            write_clip(os.path.join(clips, clip_name + ".json"), clip)
    write(os.path.join(TOP, "data", "resources", "materials", "CharacterLocked.json"),
          {"shader": "Tarvik/ToonLighting",
           "properties": {"_Color": "#39415aff", "_LightRamp": "RampGame", "_FogDepthTexture": "SkyGradient"}})


if __name__ == "__main__":
    main()
