#!/usr/bin/env python3
"""Writes the person templates of the customers area (shoppers, passers-by, the two scene
characters) and their materials. Run from the repository root after changing a look."""
import json
import os

PEOPLE = "assets/Prefabs/Customers"
MATERIALS = "assets/Materials/Customers"

# Clip order every ClientModel relies on: walk, idle, take, give money, run, push-ups.
STATES = [
    {"name": "walk", "length": 0.8, "loop": True},
    {"name": "idle", "length": 2.0, "loop": True},
    {"name": "take", "length": 1.0, "loop": False},
    {"name": "give_money", "length": 1.0, "loop": False},
    {"name": "run", "length": 0.6, "loop": True},
    {"name": "push_ups", "length": 1.5, "loop": True},
]

COLOURS = {
    "ShirtRed": [0.80, 0.18, 0.16, 1], "ShirtBlue": [0.18, 0.36, 0.80, 1],
    "ShirtGreen": [0.20, 0.62, 0.28, 1], "ShirtYellow": [0.92, 0.78, 0.18, 1],
    "ShirtPurple": [0.52, 0.26, 0.70, 1], "ShirtOrange": [0.95, 0.52, 0.14, 1],
    "ShirtTeal": [0.10, 0.60, 0.62, 1], "ShirtGrey": [0.55, 0.56, 0.58, 1],
    "ShirtPink": [0.90, 0.45, 0.62, 1], "ShirtBrown": [0.45, 0.30, 0.18, 1],
    "ShirtWhite": [0.92, 0.92, 0.90, 1],
    "SkinLight": [0.96, 0.80, 0.66, 1], "SkinMedium": [0.80, 0.60, 0.42, 1], "SkinDark": [0.45, 0.30, 0.20, 1],
    "TrousersDark": [0.15, 0.16, 0.22, 1], "TrousersDenim": [0.22, 0.32, 0.50, 1], "TrousersKhaki": [0.62, 0.56, 0.40, 1],
    "Bag": [0.86, 0.76, 0.56, 1],
}


def part(name, shape, material, pos, scale, children=None, active=True, id=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "fields": {"shape": shape, "sharedMaterials": ["Materials/Customers/" + material]}}]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if id:
        o["id"] = id
    return o


def point(name, pos, id=None):
    o = {"name": name, "position": pos}
    if id:
        o["id"] = id
    return o


def joint(name, joint_id, pos, id):
    o = point(name, pos, id=id)
    o["components"] = [{"type": "StoreClientGymMachineAccessoryJoint", "fields": {"Id": joint_id, "Transform": f"#{id}"}}]
    return o


def person(key, name, shirt, skin, trousers, shopper, extra_components=None, agent_speed=1.6):
    """`key` starts every id of the template, so templates never share one."""
    bag = part("ShoppingBag", "Cube", "Bag", [0.34, 0.62, 0.05], [0.22, 0.28, 0.14],
               children=[point("BagInside", [0, 0.2, 0], id=f"{key}-bag-inside")], id=f"{key}-bag")
    model = {
        "name": "Model",
        "id": f"{key}-model",
        "components": [
            {"type": "Animator", "fields": {"states": STATES}},
            {"type": "ClientModel", "fields": {"anims": f"#{key}-model", "head": f"#{key}-head", "ShoppingBag": f"#{key}-bag"}},
        ],
        "children": [
            part("Body", "Capsule", shirt, [0, 1.05, 0], [0.46, 0.42, 0.32]),
            part("Head", "Sphere", skin, [0, 1.62, 0], [0.28, 0.3, 0.28], id=f"{key}-head"),
            part("Arm L", "Capsule", shirt, [-0.31, 1.08, 0], [0.12, 0.32, 0.12], id=f"{key}-arm"),
            part("Arm R", "Capsule", shirt, [0.31, 1.08, 0], [0.12, 0.32, 0.12]),
            part("Hand L", "Sphere", skin, [-0.31, 0.74, 0], [0.1, 0.1, 0.1]),
            part("Hand R", "Sphere", skin, [0.31, 0.74, 0], [0.1, 0.1, 0.1]),
            # Where the gym's wristband is worn and where machine accessories attach.
            point("GymBandPos", [-0.31, 0.86, 0], id=f"{key}-band"),
            joint("Joint Hand L", "hand_l", [-0.31, 0.74, 0.04], f"{key}-joint-hand-l"),
            joint("Joint Hand R", "hand_r", [0.31, 0.74, 0.04], f"{key}-joint-hand-r"),
            joint("Joint Head", "head", [0, 1.62, 0], f"{key}-joint-head"),
            part("Legs", "Cube", trousers, [0, 0.42, 0], [0.36, 0.84, 0.24]),
            bag,
        ],
    }
    components = [
        {"type": "NavMeshAgent", "fields": {"speed": agent_speed, "acceleration": 8, "angularSpeed": 360, "stoppingDistance": 0}},
        {"type": "WalkingClient", "fields": {"agentSpeed": agent_speed}},
    ]
    children = [model]
    if shopper:
        components.append({"type": "StoreClient", "fields": {
            "BoughtProductParent": f"#{key}-bag-inside",
            "HandProductPos": f"#{key}-hand",
            "MoneyPos": f"#{key}-money",
            "InfoPos": f"#{key}-info",
            "GymBandPos": f"#{key}-band",
            "Pivot": f"#{key}-model",
            "GymMachineAccessoryJoints": [f"#{key}-joint-hand-l", f"#{key}-joint-hand-r", f"#{key}-joint-head"],
        }})
        children += [point("HandProductPos", [0.3, 1.0, 0.35], id=f"{key}-hand"),
                     point("MoneyPos", [0.22, 1.15, 0.45], id=f"{key}-money"),
                     point("InfoPos", [0, 2.05, 0], id=f"{key}-info")]
    components += extra_components or []
    return {"root": {"name": name, "components": components, "children": children}}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    for name, colour in COLOURS.items():
        write(f"{MATERIALS}/{name}.asset.json", {"type": "Material", "fields": {"name": name, "color": colour}})
    shoppers = [("ShirtRed", "SkinLight", "TrousersDark"), ("ShirtBlue", "SkinMedium", "TrousersDenim"),
                ("ShirtGreen", "SkinDark", "TrousersKhaki"), ("ShirtYellow", "SkinLight", "TrousersDenim"),
                ("ShirtPurple", "SkinMedium", "TrousersDark"), ("ShirtOrange", "SkinDark", "TrousersDenim")]
    for i, (shirt, skin, trousers) in enumerate(shoppers, 1):
        write(f"{PEOPLE}/Shopper{i}.prefab.json", person(f"shopper{i}", f"Shopper {i}", shirt, skin, trousers, True))
    walkers = [("ShirtTeal", "SkinMedium", "TrousersKhaki"), ("ShirtGrey", "SkinLight", "TrousersDark"),
               ("ShirtPink", "SkinDark", "TrousersDenim")]
    for i, (shirt, skin, trousers) in enumerate(walkers, 1):
        write(f"{PEOPLE}/PasserBy{i}.prefab.json", person(f"passer{i}", f"Passer-by {i}", shirt, skin, trousers, False, agent_speed=1.4))


if __name__ == "__main__":
    main()
