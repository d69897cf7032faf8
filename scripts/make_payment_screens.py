#!/usr/bin/env python3
"""Writes the give-change and card-terminal screens and the money templates of the till.
Run from the repository root after changing a layout."""
import json
import os


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def label(name, text, size, font=30, id=None, key=None):
    o = {"name": name, "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": size}},
        {"type": "Text", "fields": {"text": text, "fontSize": font, "alignment": "Center"}}]}
    if key:
        o["components"].append({"type": "LocalizedLabel", "fields": {"key": key}})
    if id:
        o["id"] = id
    return o


def button(name, id, pos, size, colour, text, calls, extra=None, key=None):
    components = [
        {"type": "RectTransform", "fields": {"anchoredPosition": pos, "sizeDelta": size}},
        {"type": "UiImage", "fields": {"color": colour}},
        {"type": "AnimatedButton", "fields": {"onClick": calls}},
    ]
    components += extra or []
    return {"name": name, "id": id, "components": components, "children": [label(name + "Label", text, size, id=id + "-label", key=key)]}


def money(name, shape, colour, scale):
    return {"root": {"name": name, "scale": scale, "components": [
        {"type": "MeshRenderer", "fields": {"shape": shape, "sharedMaterials": ["Materials/Customers/" + colour]}}]}}


def change_screen():
    notes = [50, 20, 10, 5, 1]
    coins = [50, 20, 10, 5, 1]
    children = [{"name": "GiveChangePanel", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -150], "sizeDelta": [1500, 300]}},
        {"type": "UiImage", "fields": {"color": [0.08, 0.1, 0.14, 0.85]}}]}]
    for i, v in enumerate(notes):
        id = f"give-change-note-{v}"
        children.append(button(f"Note{v}", id, [-600 + i * 240, -90], [210, 110], [0.35, 0.62, 0.36, 1], f"${v}",
                               [{"target": "#" + id, "component": "ChangeButton", "method": "GiveChange"}],
                               [{"type": "ChangeButton", "fields": {"ChangeVal": v, "Dollars": True, "Label": f"#{id}-label",
                                                                   "MoneyPrefab": {"prefab": "Prefabs/Customers/Note"}}}]))
    for i, v in enumerate(coins):
        id = f"give-change-coin-{v}"
        children.append(button(f"Coin{v}", id, [-600 + i * 240, -205], [210, 110], [0.75, 0.66, 0.3, 1], f"{v}C",
                               [{"target": "#" + id, "component": "ChangeButton", "method": "GiveChange"}],
                               [{"type": "ChangeButton", "fields": {"ChangeVal": v, "Dollars": False, "Label": f"#{id}-label",
                                                                   "MoneyPrefab": {"prefab": "Prefabs/Customers/Coin"}}}]))
    children.append(button("ResetButton", "give-change-reset", [620, -90], [200, 110], [0.7, 0.3, 0.25, 1], "Take back",
                           [{"target": "#give-change-screen", "component": "GiveChangeScreen", "method": "ResetChange"}],
                           key="UI_CHANGE_RESET"))
    children.append(button("ConfirmButton", "give-change-confirm", [620, -205], [200, 110], [0.2, 0.55, 0.85, 1], "Confirm",
                           [{"target": "#give-change-screen", "component": "GiveChangeScreen", "method": "CofirmChange"}],
                           key="UI_CHANGE_CONFIRM"))
    return {"root": {"name": "GiveChangeScreen", "id": "give-change-screen", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "AnimatedView", "fields": {"startHidden": True}},
        {"type": "GiveChangeScreen"}], "children": children}}


def terminal_screen():
    keys = []
    layout = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], [".", "0", "<"]]
    for r, row in enumerate(layout):
        for c, k in enumerate(row):
            if k == ".":
                kind, number, name = "DOT", 0, "KeyDot"
            elif k == "<":
                kind, number, name = "BACKSPACE", 0, "KeyBack"
            else:
                kind, number, name = "NUMBER", int(k), "Key" + k
            id = "terminal-" + name.lower()
            keys.append(button(name, id, [600 + (c - 1) * 150, 200 - r * 130], [130, 110], [0.22, 0.24, 0.3, 1], k,
                               [{"target": "#" + id, "component": "TerminalButton", "method": "HandlePressed"}],
                               [{"type": "TerminalButton", "fields": {"Number": number, "ButtonType": kind, "Label": f"#{id}-label"}}]))
    keys.append(button("KeyOk", "terminal-ok", [600, -330], [430, 110], [0.2, 0.6, 0.3, 1], "OK",
                       [{"target": "#terminal-screen", "component": "TerminalScreen", "method": "ConfirmPayment"}],
                       key="UI_TERMINAL_CONFIRM"))
    children = [{"name": "TerminalPanel", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [600, 0], "sizeDelta": [520, 900]}},
        {"type": "UiImage", "fields": {"color": [0.08, 0.09, 0.12, 0.92]}}]},
        {"name": "TerminalDisplay", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [600, 360], "sizeDelta": [430, 110]}},
            {"type": "UiImage", "fields": {"color": [0.55, 0.7, 0.55, 1]}}],
         "children": [{"name": "TerminalPayment", "id": "terminal-payment", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [430, 110]}},
             {"type": "Text", "fields": {"text": "", "fontSize": 44, "alignment": "Center"}}]}]}] + keys
    return {"root": {"name": "TerminalScreen", "id": "terminal-screen", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "AnimatedView", "fields": {"startHidden": True}},
        {"type": "TerminalScreen", "fields": {"Payment": "#terminal-payment"}}], "children": children}}


def main():
    write("assets/Prefabs/Interface/GiveChangeScreen.prefab.json", change_screen())
    write("assets/Prefabs/Interface/TerminalScreen.prefab.json", terminal_screen())
    write("assets/Prefabs/Customers/Note.prefab.json", money("Note", "Cube", "Note", [0.14, 0.004, 0.07]))
    write("assets/Prefabs/Customers/Coin.prefab.json", money("Coin", "Sphere", "Coin", [0.03, 0.006, 0.03]))


if __name__ == "__main__":
    main()
