#!/usr/bin/env python3
"""Writes the gym's authored content: machine kinds and exercises, the three machines' catalogue
assets and their templates built from primitives (poses, accessories, warning sign, dirty and
broken effects), the equipment licence, the wristband templates, the gym area scene with its
manager and band table, and the shop icons.

Run from the repository root: python3 scripts/make_gym_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json  # noqa: E402
from store_assets import ROOT, INTERACTABLE, write_json, obj, mesh, box_collider, png, furniture_box  # noqa: E402

MAT = "Materials/Gym/"
COLOURS = {
    "Frame": (0.22, 0.23, 0.26), "Pad": (0.70, 0.12, 0.12), "Belt": (0.08, 0.08, 0.09), "Steel": (0.72, 0.74, 0.78),
    "Mat": (0.16, 0.45, 0.62), "Dirt": (0.36, 0.26, 0.14), "Spark": (1.0, 0.78, 0.2), "Warning": (0.95, 0.2, 0.1),
    "Hint": (0.3, 0.9, 0.4), "Desk": (0.55, 0.40, 0.25), "BandRed": (0.85, 0.1, 0.15), "BandBlue": (0.15, 0.35, 0.9),
    "BandGreen": (0.1, 0.7, 0.3), "Towel": (0.95, 0.95, 0.92), "Bottle": (0.2, 0.6, 0.95),
}

# Exercises: (asset, clip index of ClientModel, seconds). Clips: 0 walk, 1 idle, 4 run, 5 push-ups.
TRAININGS = [("BenchPress", 5, 6.0), ("Running", 4, 8.0), ("BriskWalk", 0, 6.0), ("PushUps", 5, 5.0), ("Stretching", 1, 5.0)]
KINDS = ["Bench", "Treadmill", "Mat"]
# (id, asset, name key, kind, exercises, price, use price, market use price)
MACHINES = [
    (100, "GymBench", "GYM_MACHINE_BENCH", "Bench", ["BenchPress"], 450.0, 2.0, 2.99),
    (101, "GymTreadmill", "GYM_MACHINE_TREADMILL", "Treadmill", ["Running", "BriskWalk"], 700.0, 3.0, 3.99),
    (102, "GymMat", "GYM_MACHINE_MAT", "Mat", ["PushUps", "Stretching"], 250.0, 1.5, 2.49),
]


def material(name):
    return MAT + name


def part(name, pos, scale, mat, shape="Cube", collider=True, rotation=None, oid=None, active=None, children=None):
    comps = [mesh(shape, material(mat))]
    if collider:
        comps.append(box_collider((1, 1, 1)))
    return obj(name, pos, scale, rotation=rotation, components=comps, layer=INTERACTABLE, oid=oid, active=active, children=children)


def point(name, pos, oid, rotation=None):
    return obj(name, pos, rotation=rotation, oid=oid)


def effect(kind, objects, emitters):
    return {"type": "GymMachineEffect", "fields": {"Type": kind, "gameObjects": objects, "particleSystems": emitters}}


def emitter(name, pos, oid, colour, speed, size, rate):
    return obj(name, pos, oid=oid, components=[{"type": "ParticleEmitter", "fields": {
        "playOnAwake": False, "looping": True, "startLifetime": 0.8, "startSpeed": speed, "startSize": size,
        "startColor": list(colour) + [1], "rateOverTime": rate}}])


def machine(key, name, body, poses, accessories, size, stands, dirt_y=0.005):
    """A machine template: `body` the primitives, `poses` {exercise: (pos, euler)}, the first being
    the default pose, `accessories` [(name, joint, rest pos, scale, mat, offset, euler)]."""
    w, d = size
    children = list(body)
    children.append(obj("Placing Hint", (0, 0.01, 0), (w + 0.2, 0.02, d + 0.2), oid=f"{key}-hint", active=False,
                        components=[mesh("Cube", material("Hint"))]))
    pose_refs = []
    default = None
    for i, (training, (pos, euler)) in enumerate(poses.items()):
        pid = f"{key}-pose-{training.lower()}"
        children.append(point("Pose " + training, pos, pid, rotation=list(euler)))
        if i == 0:
            default = pid
        else:
            pose_refs.append({"trainingType": "Data/Gym/Training" + training, "point": "#" + pid})
    stand_refs = []
    for i, pos in enumerate(stands):
        sid = f"{key}-stand-{i}"
        children.append(point(f"Stand {i}", pos, sid))
        stand_refs.append("#" + sid)
    acc_refs = []
    for (aname, joint, rest, scale, mat, offset, euler) in accessories:
        aid = f"{key}-acc-{aname.lower()}"
        children.append(obj(aname, rest, oid=aid, components=[
            {"type": "GymMachineAdditionalAccessory", "fields": {"accessory": "#" + aid + "-item", "requiredJointId": joint,
                                                                  "positionOffset": list(offset), "rotationOffset": list(euler)}}],
            children=[obj("Item", scale=scale, oid=aid + "-item", components=[mesh("Cube", material(mat))])]))
        acc_refs.append("#" + aid)
    # The sign turns to the player, so it reads from any side of the machine.
    children.append(obj("Warning", (0, 1.9, 0), oid=f"{key}-warning", active=False, components=[{"type": "LookAtPlayerPosition"}], children=[
        obj("Sign", (0, 0, 0), (0.3, 0.3, 0.03), components=[mesh("Cube", material("Warning"))]),
        obj("Mark", (0, 0, -0.02), components=[{"type": "TextLabel3D", "fields": {"text": "!", "color": [1, 1, 1, 1], "fontSize": 2.5}}]),
        obj("Mark Back", (0, 0, 0.02), rotation=[0, 180, 0],
            components=[{"type": "TextLabel3D", "fields": {"text": "!", "color": [1, 1, 1, 1], "fontSize": 2.5}}]),
    ]))
    children.append(obj("Dirt", (0, dirt_y, 0), oid=f"{key}-dirt", active=False, children=[
        obj("Stain A", (0.25 * w, 0, 0.2 * d), (0.35 * w, 0.01, 0.3 * d), components=[mesh("Cube", material("Dirt"))]),
        obj("Stain B", (-0.2 * w, 0, -0.25 * d), (0.3 * w, 0.01, 0.25 * d), components=[mesh("Cube", material("Dirt"))]),
    ]))
    children.append(emitter("Flies", (0, 0.9, 0), f"{key}-flies", COLOURS["Dirt"], 0.3, 0.04, 6))
    children.append(obj("Broken Part", (0.35 * w, 0.15, -0.3 * d), (0.25, 0.05, 0.4), rotation=[0, 35, 20], oid=f"{key}-broken",
                        active=False, components=[mesh("Cube", material("Steel"))]))
    children.append(emitter("Sparks", (0, 0.8, 0), f"{key}-sparks", COLOURS["Spark"], 1.6, 0.03, 18))
    root = obj(name, layer=INTERACTABLE, components=[
        {"type": "GymMachine", "fields": {
            "defaultAction": "MOVE", "needOutline": True, "ToOutline": f"#{key}-main",
            "PlacingHintRenderers": [f"#{key}-hint"],
            "RotateActions": ["Data/Actions/ROTATE_LEFT", "Data/Actions/ROTATE_RIGHT"],
            "MoveToClientPositions": stand_refs, "defaultClientPositionOnTraining": "#" + default,
            "clientPositionsPerTrainingType": pose_refs, "additionalAccessories": acc_refs, "warning": f"#{key}-warning"}},
        effect("Dirty", [f"#{key}-dirt"], [f"#{key}-flies"]),
        effect("Broke", [f"#{key}-broken"], [f"#{key}-sparks"]),
    ], children=children)
    return {"root": root}


def bench():
    k = "gymbench"
    body = [
        part("Pad", (0, 0.45, 0), (0.35, 0.1, 1.3), "Pad", oid=f"{k}-main"),
        part("Leg Front", (0, 0.2, 0.5), (0.3, 0.4, 0.08), "Frame"),
        part("Leg Back", (0, 0.2, -0.5), (0.3, 0.4, 0.08), "Frame"),
        part("Rack L", (-0.45, 0.6, -0.45), (0.06, 1.2, 0.06), "Frame"),
        part("Rack R", (0.45, 0.6, -0.45), (0.06, 1.2, 0.06), "Frame"),
    ]
    poses = {"BenchPress": ((0, 0.55, 0.55), (-90, 0, 0))}
    acc = [("Barbell", "hand_r", (0, 1.15, -0.45), (1.5, 0.05, 0.05), "Steel", (-0.31, 0.05, 0.05), (0, 0, 0))]
    return machine(k, "GymBench", body, poses, acc, (1.0, 1.4), [(0.7, 0, 0.2), (-0.7, 0, 0.2)])


def treadmill():
    k = "gymtreadmill"
    body = [
        part("Belt", (0, 0.12, 0), (0.7, 0.12, 1.8), "Belt", oid=f"{k}-main"),
        part("Post L", (-0.38, 0.65, 0.8), (0.06, 1.1, 0.06), "Frame"),
        part("Post R", (0.38, 0.65, 0.8), (0.06, 1.1, 0.06), "Frame"),
        part("Console", (0, 1.2, 0.8), (0.8, 0.12, 0.2), "Frame"),
    ]
    poses = {"Running": ((0, 0.18, 0), (0, 0, 0))}
    acc = [("Bottle", "hand_l", (0.3, 1.3, 0.8), (0.07, 0.18, 0.07), "Bottle", (0, -0.05, 0.05), (0, 0, 0))]
    return machine(k, "GymTreadmill", body, poses, acc, (0.9, 1.9), [(0, 0, -1.3), (0.8, 0, -0.6)], dirt_y=0.185)


def mat():
    k = "gymmat"
    body = [
        part("Mat", (0, 0.02, 0), (0.8, 0.04, 1.8), "Mat", oid=f"{k}-main"),
        part("Towel", (0.25, 0.05, 0.75), (0.3, 0.02, 0.2), "Towel", collider=False),
    ]
    poses = {"Stretching": ((0, 0.04, 0), (0, 0, 0)), "PushUps": ((0, 0.25, 0.1), (80, 0, 0))}
    acc = [("Dumbbell", "hand_r", (-0.3, 0.07, 0.75), (0.25, 0.07, 0.07), "Steel", (0, 0, 0.02), (0, 90, 0))]
    return machine(k, "GymMat", body, poses, acc, (0.8, 1.8), [(0.7, 0, 0), (-0.7, 0, 0)], dirt_y=0.045)


def machine_box():
    """The delivery box of a gym machine: the furniture box with the gym's red tape."""
    text = json.dumps(furniture_box()).replace("fbox-", "gmbox-").replace('"FurnitureBox"', '"GymMachineBox"')
    text = text.replace('"CardboxFurniture"', '"CardboxGymMachine"')
    box = json.loads(text)
    for child in box["root"]["children"]:
        if child["name"] == "Tape":
            child["components"][0]["fields"]["sharedMaterials"] = [material("Pad")]
    return box


def band(colour):
    key = "gymband" + colour.lower()
    root = obj("GymBand" + colour, layer=INTERACTABLE, components=[
        {"type": "GymBandObject", "fields": {"canInteractWithoutAim": True, "CanInteract": False,
                                             "ToOutline": f"#{key}-strap"}},
        box_collider((0.2, 0.12, 0.2)),
    ], children=[obj("Strap", scale=(0.14, 0.05, 0.14), oid=f"{key}-strap", layer=INTERACTABLE,
                     components=[mesh("Cylinder", material("Band" + colour))])])
    return {"root": root}


def icon(name, colour):
    size = 64
    px = [0] * (size * size * 4)
    rgb = [int(c * 255) for c in colour]
    for y in range(10, 54):
        for x in range(10, 54):
            edge = x < 14 or x > 49 or y < 14 or y > 49
            c = [40, 40, 46] if edge else rgb
            i = (y * size + x) * 4
            px[i:i + 4] = c + [255]
    png(os.path.join(ROOT, "_Sprites", name + ".png"), px, size)


def main():
    for name, colour in COLOURS.items():
        write_json(MAT + name + ".asset.json", {"type": "Material", "fields": {"name": name, "color": [round(c, 3) for c in colour] + [1]}})
    for kind in KINDS:
        write_json("Data/Gym/Kind%s.asset.json" % kind, {"type": "GymMachineTypeData", "fields": {}})
    for name, clip, seconds in TRAININGS:
        write_json("Data/Gym/Training%s.asset.json" % name,
                   {"type": "GymMachineTrainingTypeData", "fields": {"npcAnimationIndex": clip, "trainingTime": seconds}})
    write_json("Data/Gym/ProducerIronworks.asset.json", {"type": "ProductProducerData", "fields": {"productProducerName": "Ironworks"}})
    for (mid, asset, key, kind, trainings, price, use, market) in MACHINES:
        write_json("Data/Gym/%s.asset.json" % asset, {"type": "GymMachineData", "fields": {
            "productId": mid, "cardboxPrefab": {"prefab": "_Prefabs/GymMachineBox"}, "productPrefabName": asset,
            "spritePathName": asset, "unitPrice": price, "boxNumber": 1, "furnitureName": key, "storageType": "None",
            "gymMachineType": "Data/Gym/Kind" + kind, "trainingTypesData": ["Data/Gym/Training" + t for t in trainings],
            "usePrice": use, "producerData": "Data/Gym/ProducerIronworks", "marketUsePrice": market}})
    write_json("Data/Gym/EquipmentLicense0.asset.json", {"type": "GymMachineLicenseData", "fields": {
        "productId": 0, "unitPrice": 300.0, "requiredStoreLevel": 0, "spritePathName": "GymBench",
        "licensedProducts": ["Data/Gym/" + m[1] for m in MACHINES]}})
    write_json("_Prefabs/GymMachineBox.prefab.json", machine_box())
    write_json("_Prefabs/GymBench.prefab.json", bench())
    write_json("_Prefabs/GymTreadmill.prefab.json", treadmill())
    write_json("_Prefabs/GymMat.prefab.json", mat())
    icon("GymBench", COLOURS["Pad"])
    icon("GymTreadmill", COLOURS["Belt"])
    icon("GymMat", COLOURS["Mat"])
    for colour in ("Red", "Blue", "Green"):
        write_json("Prefabs/Gym/GymBand%s.prefab.json" % colour, band(colour))
    desk = obj("Gym Band Table", (-8.9, 0, 0.5), rotation=[0, 90, 0], oid="gym-band-table", components=[
        {"type": "GymBandTable", "fields": {"NpcMovePoints": ["#gym-band-point-0", "#gym-band-point-1"]}}], children=[
        obj("Desk", (0, 0.5, 0), (1.6, 1.0, 0.6), components=[mesh("Cube", material("Desk")), box_collider((1, 1, 1))]),
        obj("Bands", (0.4, 1.03, 0), (0.3, 0.06, 0.2), components=[mesh("Cube", material("BandRed"))]),
        obj("Sign", (0, 1.6, 0.1), rotation=[0, 180, 0], components=[{"type": "TextLabel3D", "fields": {"text": "GYM", "color": [0.1, 0.1, 0.1, 1], "fontSize": 4}}]),
    ])
    # Points in front of the desk (the desk faces +x after its turn), facing it.
    points = [obj("Band Point 0", (-7.9, 0, 0.1), rotation=[0, -90, 0], oid="gym-band-point-0"),
              obj("Band Point 1", (-7.9, 0, 0.9), rotation=[0, -90, 0], oid="gym-band-point-1")]
    scene = {"objects": [
        obj("[Gym Managers]", components=[{"type": "GymMachineManager", "fields": {
            "LicensedGymMachines": ["Data/Gym/EquipmentLicense0"]}}], oid="gym-manager"),
        obj("Gym", children=[desk] + points),
    ]}
    write_json("Scenes/Gym.scene.json", scene)


if __name__ == "__main__":
    main()
