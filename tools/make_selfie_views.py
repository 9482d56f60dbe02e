#!/usr/bin/env python3
"""Writes the selfie views' templates, data/templates/<View>.json: the selfie view, the
gallery with its cell, the camera overlay and the spot marker.

Run from the repository root: python3 tools/make_selfie_views.py. Laid out for the GUI
camera's 10 units of height; the widths suit a 16:9 screen.
"""
import json
import os

INK = "#fff3d6ff"
NAVY = "#1b2a4ae0"
ORANGE = "#f28c28ff"
BLUE = "#4a7fd1ff"
GREEN = "#3aa876ff"


def obj(name, pos=None, components=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["position"] = pos
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, sprite_name, size, color, pos=None, sliced=False, border=0.4, **extra):
    c = {"type": "quor.GuiSprite", "Sprite": sprite_name, "Size": size, "Color": color}
    if sliced:
        c["Sliced"] = True
        c["Border"] = border
    return obj(name, pos, [c], layer="UI", **extra)


def text(name, pos, size, font, key=None, literal="", bold=False, color=INK, align="MiddleCenter"):
    components = [{"type": "quor.TextMesh", "Text": literal, "FontSize": font, "Bold": bold, "Alignment": align,
                   "WordWrap": False, "RectSize": size, "FaceColor": color}]
    if key:
        components.append({"type": "TextSource", "LocalizedKey": key})
    return obj(name, pos, components, layer="UI")


def sequence(name, preset=None, **fields):
    c = {"type": "quor.Sequence"}
    if preset:
        c["Preset"] = preset
    c.update(fields)
    return obj(name, components=[c])


def button(name, pos, size, color, key=None, icon=None, circle=False):
    w, h = size
    children = []
    if circle:
        children.append(sprite("Disc", "Circle", [w, h], color))
    else:
        children.append(sprite("Shadow", "Shadow", [w + 0.5, h + 0.55], "#000000c0", [0.05, -0.1, 0.02]))
        children.append(sprite("Panel", "Panel", [w, h], color, sliced=True, border=0.42))
    if icon:
        x = 0 if circle or not key else -w / 2 + 0.55
        children.append(sprite("Icon", icon, [h * 0.5, h * 0.5], "#ffffffff", [x, 0, -0.01]))
    if key:
        x = 0.3 if icon else 0
        children.append(text("Label", [x, 0, -0.01], [w - 1.0, h * 0.7], 0.42, key=key, bold=True, color="#ffffffff"))
    children.append(sequence("Down", "PressIn"))
    return obj(name, pos, [{"type": "quor.BoxCollider2D", "Size": [w, h]}, {"type": "GuiButton"}], children)


def backdrop(color):
    return sprite("Backdrop", "Panel", [40, 14], color, [0, 0, 1])


def selfie_view():
    root = "SelfieView"
    centre_x, centre_y, height, width = -1.7, 0.35, 6.4, 11.4
    left, right = centre_x - width / 2, centre_x + width / 2
    top, bottom = centre_y + height / 2, centre_y - height / 2
    tape = lambda name, x, y, angle: obj(name, [x, y, -0.03], children=[
        sprite("Tape", "Panel", [1.1, 0.38], "#f2e6c8d8", rotation=[0, 0, angle])])
    bx = 6.55
    return obj(root, [0, 0, 0], [{
        "type": "SelfieView",
        "CloseButton": root + "/Close", "ShareButton": root + "/Share", "ReplayButton": root + "/Replay",
        "RetakeButton": root + "/Retake", "BackToPlatformButton": root + "/BackToPlatform",
        "BackToText": root + "/BackToPlatform/Label", "Picture": root + "/Picture",
        "LeftTopFrame": root + "/LeftTop", "LeftBottomFrame": root + "/LeftBottom",
        "RightTopFrame": root + "/RightTop", "RightBottomFrame": root + "/RightBottom"}], [
        backdrop("#0b1020dc"),
        obj("Picture", [centre_x, centre_y, 0], [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "SelfiePicture"}],
            [obj("Border", [0, 0, 0.02], [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "SelfieFrame"}],
                 layer="UI", scale=[1.035, 1.06, 1])],
            layer="UI", scale=[width, height, 1]),
        tape("LeftTop", left, top, 35), tape("RightTop", right, top, -35),
        tape("LeftBottom", left, bottom, -35), tape("RightBottom", right, bottom, 35),
        button("Share", [bx, 2.4, 0], [3.4, 1.15], ORANGE, "SelfieShare"),
        button("Retake", [bx, 0.9, 0], [3.4, 1.15], BLUE, "SelfieRetake", "Camera"),
        button("Replay", [bx, -0.6, 0], [3.4, 1.15], BLUE, "SelfieReplay", "Play"),
        button("BackToPlatform", [bx, -2.1, 0], [3.4, 1.15], GREEN, "SelfieBackTo", "Arrow"),
        button("Close", [7.95, 4.2, 0], [1.15, 1.15], NAVY, icon="Close", circle=True),
        sequence("Intro", "ScaleIn"), sequence("Outro", "ScaleOut"), sequence("IntroCamera", "FadeIn"),
    ])


def resize_box(root, name, centre_sprite, extra=None):
    path = root + "/" + name
    centre = sprite("Center", centre_sprite[0], [4.4, 2.5], centre_sprite[1], [0, 0.15, -0.02], sliced=True,
                    border=0.3)
    if extra:
        centre["children"] = extra
    return obj(name, [0, 0, 0], [{"type": "SelfieGalleryResizeItem",
                                  "EmptyBoxRightBones": [path + "/RightTop", path + "/RightBottom"],
                                  "EmptyBoxCenter": path + "/Center"}],
               [obj("RightTop", [2.2, 1.4, 0]), obj("RightBottom", [2.2, -1.1, 0]), centre])


def gallery_cell(root):
    cell = root + "/Scroll/Content/Item"
    boxes = cell + "/Boxes"
    return obj("Item", [-5.55, 1.85, 0], [{
        "type": "SelfieGalleryItemView", "Title": cell + "/Title", "Picture": cell + "/Content/Picture",
        "Content": cell + "/Content", "Button": cell + "/Button", "EmptyBox": boxes + "/EmptyBox",
        "SkippedBox": boxes + "/SkippedBox", "PictureBox": boxes + "/PictureBox"}], [
        obj("Back", [0, -0.1, 0.05], [{"type": "quor.GuiSprite", "Sprite": "Panel", "Size": [5.2, 3.45], "Color": NAVY,
                                        "Sliced": True, "Border": 0.4}, {"type": "SelfieGalleryItemRenderer"}],
            layer="UI"),
        obj("Content", [-2.2, 0.15, 0], scale=[4.4, 2.5, 1], children=[
            obj("Picture", [0.5, 0, -0.01], [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "SelfiePicture"}],
                layer="UI", active=False)]),
        text("Title", [0, -1.45, -0.01], [4.6, 0.5], 0.34, key="GalleryPlatform"),
        obj("Button", [0, -0.1, 0], [{"type": "quor.BoxCollider2D", "Size": [5.2, 3.45]}, {"type": "GuiButton"}],
            [sequence("Down", "PressIn")]),
        obj("Boxes", [0, 0, 0], children=[
            resize_box(boxes, "PictureBox", ("PanelRing", INK)),
            resize_box(boxes, "SkippedBox", ("Panel", "#8d97aa60"),
                       [text("Label", [0, 0, -0.01], [4, 0.6], 0.4, key="GallerySkipped", bold=True)]),
            resize_box(boxes, "EmptyBox", ("Panel", "#ffffff1c"),
                       [sprite("Icon", "Star", [0.9, 0.9], "#ffffff50", [0, 0, -0.01])]),
        ]),
        sequence("Intro", "ScaleIn"), sequence("Outro", "ScaleOut"),
    ])


def gallery_view():
    root = "SelfieGalleryView"
    return obj(root, [0, 0, 0], [{"type": "SelfieGalleryView", "Scroll": root + "/Scroll",
                                  "ItemTemplate": root + "/Scroll/Content/Item", "Close": root + "/Close"}], [
        backdrop("#0b1020ec"),
        text("Title", [0, 4.15, 0], [8, 1], 0.7, key="MenuSelfies", bold=True),
        button("Close", [7.95, 4.2, 0], [1.15, 1.15], NAVY, icon="Close", circle=True),
        obj("Scroll", [0, -0.45, 0], [{"type": "quor.BoxCollider2D", "Size": [17.6, 7.9]},
                                      {"type": "GuiScroll", "Content": root + "/Scroll/Content", "Vertical": False}],
            [obj("Content", [0, 0, 0], children=[gallery_cell(root)])]),
        sequence("Intro", "FadeIn"), sequence("Outro", "FadeOut"),
    ])


def camera_view():
    root = "SelfieCameraView"
    corner = lambda name, x, y, sx, sy: obj(name, [x, y, 0], children=[
        sprite("Across", "Panel", [1.4, 0.16], "#ffffffd8", [sx * 0.62, 0, 0]),
        sprite("Down", "Panel", [0.16, 1.4], "#ffffffd8", [0, sy * 0.62, 0])])
    take = button("TakePicture", [0, -3.55, 0], [1.9, 1.9], "#ffffffe8", icon="Camera", circle=True)
    take["children"].insert(0, sprite("Ring", "Ring", [2.3, 2.3], "#ffffffff", [0, 0, 0.01]))
    take["children"][2]["components"][0]["Color"] = "#1b2a4aff"
    return obj(root, [0, 0, 0], [{"type": "SelfieCameraView", "TakePictureButton": root + "/TakePicture"}], [
        corner("TopLeft", -7.9, 4.1, 1, -1), corner("TopRight", 7.9, 4.1, -1, -1),
        corner("BottomLeft", -7.9, -4.1, 1, 1), corner("BottomRight", 7.9, -4.1, -1, 1),
        take,
        sequence("Intro", "FadeIn"), sequence("TakePicture", "FadeOut"),
    ])


def selfie_area():
    root = "SelfieArea"
    pulse = [[0, 1, 1, 1], [10, 1.2, 1.2, 1], [20, 1, 1, 1], [30, 1.2, 1.2, 1], [40, 1, 1, 1]]
    return obj(root, [0, 0, 0], [{"type": "SelfieArea", "TutorialReference": root + "/TutorialReference"}], [
        obj("Marker", [0, 0, 0], children=[
            sprite("Ring", "Ring", [11, 11], "#ffffffd8", [0, 0, 0]),
            sprite("Fill", "Circle", [9.6, 9.6], "#f28c28a0", [0, 0, 0.01], scale=[0, 0, 1]),
            sprite("Icon", "Camera", [4, 4], "#ffffffff", [0, 0, -0.01])]),
        obj("TutorialReference", [0, 7, 0]),
        sequence("Timer", Length=60,
                 Tracks=[{"Target": "Marker/Fill", "Property": "scale", "Keys": [[0, 0, 0, 1], [60, 1, 1, 1]]}]),
        sequence("Tutorial", Length=40, Tracks=[{"Target": "Marker", "Property": "scale", "Ease": "InOut", "Keys": pulse}]),
    ])


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates")
    for view in (selfie_view(), gallery_view(), camera_view(), selfie_area()):
        with open(os.path.join(root, view["name"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(view, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
