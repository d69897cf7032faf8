#!/usr/bin/env python3
"""Writes the store's authored content: the catalogue data assets, the product, furniture, box and
price-tag templates built from primitives, and the catalogue's icon pictures.

Run from the repository root: python3 scripts/store_assets.py
Everything it writes is committed; edit the tables below and run it again to change the catalogue.
"""
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
INTERACTABLE = 6

# --------------------------------------------------------------------------------- catalogue ---

PRODUCERS = ["Chokipik", "Greenvale", "Nordfrost", "Sunny Farm"]

# (id, asset name, class key, producer, model, colour, storage, placing, unit, market, box, licence)
PRODUCTS = [
    (0, "Cereal", "PRODUCT_CEREAL", "Chokipik", "box", (0.95, 0.75, 0.2), "Shelf", "Front_2x2x3", 1.2, 2.99, 12, 0),
    (1, "Pasta", "PRODUCT_PASTA", "Sunny Farm", "box", (0.95, 0.9, 0.55), "Shelf", "Default_Front_4x3x1", 0.8, 1.99, 12, 0),
    (2, "Soda", "PRODUCT_SODA", "Chokipik", "can", (0.85, 0.1, 0.1), "Shelf", "Front_6x2x1", 0.5, 1.49, 12, 0),
    (3, "Water", "PRODUCT_WATER", "Greenvale", "bottle", (0.4, 0.7, 1.0), "Shelf", "Front_6x2x1", 0.4, 0.99, 12, 0),
    (4, "Milk", "PRODUCT_MILK", "Sunny Farm", "carton", (0.97, 0.97, 0.97), "Fridge", "Default_Front_4x3x1", 0.7, 1.79, 12, 0),
    (5, "Yogurt", "PRODUCT_YOGURT", "Greenvale", "can", (0.9, 0.6, 0.8), "Fridge", "Front_6x2x1", 0.45, 1.19, 12, 0),
    (6, "IceCream", "PRODUCT_ICE_CREAM", "Nordfrost", "box", (0.6, 0.85, 0.95), "Freezer", "Default_Front_4x3x1", 1.5, 3.99, 12, 0),
    (7, "Chips", "PRODUCT_CHIPS", "Chokipik", "box", (0.95, 0.5, 0.1), "Shelf", "Default_Front_4x3x1", 0.9, 2.49, 12, 1),
    (8, "Coffee", "PRODUCT_COFFEE", "Sunny Farm", "can", (0.4, 0.25, 0.15), "Shelf", "Front_6x2x1", 2.5, 5.99, 12, 1),
    (9, "Juice", "PRODUCT_JUICE", "Greenvale", "carton", (1.0, 0.6, 0.1), "Fridge", "Default_Front_4x3x1", 1.1, 2.79, 12, 1),
    (10, "Cheese", "PRODUCT_CHEESE", "Sunny Farm", "box", (1.0, 0.85, 0.3), "Fridge", "Front_2x2x3", 2.0, 4.99, 12, 1),
    (11, "FrozenPizza", "PRODUCT_FROZEN_PIZZA", "Nordfrost", "box", (0.85, 0.3, 0.2), "Freezer", "Front_2x2x3", 2.2, 5.49, 12, 2),
    (12, "FrozenPeas", "PRODUCT_FROZEN_PEAS", "Nordfrost", "box", (0.3, 0.7, 0.3), "Freezer", "Default_Front_4x3x1", 1.3, 3.29, 12, 2),
    (13, "Lemonade", "PRODUCT_LEMONADE", "Greenvale", "bottle", (0.95, 0.95, 0.4), "Fridge", "Front_6x2x1", 0.9, 2.29, 12, 2),
]

# (id, price, required store level)
LICENSES = [(0, 0.0, 0), (1, 250.0, 2), (2, 600.0, 4)]

# (id, asset name, name key, storage, price, colour, jump height)
FURNITURE = [
    (0, "ShelfUnit", "FURNITURE_SHELF", "Shelf", 120.0, (0.35, 0.55, 0.75), 0.1),
    (1, "Fridge", "FURNITURE_FRIDGE", "Fridge", 350.0, (0.85, 0.9, 0.95), 0.1),
    (2, "Freezer", "FURNITURE_FREEZER", "Freezer", 400.0, (0.7, 0.85, 1.0), 0.15),
    (3, "TireRack", "FURNITURE_TIRE_RIM_RACK", "TiresAndRimsRack", 200.0, (0.3, 0.3, 0.32), 0.1),
]

# (id, price, required store level)
SECTIONS = [(0, 750.0, 3), (1, 1500.0, 5), (2, 2500.0, 7), (3, 4000.0, 9)]

# Each shelf offers these layouts of 12 spots: (type, columns across, rows deep, layers up).
LAYOUTS = [("Default_Front_4x3x1", 4, 3, 1), ("Front_6x2x1", 6, 2, 1), ("Front_2x2x3", 2, 2, 3)]

# Model sizes (width, height, depth) in metres.
SIZES = {"box": (0.16, 0.24, 0.08), "can": (0.08, 0.13, 0.08), "bottle": (0.08, 0.26, 0.08), "carton": (0.1, 0.22, 0.1)}


def write_json(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def material(name, colour):
    write_json("Materials/Store/%s.asset.json" % name,
               {"type": "Material", "fields": {"name": name, "color": [round(c, 3) for c in colour] + [1]}})
    return "Materials/Store/" + name


def obj(name, position=(0, 0, 0), scale=None, rotation=None, components=None, children=None, layer=None, oid=None, active=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    o["position"] = [round(v, 4) for v in position]
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = [round(v, 4) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, mat):
    return {"type": "MeshRenderer", "fields": {"shape": shape, "sharedMaterials": [mat]}}


def box_collider(size, center=(0, 0, 0), trigger=False):
    f = {"size": [round(v, 4) for v in size], "center": [round(v, 4) for v in center]}
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


# ------------------------------------------------------------------------------ product models ---

def product_model(name, model, colour, mat, label_mat):
    w, h, d = SIZES[model]
    parts = []
    if model == "can":
        parts.append(obj("Body", (0, h / 2, 0), (w, h / 2, d), components=[mesh("Cylinder", mat)], layer=INTERACTABLE))
        parts.append(obj("Lid", (0, h + 0.003, 0), (w * 0.9, 0.003, d * 0.9), components=[mesh("Cylinder", "Materials/Store/Metal")],
                         layer=INTERACTABLE))
    elif model == "bottle":
        parts.append(obj("Body", (0, h * 0.35, 0), (w, h * 0.35, d), components=[mesh("Cylinder", mat)], layer=INTERACTABLE))
        parts.append(obj("Neck", (0, h * 0.8, 0), (w * 0.45, h * 0.15, d * 0.45), components=[mesh("Cylinder", mat)],
                         layer=INTERACTABLE))
        parts.append(obj("Cap", (0, h * 0.97, 0), (w * 0.4, h * 0.03, d * 0.4), components=[mesh("Cylinder", label_mat)],
                         layer=INTERACTABLE))
    elif model == "carton":
        parts.append(obj("Body", (0, h * 0.42, 0), (w, h * 0.84, d), components=[mesh("Cube", mat)], layer=INTERACTABLE))
        parts.append(obj("Gable", (0, h * 0.9, 0), (w * 0.72, w * 0.72, d), rotation=[0, 0, 45], components=[mesh("Cube", mat)],
                         layer=INTERACTABLE))
        parts.append(obj("Label", (0, h * 0.42, -d / 2 - 0.001), (w * 0.8, h * 0.3, 0.002), components=[mesh("Cube", label_mat)],
                         layer=INTERACTABLE))
    else:
        parts.append(obj("Body", (0, h / 2, 0), (w, h, d), components=[mesh("Cube", mat)], layer=INTERACTABLE))
        parts.append(obj("Label", (0, h * 0.55, -d / 2 - 0.001), (w * 0.7, h * 0.35, 0.002), components=[mesh("Cube", label_mat)],
                         layer=INTERACTABLE))
    root = obj(name, layer=INTERACTABLE, components=[
        {"type": "ShopProduct", "fields": {"defaultAction": "PICK_UP", "needOutline": True, "ToOutline": "#body",
                                            "canInteractWithoutAim": True}},
        box_collider((w, h, d), (0, h / 2, 0)),
    ], children=parts)
    parts[0]["id"] = "body"
    return {"root": root}


# ------------------------------------------------------------------------------- shelf units ---

def layout_spots(prefix, width, depth, height, cols, rows, layers, slot_height):
    spots = []
    for layer in range(layers):
        for row in range(rows):
            for col in range(cols):
                x = -width / 2 + width * (col + 0.5) / cols
                z = -depth / 2 + depth * (row + 0.5) / rows
                y = layer * slot_height / layers
                spots.append(obj("Spot %d" % len(spots), (x, y, z), oid="%s-%d" % (prefix, len(spots))))
    return spots


def shelf_object(index, y, width, depth, slot_height, board_mat, tag_z):
    placings = []
    ids = []
    for (ptype, cols, rows, layers) in LAYOUTS:
        pid = "shelf%d-%s" % (index, ptype)
        spots = layout_spots(pid, width * 0.92, depth * 0.8, slot_height, cols, rows, layers, slot_height)
        placings.append(obj(ptype, oid=pid, components=[{"type": "ShelfPlacing", "fields": {
            "PlacingType": ptype, "spots": ["#%s" % s["id"] for s in spots]}}], children=spots))
        ids.append("#" + pid)
    board = obj("Board", (0, -0.015, 0), (width, 0.03, depth), components=[mesh("Cube", board_mat)])
    tag_point = obj("PricePoint", (0, 0.0, tag_z), oid="shelf%d-price" % index)
    return obj("Shelf %d" % index, (0, y, 0), layer=INTERACTABLE, oid="shelf%d" % index, components=[
        {"type": "Shelf", "fields": {"defaultAction": "PUT_ON", "canInteractWithoutAim": True, "needOutline": True,
                                     "ToOutline": "#shelf%d-board" % index, "ShelfPlacings": ids,
                                     "productPricePosition": "#shelf%d-price" % index}},
        box_collider((width, slot_height, depth), (0, slot_height / 2, 0)),
    ], children=[dict(board, id="shelf%d-board" % index), tag_point] + placings)


def shelf_unit(name, colour_mat, board_mat, heights, width, depth, slot_height, tall, extra=None):
    shelves = [shelf_object(i, y, width, depth, slot_height, board_mat, -depth / 2 - 0.01) for i, y in enumerate(heights)]
    body = [
        obj("Side L", (-width / 2 - 0.02, tall / 2, 0), (0.04, tall, depth), components=[mesh("Cube", colour_mat), box_collider((1, 1, 1))]),
        obj("Side R", (width / 2 + 0.02, tall / 2, 0), (0.04, tall, depth), components=[mesh("Cube", colour_mat), box_collider((1, 1, 1))]),
        obj("Back", (0, tall / 2, depth / 2 + 0.02), (width + 0.08, tall, 0.04), components=[mesh("Cube", colour_mat), box_collider((1, 1, 1))]),
        obj("Top", (0, tall + 0.02, 0), (width + 0.08, 0.04, depth + 0.04), components=[mesh("Cube", colour_mat), box_collider((1, 1, 1))]),
    ]
    hint = obj("Floor Hint", (0, 0.005, 0), (width + 0.2, 0.01, depth + 0.2), oid="unit-hint", active=False,
               components=[mesh("Cube", "Materials/Store/PlacingHint")])
    part = obj("Part", oid="unit-part", components=[{"type": "ShelvesList", "fields": {
        "Shelves": ["#shelf%d" % i for i in range(len(heights))], "ClientPosition": "#unit-client"}}], children=shelves)
    client = obj("Client Point", (0, 0, -depth / 2 - 0.6), oid="unit-client")
    children = body + [hint, part, client] + (extra or [])
    root = obj(name, components=[{"type": "Cupboard", "fields": {
        "defaultAction": "MOVE", "needOutline": False, "PlacingHintRenderers": ["#unit-hint"],
        "RotateActions": ["Data/Actions/ROTATE_LEFT", "Data/Actions/ROTATE_RIGHT"], "ShelvesParts": ["#unit-part"]}}],
        children=children)
    return {"root": root}


# -------------------------------------------------------------------------------------- boxes ---

def product_box():
    # The origin sits at the middle of the box, so a saved box's height is the height of its middle.
    w, h, d = 0.5, 0.3, 0.4
    y0 = -h / 2
    spots = []
    for row in range(3):
        for col in range(4):
            spots.append(obj("Spot %d" % len(spots), (-w / 2 + w * (col + 0.5) / 4 * 0.9 + 0.02, y0 + 0.02, -d / 2 + d * (row + 0.5) / 3),
                             oid="pbox-spot-%d" % len(spots)))
    walls = [
        obj("Bottom", (0, y0 + 0.01, 0), (w, 0.02, d), components=[mesh("Cube", "Materials/Store/Cardboard")], layer=INTERACTABLE),
        obj("Wall F", (0, 0, -d / 2), (w, h, 0.02), components=[mesh("Cube", "Materials/Store/Cardboard")], layer=INTERACTABLE),
        obj("Wall B", (0, 0, d / 2), (w, h, 0.02), components=[mesh("Cube", "Materials/Store/Cardboard")], layer=INTERACTABLE),
        obj("Wall L", (-w / 2, 0, 0), (0.02, h, d), components=[mesh("Cube", "Materials/Store/Cardboard")], layer=INTERACTABLE),
        obj("Wall R", (w / 2, 0, 0), (0.02, h, d), components=[mesh("Cube", "Materials/Store/Cardboard")], layer=INTERACTABLE),
    ]
    lid = obj("Lid", (0, y0 + h, 0), (w + 0.01, 0.02, d + 0.01), oid="pbox-lid", layer=INTERACTABLE,
              components=[mesh("Cube", "Materials/Store/CardboardDark")])
    root = obj("ProductBox", layer=INTERACTABLE, components=[
        {"type": "Cardbox", "fields": {"defaultAction": "PICK_UP", "ToOutline": "#pbox-bottom", "throwStrength": 200,
                                       "spots": ["#%s" % s["id"] for s in spots], "Lid": "#pbox-lid",
                                       "Animation": "#pbox-root-clips", "GrabedPosition": "#pbox-grab"}},
        box_collider((w, h, d)),
        {"type": "Rigidbody", "fields": {"mass": 2.0}},
    ], children=[dict(walls[0], id="pbox-bottom")] + walls[1:] + [lid, obj("Clips", oid="pbox-root-clips", components=[
        {"type": "ClipPlayer", "fields": {"clips": [{"name": "Open", "length": 0.3, "loop": False},
                                                    {"name": "Close", "length": 0.3, "loop": False}]}}]),
        # Carried by its bottom, so the hand holds it where it always did.
        obj("Grab Point", (0, y0, 0), oid="pbox-grab")] + spots)
    return {"root": root}


def furniture_box():
    # Origin at the middle of the box, like the product box.
    w, h, d = 1.0, 0.8, 0.6
    body = obj("Body", (0, 0, 0), (w, h, d), oid="fbox-body", layer=INTERACTABLE, components=[mesh("Cube", "Materials/Store/Cardboard")])
    tape = obj("Tape", (0, h / 2 + 0.002, 0), (0.12, 0.004, d + 0.01), oid="fbox-lid", layer=INTERACTABLE,
               components=[mesh("Cube", "Materials/Store/CardboardDark")])
    root = obj("FurnitureBox", layer=INTERACTABLE, components=[
        {"type": "CardboxFurniture", "fields": {"defaultAction": "PICK_UP", "ToOutline": "#fbox-body", "throwStrength": 200,
                                                "Lid": "#fbox-lid", "Animation": "#fbox-clips",
                                                "GrabedPosition": "#fbox-grab"}},
        box_collider((w, h, d)),
        {"type": "Rigidbody", "fields": {"mass": 8.0}},
    ], children=[body, tape, obj("Clips", oid="fbox-clips", components=[
        {"type": "ClipPlayer", "fields": {"clips": [{"name": "Open", "length": 0.3, "loop": False},
                                                    {"name": "Close", "length": 0.3, "loop": False}]}}]),
        obj("Grab Point", (0, -h / 2, 0), oid="fbox-grab")])
    return {"root": root}


def price_tag():
    root = obj("PriceTag", layer=INTERACTABLE, components=[
        {"type": "PriceLabel", "fields": {"defaultAction": "SET_PRICE", "ToOutline": "#tag-plate", "Price": "#tag-text",
                                          "collid": "#tag-root-collider"}},
    ], children=[
        obj("Plate", (0, -0.03, 0), (0.14, 0.06, 0.01), oid="tag-plate", layer=INTERACTABLE,
            components=[mesh("Cube", "Materials/Store/TagYellow")]),
        obj("Collider", (0, -0.03, 0), oid="tag-root-collider", layer=INTERACTABLE, components=[box_collider((0.16, 0.07, 0.03))]),
        obj("Text", (0, -0.03, -0.008), rotation=[0, 0, 0], oid="tag-text", components=[
            {"type": "TextLabel3D", "fields": {"text": "-", "color": [0, 0, 0, 1], "fontSize": 0.4}}]),
    ])
    # The collider sits on a child: the tag's reference names that child's collider.
    return {"root": root}


# ------------------------------------------------------------------------------------- icons ---

def png(path, pixels, size):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def icon(name, model, colour, size=64):
    px = [0] * (size * size * 4)
    rgb = [int(c * 255) for c in colour]
    dark = [int(c * 150) for c in colour]

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            i = (y * size + x) * 4
            px[i:i + 4] = [c[0], c[1], c[2], 255]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                put(x, y, c)

    if model == "can":
        rect(18, 12, 46, 54, rgb)
        rect(18, 10, 46, 14, [190, 190, 190])
        rect(18, 30, 46, 38, [255, 255, 255])
    elif model == "bottle":
        rect(22, 22, 42, 58, rgb)
        rect(27, 10, 37, 22, rgb)
        rect(26, 6, 38, 10, dark)
    elif model == "carton":
        rect(18, 20, 46, 58, rgb)
        for i in range(12):
            rect(18 + i, 20 - i, 46 - i, 21 - i, dark)
        rect(22, 30, 42, 44, [60, 120, 200])
    elif model == "furniture":
        rect(8, 8, 56, 58, dark)
        for y in (16, 30, 44):
            rect(12, y, 52, y + 3, rgb)
    else:
        rect(14, 8, 50, 58, rgb)
        rect(20, 18, 44, 40, [255, 255, 255])
        rect(14, 54, 50, 58, dark)
    png(os.path.join(ROOT, "_Sprites", name + ".png"), px, size)


# --------------------------------------------------------------------------------------- main ---

def main():
    for name, colour in [("Metal", (0.75, 0.75, 0.78)), ("Cardboard", (0.72, 0.55, 0.35)), ("CardboardDark", (0.6, 0.43, 0.25)),
                         ("TagYellow", (1.0, 0.95, 0.4)), ("Board", (0.85, 0.85, 0.85)), ("PlacingOk", (0.3, 0.9, 0.3)),
                         ("PlacingFail", (0.95, 0.25, 0.2)), ("PlacingHint", (0.3, 0.8, 1.0)), ("Glass", (0.7, 0.9, 1.0))]:
        material(name, colour)

    for p in PRODUCERS:
        write_json("Data/Store/Producers/%s.asset.json" % p.replace(" ", ""),
                   {"type": "ProductProducerData", "fields": {"productProducerName": p}})

    for (pid, name, key, producer, model, colour, storage, placing, unit, market, box, lic) in PRODUCTS:
        write_json("Data/Store/Classes/%s.asset.json" % name, {"type": "ProductClassData", "fields": {"productClassName": key}})
        mat = material("Product" + name, colour)
        write_json("_Prefabs/%s.prefab.json" % name, product_model(name, model, colour, mat, "Materials/Store/TagYellow"))
        icon(name, model, colour)
        write_json("Data/Store/Products/%s.asset.json" % name, {"type": "ProductData", "fields": {
            "productId": pid, "cardboxPrefab": {"prefab": "_Prefabs/ProductBox"}, "productPrefabName": name,
            "spritePathName": name, "unitPrice": unit, "boxNumber": box,
            "productClass": "Data/Store/Classes/" + name, "productProducer": "Data/Store/Producers/" + producer.replace(" ", ""),
            "shelfPlacingType": placing, "marketPrice": market, "storageType": storage}})

    for (lid, price, level) in LICENSES:
        write_json("Data/Store/Licenses/License%d.asset.json" % lid, {"type": "ProductLicenseData", "fields": {
            "productId": lid, "unitPrice": price, "requiredStoreLevel": level, "spritePathName": "License",
            "licensedProducts": ["Data/Store/Products/" + p[1] for p in PRODUCTS if p[11] == lid]}})
    icon("License", "box", (0.3, 0.6, 0.3))

    for (fid, name, key, storage, price, colour, jump) in FURNITURE:
        mat = material("Furniture" + name, colour)
        if storage == "Freezer":
            glass = obj("Glass", (0, 0.62, 0), (1.6, 0.01, 0.7), components=[mesh("Cube", "Materials/Store/Glass")])
            model = shelf_unit(name, mat, "Materials/Store/Board", [0.12, 0.36], 1.6, 0.7, 0.24, 0.6, [glass])
        elif storage == "Fridge":
            model = shelf_unit(name, mat, "Materials/Store/Board", [0.1, 0.55, 1.0, 1.45], 1.4, 0.55, 0.4, 1.9)
        else:
            model = shelf_unit(name, mat, "Materials/Store/Board", [0.1, 0.5, 0.9, 1.3], 1.8, 0.5, 0.36, 1.75)
        write_json("_Prefabs/%s.prefab.json" % name, model)
        icon(name, "furniture", colour)
        write_json("Data/Store/Furniture/%s.asset.json" % name, {"type": "FurnitureData", "fields": {
            "productId": fid, "cardboxPrefab": {"prefab": "_Prefabs/FurnitureBox"}, "productPrefabName": name,
            "spritePathName": name, "unitPrice": price, "boxNumber": 1, "furnitureName": key, "storageType": storage,
            "productJumpHeight": jump}})

    for (sid, price, level) in SECTIONS:
        write_json("Data/Store/Sections/Section%d.asset.json" % sid,
                   {"type": "SectionData", "fields": {"sectionId": sid, "price": price, "requiredStoreLevel": level}})

    write_json("_Prefabs/ProductBox.prefab.json", product_box())
    write_json("_Prefabs/FurnitureBox.prefab.json", furniture_box())
    write_json("_Prefabs/PriceTag.prefab.json", price_tag())


if __name__ == "__main__":
    main()
