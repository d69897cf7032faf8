#!/usr/bin/env python3
"""Writes the station's supplies page of the computer shop and its row templates:
Prefabs/Interface/Shop/StationSupplies (placed under the shop's Supplies page) with its own tabs
(fuel, car wash, pumps, suppliers), and the rows FuelOrderRow, CleaningFluidOrderRow and
GasPumpUpgradeRow. Run from the repository root after changing a layout."""
import json
import os

SHOP = "assets/Prefabs/Interface/Shop"
WHITE = [1, 1, 1, 1]
PANEL = [0.16, 0.18, 0.23, 1]
GREEN = [0.2, 0.65, 0.3, 1]
OWNED = [0.1, 0.35, 0.15, 1]
PRICE = [0.55, 0.95, 0.55, 1]
MUTED = [0.75, 0.78, 0.85, 1]
WARN = [1, 0.8, 0.3, 1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def rect(pos=(0, 0), size=(0, 0), amin=None, amax=None, pivot=None):
    f = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if amin is not None:
        f["anchorMin"] = list(amin)
        f["anchorMax"] = list(amax)
    if pivot is not None:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def fill():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def text(name, pos, size, font=28, align="Left", colour=WHITE, id=None, key=None, wrap=False):
    fields = {"text": "", "fontSize": font, "alignment": align, "color": colour, "raycastTarget": False}
    if wrap:
        fields["wordWrap"] = True
    o = {"name": name, "components": [rect(pos, size), {"type": "Text", "fields": fields}]}
    if key:
        o["components"].append({"type": "LocalizedLabel", "fields": {"key": key}})
    if id:
        o["id"] = id
    return o


def anchored_text(name, pos, size, anchor, font, colour, key):
    return {"name": name, "components": [rect(pos, size, anchor, anchor),
                                         {"type": "Text", "fields": {"text": "", "fontSize": font, "alignment": "Center",
                                                                     "color": colour, "raycastTarget": False}},
                                         {"type": "LocalizedLabel", "fields": {"key": key}}]}


def caption(key, font=30):
    o = text("Label", (0, 0), (0, 0), font, "Center", key=key)
    o["components"][0] = fill()
    return o


def background(colour=PANEL):
    return {"name": "Background", "components": [fill(), {"type": "UiImage", "fields": {"color": colour, "raycastTarget": False}}]}


def button(name, pos, size, colour, calls, child, id=None):
    o = {"name": name, "components": [rect(pos, size), {"type": "UiImage", "fields": {"color": colour}},
                                      {"type": "AnimatedButton", "fields": {"onClick": calls}}], "children": [child]}
    if id:
        o["id"] = id
    return o


def box(name, pos, size, colour, child, id=None, active=True):
    o = {"name": name, "components": [rect(pos, size), {"type": "UiImage", "fields": {"color": colour, "raycastTarget": False}}],
         "children": [child]}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    return o


def group(name, id, pos, size, children, active=True):
    o = {"name": name, "id": id, "components": [rect(pos, size)], "children": children}
    if not active:
        o["active"] = False
    return o


# Rows -------------------------------------------------------------------------------------------

ROW_W = 1040


def fuel_order_row():
    call = [{"target": "#fuel-order", "component": "BuyFuelOrderEntry", "method": "OnBuyClick"}]
    return {"root": {"name": "FuelOrderRow", "id": "fuel-order", "components": [
        rect((0, 0), (ROW_W, 130)),
        {"type": "BuyFuelOrderEntry", "fields": {"Name": "#fuel-order-name", "Desc": "#fuel-order-desc", "Price": "#fuel-order-price",
                                                 "RequiredLicense": "#fuel-order-licence", "ownedLicenseGroup": "#fuel-order-owned",
                                                 "notOwnedLicenseGroup": "#fuel-order-not-owned"}}],
        "children": [
            background(),
            text("Name", (-250, 30), (500, 46), 32, id="fuel-order-name"),
            text("Desc", (-250, -26), (500, 60), 22, colour=MUTED, id="fuel-order-desc", wrap=True),
            text("Price", (150, 0), (200, 50), 32, "Right", PRICE, id="fuel-order-price"),
            group("Owned", "fuel-order-owned", (390, 0), (240, 90), [
                button("Buy", (0, 0), (240, 90), GREEN, call, caption("UI_SHOP_BUY"), id="fuel-order-buy")]),
            group("NotOwned", "fuel-order-not-owned", (390, 0), (240, 110), [
                text("RequiredLicense", (0, 0), (240, 110), 20, "Center", WARN, id="fuel-order-licence", wrap=True)], active=False),
        ]}}


def fluid_order_row():
    call = [{"target": "#fluid-order", "component": "BuyCleaningFluidOrderEntry", "method": "OnBuyClick"}]
    return {"root": {"name": "CleaningFluidOrderRow", "id": "fluid-order", "components": [
        rect((0, 0), (ROW_W, 130)),
        {"type": "BuyCleaningFluidOrderEntry", "fields": {"Name": "#fluid-order-name", "Desc": "#fluid-order-desc",
                                                          "Price": "#fluid-order-price"}}],
        "children": [
            background(),
            text("Name", (-250, 30), (500, 46), 32, id="fluid-order-name"),
            text("Desc", (-250, -26), (500, 60), 22, colour=MUTED, id="fluid-order-desc", wrap=True),
            text("Price", (150, 0), (200, 50), 32, "Right", PRICE, id="fluid-order-price"),
            button("Buy", (390, 0), (240, 90), GREEN, call, caption("UI_SHOP_BUY"), id="fluid-order-buy"),
        ]}}


def pump_upgrade_row():
    call = [{"target": "#pump-upgrade", "component": "GasPumpUpgradeEntry", "method": "OnBuyClick"}]
    return {"root": {"name": "GasPumpUpgradeRow", "id": "pump-upgrade", "components": [
        rect((0, 0), (1600, 150)),
        {"type": "GasPumpUpgradeEntry", "fields": {
            "Name": "#pump-upgrade-name", "Desc": ["#pump-upgrade-desc"], "Price": "#pump-upgrade-price",
            "RequiredLicense": "#pump-upgrade-licence", "RequiredStoreLevel": "#pump-upgrade-level",
            "RequiredGasPumpUpgrade": "#pump-upgrade-required", "ownedLicenseGroup": "#pump-upgrade-available",
            "notOwnedLicenseGroup": "#pump-upgrade-locked", "buyButton": "#pump-upgrade-buy", "ownedLabel": "#pump-upgrade-owned"}}],
        "children": [
            background(),
            text("Name", (-560, 34), (440, 46), 32, id="pump-upgrade-name"),
            text("Desc", (-560, -28), (440, 70), 22, colour=MUTED, id="pump-upgrade-desc", wrap=True),
            text("RequiredStoreLevel", (-50, 40), (520, 32), 22, id="pump-upgrade-level"),
            text("RequiredLicense", (-50, 0), (520, 32), 22, id="pump-upgrade-licence"),
            text("RequiredGasPumpUpgrade", (-50, -40), (520, 32), 22, id="pump-upgrade-required"),
            text("Price", (380, 0), (220, 50), 32, "Right", PRICE, id="pump-upgrade-price"),
            group("Available", "pump-upgrade-available", (640, 0), (260, 90), [
                button("Buy", (0, 0), (260, 90), GREEN, call, caption("UI_SHOP_BUY"), id="pump-upgrade-buy"),
                box("Owned", (0, 0), (260, 90), OWNED, caption("UI_SHOP_OWNED"), id="pump-upgrade-owned", active=False)]),
            group("Locked", "pump-upgrade-locked", (640, 0), (260, 90), [
                box("LockedBox", (0, 0), (260, 90), [0.3, 0.3, 0.34, 1], caption("UI_STATION_LOCKED"))], active=False),
        ]}}


# The page -----------------------------------------------------------------------------------------

def scroll_list(id, pos, size, amin, amax, rows_spacing=14):
    return {"name": "ScrollView", "id": id + "-scroll", "components": [
        rect(pos, size, amin, amax), {"type": "UiImage", "fields": {"color": [0, 0, 0, 0.25]}}, {"type": "RectMask"},
        {"type": "ScrollRect", "fields": {"content": "#" + id + "-content", "horizontal": False, "scrollSensitivity": 80}}],
        "children": [{"name": "Content", "id": id + "-content", "components": [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1))],
                      "children": [{"name": "Rows", "id": id + "-rows", "components": [
                          fill(), {"type": "VerticalLayoutGroup", "fields": {
                              "spacing": rows_spacing, "childControlWidth": False, "childAlignment": "UpperCenter",
                              "padding": {"left": 0, "right": 0, "top": 16, "bottom": 16}}}]}]}]}


def stock_line(kind, index, y):
    id = f"station-{kind}-line-{index}"
    component = "FuelEntry" if kind == "fuel" else "CleaningFluidEntry"
    return {"name": f"{component}{index}", "id": id, "components": [
        rect((0, y), (560, 110)),
        {"type": component, "fields": {"nameLabel": f"#{id}-name", "statusLabel": f"#{id}-status", "statusProgressBar": f"#{id}-bar"}}],
        "children": [
            background([0.13, 0.15, 0.2, 1]),
            text("Name", (-120, 28), (300, 40), 30, id=f"{id}-name"),
            text("Status", (130, 28), (260, 40), 26, "Right", MUTED, id=f"{id}-status"),
            {"name": "BarBack", "components": [rect((0, -22), (520, 26)),
                                               {"type": "UiImage", "fields": {"color": [0.05, 0.06, 0.08, 1], "raycastTarget": False}}]},
            {"name": "Bar", "id": f"{id}-bar", "components": [
                rect((0, -22), (520, 26)),
                {"type": "UiImage", "fields": {"color": [0.95, 0.7, 0.2, 1], "raycastTarget": False, "type": "Filled",
                                               "fillMethod": "Horizontal", "fillAmount": 0.0}},
                {"type": "ProgressBar", "fields": {"ImageFill": f"#{id}-bar"}}]},
        ]}


def delivery_panel(kind, y):
    """The time line and the speed-up buttons of one delivery slot."""
    status = "FuelOrderStatus" if kind == "fuel" else "CleaningFluidsOrderStatus"
    timeline = "FuelOrderTimeElement" if kind == "fuel" else "CleaningFluidOrderTimeElement"
    id = f"station-{kind}-delivery"
    target = "#" + id
    return {"name": "Delivery", "id": id, "components": [
        rect((0, y), (560, 200)),
        {"type": timeline, "fields": {"label": f"#{id}-time"}},
        {"type": status, "fields": {"speedUpButtonsGroup": f"#{id}-speedup", "premiumPrice": f"#{id}-premium-price"}}],
        "children": [
            background([0.13, 0.15, 0.2, 1]),
            text("Time", (0, 55), (540, 50), 28, "Center", id=f"{id}-time"),
            group("SpeedUp", f"{id}-speedup", (0, -35), (540, 100), [
                button("Premium", (-140, 0), (250, 90), [0.55, 0.35, 0.75, 1],
                       [{"target": target, "component": status, "method": "OnSpeedUpPremiumClick"}],
                       text("PremiumPrice", (0, 0), (250, 90), 30, "Center", id=f"{id}-premium-price"), id=f"{id}-premium"),
                button("Advert", (140, 0), (250, 90), [0.85, 0.55, 0.15, 1],
                       [{"target": target, "component": status, "method": "OnSpeedUpAdsClick"}],
                       caption("UI_WATCH_AD", 26), id=f"{id}-advert"),
            ], active=False),
        ]}


def goods_page(kind, lines, title_key):
    id = f"station-{kind}"
    left = [text("StockTitle", (0, 250), (560, 44), 30, "Center", WARN, key="UI_STATION_IN_STOCK")]
    for i in range(lines):
        left.append(stock_line(kind, i, 175 - i * 120))
    left.append(delivery_panel(kind, -160))
    prefab = "Prefabs/Interface/Shop/FuelOrderRow" if kind == "fuel" else "Prefabs/Interface/Shop/CleaningFluidOrderRow"
    return {"name": "FuelPage" if kind == "fuel" else "CarWashPage", "id": f"{id}-page", "components": [
        rect((0, -40), (0, -80), (0, 0), (1, 1)),
        {"type": "AnimatedView", "fields": {"startHidden": kind != "fuel", "animateScale": False}},
        {"type": "BuyableListView", "fields": {"ProductParent": f"#{id}-orders-rows", "ProductEntryPrefab": {"prefab": prefab},
                                               "ContentCotainer": f"#{id}-orders-content", "ResetScrollY": False}}],
        "children": [
            {"name": "Stock", "components": [rect((340, 0), (600, 560), (0, 0.5), (0, 0.5))], "children": left},
            anchored_text("OrdersTitle", (-560, -22), (1080, 44), (1, 1), 30, WARN, title_key),
            scroll_list(f"{id}-orders", (-560, -30), (1080, -60), (1, 0), (1, 1)),
        ]}


def pumps_page():
    id = "station-pumps"
    return {"name": "PumpsPage", "id": f"{id}-page", "components": [
        rect((0, -40), (0, -80), (0, 0), (1, 1)),
        {"type": "AnimatedView", "fields": {"startHidden": True, "animateScale": False}},
        {"type": "BuyableListView", "fields": {"ProductParent": f"#{id}-rows", "ProductEntryPrefab": {"prefab": "Prefabs/Interface/Shop/GasPumpUpgradeRow"},
                                               "ContentCotainer": f"#{id}-content", "ResetScrollY": False}}],
        "children": [scroll_list(id, (0, 0), (-80, -10), (0, 0), (1, 1))]}


def grid_page(name, id, view, prefab, hidden):
    """A page holding one scrolled grid of cards, three to a row (`view` is the grid's component)."""
    return {"name": name, "id": f"{id}-page", "components": [
        rect((0, -40), (0, -80), (0, 0), (1, 1)),
        {"type": "AnimatedView", "fields": {"startHidden": hidden, "animateScale": False}},
        {"type": view, "fields": {"ContentCotainer": f"#{id}-content", "ProductParent": f"#{id}-grid",
                                  "ProductEntryPrefab": {"prefab": prefab}, "entryHeight": 424, "padding": 80}}],
        "children": [{"name": "ScrollView", "id": f"{id}-scroll", "components": [
            rect((0, 0), (-80, -10), (0, 0), (1, 1)), {"type": "UiImage", "fields": {"color": [0, 0, 0, 0.25]}}, {"type": "RectMask"},
            {"type": "ScrollRect", "fields": {"content": f"#{id}-content", "horizontal": False, "scrollSensitivity": 80}}],
            "children": [{"name": "Content", "id": f"{id}-content", "components": [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1))],
                          "children": [{"name": "Grid", "id": f"{id}-grid", "components": [
                              fill(), {"type": "GridLayoutGroup", "fields": {
                                  "cellSize": [540, 400], "spacing": [24, 24], "constraint": "FixedColumnCount", "constraintCount": 3,
                                  "childAlignment": "UpperCenter", "padding": {"left": 0, "right": 0, "top": 24, "bottom": 0}}}]}]}]}]}


def suppliers_page():
    return grid_page("SuppliersPage", "station-suppliers", "LicenceStoreView", "Prefabs/Interface/Shop/LicenseEntry", True)


def tab(name, key, x, page, on, group="station-tabs"):
    id = f"{group[:-len('-tabs')]}-tab-{name.lower()}"
    return {"name": name + "Tab", "id": id, "components": [
        rect((x, 0), (280, 60)), {"type": "UiImage", "fields": {"color": [0.2, 0.22, 0.27, 1]}},
        {"type": "ViewTab", "fields": {"isOn": on, "group": "#" + group, "page": page, "onGraphic": f"#{id}-on"}}],
        "children": [{"name": "On", "id": f"{id}-on", "components": [
            fill(), {"type": "UiImage", "fields": {"color": [0.85, 0.55, 0.15, 1], "raycastTarget": False}}]},
            caption(key, 26)]}


def supplies_page():
    # Under the store's sub-tabs, column for column; the right end of the band stays free for
    # the panels the game shows at the top right.
    tabs = {"name": "StationTabs", "id": "station-tabs", "components": [
        rect((0, -35), (0, 60), (0, 1), (1, 1), (0.5, 0.5)), {"type": "ViewToggleGroup"}],
        "children": [
            tab("Fuel", "UI_STATION_TAB_FUEL", -600, "#station-fuel-page", True),
            tab("CarWash", "UI_STATION_TAB_CAR_WASH", -300, "#station-fluid-page", False),
            tab("Pumps", "UI_STATION_TAB_PUMPS", 0, "#station-pumps-page", False),
            tab("Suppliers", "UI_STATION_TAB_SUPPLIERS", 300, "#station-suppliers-page", False)]}
    return {"root": {"name": "StationSupplies", "id": "station-supplies", "components": [
        # The bottom band stays free for the cart footer of the store tab.
        rect((0, 65), (0, -130), (0, 0), (1, 1))],
        "children": [tabs, goods_page("fuel", 2, "UI_STATION_FUEL_ORDERS"), goods_page("fluid", 1, "UI_STATION_FLUID_ORDERS"),
                     pumps_page(), suppliers_page()]}}


if __name__ == "__main__":
    write(f"{SHOP}/FuelOrderRow.prefab.json", fuel_order_row())
    write(f"{SHOP}/CleaningFluidOrderRow.prefab.json", fluid_order_row())
    write(f"{SHOP}/GasPumpUpgradeRow.prefab.json", pump_upgrade_row())
    write(f"{SHOP}/StationSupplies.prefab.json", supplies_page())
