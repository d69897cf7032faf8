#!/usr/bin/env python3
"""Writes the gym's page of the computer shop and its card template:
Prefabs/Interface/Shop/GymShop (placed under the shop's Gym page) with its own tabs (machines,
equipment licences), and Prefabs/Interface/Shop/GymMachineEntry, the machine card, made from the
shop's product card without its storage and box lines. Run from the repository root after
changing a layout."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_station_shop import SHOP, write, rect, grid_page, tab  # noqa: E402

DROPPED = {"Display", "BoxAmountLabel", "BoxAmount"}


def renamed(o):
    """The product card's tree with its ids under "gym-entry" and the storage and box lines gone."""
    o = copy.deepcopy(o)

    def walk(node):
        if "id" in node:
            node["id"] = node["id"].replace("entry", "gym-entry", 1)
        for c in node.get("components", []):
            for b in c.get("fields", {}).get("onClick", []):
                b["target"] = b["target"].replace("#entry", "#gym-entry", 1)
        node["children"] = [walk(c) for c in node.get("children", []) if c.get("name") not in DROPPED]
        if not node["children"]:
            del node["children"]
        return node
    return walk(o)


def machine_entry():
    with open(f"{SHOP}/ProductEntry.prefab.json", encoding="utf-8") as f:
        card = json.load(f)["root"]
    root = renamed(card)
    root["name"] = "GymMachineEntry"
    for c in root["components"]:
        if c["type"] == "ProductEntry":
            c["type"] = "GymMachineEntry"
            c["fields"] = {"ProductName": "#gym-entry-name", "UnitPrice": "#gym-entry-unit-price", "CurrentAmount": "#gym-entry-amount",
                           "TotalPrice": "#gym-entry-total", "ProductImage": "#gym-entry-picture",
                           "ProductProducer": "#gym-entry-producer", "LockedView": "#gym-entry-locked",
                           "LockedInfo": "#gym-entry-locked-info"}
    return {"root": root}


def gym_page():
    tabs = {"name": "GymTabs", "id": "gym-shop-tabs", "components": [
        rect((0, -35), (0, 60), (0, 1), (1, 1), (0.5, 0.5)), {"type": "ViewToggleGroup"}],
        "children": [
            tab("Machines", "UI_GYM_TAB_MACHINES", -450, "#gym-shop-machines-page", True, "gym-shop-tabs"),
            tab("Licenses", "UI_GYM_TAB_LICENSES", -150, "#gym-shop-licenses-page", False, "gym-shop-tabs")]}
    return {"root": {"name": "GymShop", "id": "gym-shop", "components": [
        # The bottom band stays free for the cart footer of the store tab: machines go in the cart.
        rect((0, 65), (0, -130), (0, 0), (1, 1))],
        "children": [tabs,
                     grid_page("MachinesPage", "gym-shop-machines", "ProductStoreView", "Prefabs/Interface/Shop/GymMachineEntry", False),
                     grid_page("LicensesPage", "gym-shop-licenses", "LicenceStoreView", "Prefabs/Interface/Shop/LicenseEntry", True)]}}


if __name__ == "__main__":
    write(f"{SHOP}/GymMachineEntry.prefab.json", machine_entry())
    write(f"{SHOP}/GymShop.prefab.json", gym_page())
