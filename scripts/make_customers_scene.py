#!/usr/bin/env python3
"""Writes the customers area scene: the director and its spawners, the entry, exit and street
points, the pavement and the navigation surface people walk on, the till with its queue and
counter spots, the payment templates and the two scene characters. Run from the repository root."""
import json
import os

import make_customer_templates as people


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def point(name, id, pos, rot=None):
    o = {"name": name, "id": id, "position": pos}
    if rot is not None:
        o["rotation"] = rot
    return o


def box(name, material, pos, scale, layer=None, collider=True, id=None, active=True):
    comps = [{"type": "MeshRenderer", "fields": {"shape": "Cube", "sharedMaterials": [material]}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"name": name, "position": pos, "scale": scale, "components": comps}
    if layer is not None:
        o["layer"] = layer
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    return o


def text(name, id, pos, value, size=0.12, rot=None, colour=None):
    fields = {"text": value, "fontSize": size}
    if colour:
        fields["color"] = colour
    o = {"name": name, "id": id, "position": pos, "components": [{"type": "TextLabel3D", "fields": fields}]}
    if rot is not None:
        o["rotation"] = rot
    return o


def payment_template(name, kind, material, scale):
    return {"root": {"name": name, "layer": 6, "scale": scale, "components": [
        {"type": "MeshRenderer", "fields": {"shape": "Cube", "sharedMaterials": ["Materials/Customers/" + material]}},
        {"type": "BoxCollider"},
        {"type": "PaymentObject", "fields": {"PaymentType": kind, "canInteractWithoutAim": True}}]}}


def till():
    queue = [point("Queue 0", "customers-till-queue-0", [0, 0, -1.05], [0, 0, 0])]
    for i in range(1, 4):
        queue.append(point(f"Queue {i}", f"customers-till-queue-{i}", [0.3 + 0.95 * i, 0, -1.35], [0, 270, 0]))
    spots = []
    for i in range(8):
        row, col = divmod(i, 4)
        spots.append(point(f"Spot {i}", f"customers-till-spot-{i}", [-0.8 + col * 0.3, 0.92, -0.15 + row * 0.25]))
    children = [
        box("Counter Top", "Materials/Counter", [0, 0.45, 0], [2.0, 0.9, 0.7], collider=False, id="customers-till-counter"),
        box("Register", "Materials/Customers/Till", [0.55, 1.05, 0.15], [0.35, 0.25, 0.3], collider=False),
        point("PlayerPosition", "customers-till-player", [0, 0, 1.5], [0, 180, 0]),
        point("PlayerLeftPosition", "customers-till-player-left", [1.8, 0, 1.4], [0, 180, 0]),
        {"name": "Queue", "children": queue},
        {"name": "Counter Spots", "children": spots},
        box("CheckoutBag", "Materials/Customers/Bag", [0.8, 1.05, -0.1], [0.25, 0.3, 0.16], collider=False,
            id="customers-till-bag", active=False),
        text("ToPay", "customers-till-to-pay", [0, 1.78, 0.05], "$0.00", 0.9, [0, 180, 0], [1, 1, 1, 1]),
        point("ChangeSpawnPoint", "customers-till-change-spawn", [-0.35, 0.6, 0.3]),
        point("ChangePoint", "customers-till-change-point", [-0.35, 0.93, 0.2]),
        {"name": "CashPaymentView", "id": "customers-till-cash", "active": False, "position": [-0.6, 1.7, 0.2],
         "rotation": [0, 180, 0],
         "components": [{"type": "ChangeLabels", "fields": {
             "Received": "#customers-till-received", "Change": "#customers-till-change", "Giving": "#customers-till-giving"}}],
         "children": [text("Received", "customers-till-received", [0, 0.26, 0], "0.00", 0.8),
                      text("Change", "customers-till-change", [0, 0.13, 0], "0.00", 0.8),
                      text("Giving", "customers-till-giving", [0, 0, 0], "0.00", 0.8)]},
        {"name": "PaymentCorrect", "id": "customers-till-badge", "active": False, "position": [0, 1.9, 0],
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Sphere", "sharedMaterials": ["Materials/Customers/Badge"]}}]},
        {"name": "CardPaymentView", "id": "customers-till-card", "active": False, "position": [0.55, 1.25, 0.25],
         "children": [box("Terminal", "Materials/Customers/Screen", [0, 0, 0], [0.18, 0.04, 0.26], collider=False),
                      text("TerminalValue", "customers-till-terminal-value", [0, 0.08, 0], "", 0.07, [0, 180, 0], [0.6, 1, 0.6, 1])]},
        # A tapped card is parented here and takes this point's scale as its own, so its world size is
        # this scale squared: the square roots of the card's 0.085 x 0.005 x 0.055 keep it card-sized.
        dict(point("CardPos", "customers-till-card-pos", [0.55, 1.3, 0.25]), scale=[0.291548, 0.0707107, 0.234521]),
    ]
    return {"name": "Till", "id": "customers-till-1", "layer": 6,
            "components": [
                {"type": "BoxCollider", "fields": {"size": [2.0, 0.9, 0.7], "center": [0, 0.45, 0]}},
                {"type": "Checkout", "fields": {
                    "canInteractWithoutAim": False, "autoLoseFocusOnInteraction": True,
                    "ToOutline": "#customers-till-counter",
                    "PlayerPosition": "#customers-till-player", "PlayerLeftPosition": "#customers-till-player-left",
                    "queuePositions": [f"#customers-till-queue-{i}" for i in range(4)],
                    "productPositions": [f"#customers-till-spot-{i}" for i in range(8)],
                    "CheckoutBag": "#customers-till-bag",
                    "CheckoutAction": "Data/Customers/CheckoutAction", "LeaveAction": "Data/Customers/LeaveCheckoutAction",
                    "toPayAmount": "#customers-till-to-pay",
                    "changeSpawnPoint": "#customers-till-change-spawn", "changePoint": "#customers-till-change-point",
                    "CashPaymentView": "#customers-till-cash", "PaymentCorrect": "#customers-till-badge",
                    "CardPaymentView": "#customers-till-card", "TerminalValue": "#customers-till-terminal-value",
                    "CardPos": "#customers-till-card-pos", "Collider": "#customers-till-1"}}],
            "children": children}


def character(key, name, pos, rot, shirt, skin, trousers, extra, shopper=True):
    tree = people.person(key, name, shirt, skin, trousers, shopper)["root"]
    tree["position"] = pos
    tree["rotation"] = rot
    tree["id"] = key
    tree["components"] += extra
    return tree


def main():
    write("assets/Prefabs/Customers/Cash.prefab.json", payment_template("Cash", "Cash", "Note", [0.14, 0.02, 0.07]))
    write("assets/Prefabs/Customers/CardBlue.prefab.json", payment_template("Card Blue", "Card", "CardBlue", [0.085, 0.005, 0.055]))
    write("assets/Prefabs/Customers/CardGold.prefab.json", payment_template("Card Gold", "Card", "CardGold", [0.085, 0.005, 0.055]))

    write("assets/Prefabs/Customers/InfoLabel.prefab.json", {"root": {
        "name": "InfoLabel", "scale": [0.005, 0.005, 0.005], "components": [
            {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
            {"type": "RectTransform", "fields": {"sizeDelta": [420, 80]}},
            {"type": "Info3dObject", "fields": {"label": "#info-label-text"}}],
        "children": [{"name": "Text", "id": "info-label-text", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "", "fontSize": 36, "alignment": "Center", "richText": True,
                                           # a bubble never takes a tap meant for what is behind it
                                           "raycastTarget": False}}]}]}})

    shoppers = [{"prefab": f"Prefabs/Customers/Shopper{i}"} for i in range(1, 7)]
    walkers = [{"prefab": f"Prefabs/Customers/PasserBy{i}"} for i in range(1, 4)]
    talker = character("customers-talker", "Talking Customer", [-8.5, 0, -8.6], [0, 90, 0],
                       "ShirtBrown", "SkinMedium", "TrousersDark",
                       [{"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
                        {"type": "TalkableClient", "fields": {"clientModel": "#customers-talker-model",
                                                              "dialogCamera": "#customers-talker-camera",
                                                              "oneTimeDialog": True, "canInteractWithoutAim": False}}],
                       shopper=False)
    talker["layer"] = 6
    talker["children"].append({"name": "DialogCamera", "id": "customers-talker-camera", "active": False,
                               "position": [0, 1.6, 1.6], "rotation": [5, 180, 0]})
    waiter = character("customers-waiter", "Waiting Customer", [2.5, 0, -8.4], [0, 180, 0],
                       "ShirtWhite", "SkinLight", "TrousersKhaki",
                       [{"type": "WaitingClient", "fields": {"startWaitOnStart": True, "onConditionMet": [
                           {"target": "#client-manager", "component": "ClientManager",
                            "method": "StartWaitingClientMoveToProducts"}]}}])
    scene = {"objects": [{"name": "Customers", "id": "customers", "children": [
        {"name": "ClientManager", "id": "client-manager", "components": [{"type": "ClientManager", "fields": {
            "ClientSpawner": "#customers-shopper-spawner", "CitizenSpawner": "#customers-citizen-spawner",
            "baseCitizenSpawnTime": 10, "randomCitizenSpawnTime": 5, "baseClientsSpawnTime": 10,
            "randomClientsSpawnTime": 5, "maxBoughtProducts": 10, "maxTrainingsCount": 3, "maxClients": 4}}]},
        {"name": "ShopperSpawner", "id": "customers-shopper-spawner", "components": [{"type": "ClientSpawner", "fields": {
            "ClientPrefabs": shoppers, "ClientSpawnPoints": ["#customers-entry-left", "#customers-entry-right"],
            "ClientsParent": "#customers-shoppers"}}]},
        {"name": "CitizenSpawner", "id": "customers-citizen-spawner", "components": [{"type": "ClientSpawner", "fields": {
            "ClientPrefabs": walkers, "CitizensSpawnPoints": ["#customers-street-start", "#customers-street-end"],
            "CitizensParent": "#customers-citizens"}}]},
        {"name": "Points", "children": [
            point("Entry Left", "customers-entry-left", [-4.5, 0, -8.6], [0, 0, 0]),
            point("Entry Right", "customers-entry-right", [4.5, 0, -8.6], [0, 0, 0]),
            point("Street Start", "customers-street-start", [-32, 0, -9.6], [0, 90, 0]),
            point("Street End", "customers-street-end", [32, 0, -9.6], [0, 90, 0])]},
        {"name": "Shoppers", "id": "customers-shoppers"},
        {"name": "Citizens", "id": "customers-citizens"},
        # Joins the street to the door; the store's navigation surface takes every floor collider.
        box("Pavement", "Materials/Road", [0, -0.04, -8.5], [70, 0.1, 3.2], layer=11),
        talker,
        waiter,
    ]}]}
    write("assets/Scenes/Customers.scene.json", scene)
    write("assets/Prefabs/Customers/Till.prefab.json", {"root": till()})


if __name__ == "__main__":
    main()
