#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Computer.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "game/ui/tutorial/TutorialMessageScreen.h"
#include "game/store/StoreWorld.h"
#include "game/ui/ComputerAim.h"
#include "support/LaterLaunchSave.h"

namespace {
namespace fs = std::filesystem;

// A later launch that stopped at the tutorial's first step (open the computer).
void WriteTutorialAtTheStart(const fs::path& dir) {
    WriteLaterLaunch(dir, [](nlohmann::json& p) {
        p["TutorialStep"] = 0;
        p["Dollars"] = 5000.0;
    });
}

struct ScreenBox {
    glm::vec2 min{0.f}, max{0.f};
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

ScreenBox BoxOf(engine::GameObject* go) {
    glm::vec2 c[4];
    go->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
    ScreenBox b{c[0], c[0]};
    for (const glm::vec2& p : c) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
}

// Every control of the shop the player can see now and that the panel would cover.
std::vector<std::string> CoveredControls(ShopScreen& shop, engine::GameObject* panel) {
    engine::Canvas::ForceUpdateCanvases();
    const ScreenBox over = BoxOf(panel);
    std::vector<std::string> covered;
    for (engine::Selectable* control : shop.gameObject()->GetComponentsInChildren<engine::Selectable>()) {
        engine::GameObject* go = control->gameObject();
        if (!go->activeInHierarchy()) continue;
        const ScreenBox box = BoxOf(go);
        const bool onScreen = box.max.x > 0.f && box.min.x < 1280.f && box.max.y > 0.f && box.min.y < 720.f;
        if (onScreen && box.Overlaps(over)) covered.push_back(go->name());
    }
    return covered;
}

// With the tutorial at its first step the player taps the computer: the world's line under the
// aim goes away with the world, and the tutorial panel keeps off every control of the shop on
// each of its pages, coming back to its place over the game when the shop closes.
TEST(TutorialOverShop, ComputerLineGoesAndThePanelCoversNoShopControl) {
    StoreWorld scene(5);
    ASSERT_TRUE(scene.loaded);
    WriteTutorialAtTheStart(scene.dir.path());
    ASSERT_TRUE(scene.Started());
    TutorialMessageScreen& panel = *scene.ui().TutorialScreen;
    ASSERT_TRUE(scene.StepUntil([&] { return panel.IsVisible(); }, 3.f)) << "the tutorial starts";
    scene.StepSeconds(1.f);  // shown and settled
    engine::GameObject* panelObject = panel.Content->gameObject();
    engine::Canvas::ForceUpdateCanvases();
    const ScreenBox home = BoxOf(panelObject);

    // The aim brought onto the computer with the mouse shows its line.
    Computer* computer = FindComputer(scene.world);
    ASSERT_NE(computer, nullptr);
    engine::Camera* camera = InteractionSystem::Instance->PlayerCamera.Get();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 at = computer->transform()->position();
    ASSERT_TRUE(AimAtComputerWithTheMouse(scene, *computer)) << "the aim does not rest on the computer";
    MessageScreen& line = *scene.ui().BottomMessageScreen;
    ASSERT_TRUE(line.MainLineShown());
    EXPECT_EQ(line.ActionName->text(), "Open the computer");

    const glm::vec3 s = camera->WorldToScreenPoint(at + glm::vec3(0.f, 1.f, 0.f));
    scene.pointer.Tap(glm::vec2(s.x, s.y));
    ShopScreen& shop = *scene.ui().ShopScreen;
    ASSERT_TRUE(scene.StepUntil([&] { return shop.IsVisible(); }, 1.f)) << "tapping the computer opens the shop";
    scene.StepSeconds(1.f);
    EXPECT_FALSE(line.MainLineShown()) << "the computer's line stays over the shop: " << line.ActionName->text();
    ASSERT_TRUE(panel.IsVisible()) << "the objective stays readable in the shop";

    struct Page {
        const char* name;
        const char* tab;  // tapped to get there; empty for the page the computer opens on
    };
    const Page pages[] = {
        {"store", ""},
        {"products", "Content/StorePage/SubTabs/ProductsTab"},
        {"furniture", "Content/StorePage/SubTabs/FurnitureTab"},
        {"licences", "Content/StorePage/SubTabs/LicencesTab"},
        {"expansion", "Content/MainTabs/ExpansionTab"},
        {"store again", "Content/MainTabs/StoreTab"},
    };
    for (const Page& page : pages) {
        if (*page.tab) {
            engine::Transform* tab = shop.transform()->Find(page.tab);
            ASSERT_NE(tab, nullptr) << page.tab;
            scene.pointer.Tap(tab->gameObject());
            scene.StepSeconds(0.6f);
        }
        const std::vector<std::string> covered = CoveredControls(shop, panelObject);
        std::string names;
        for (const std::string& n : covered) names += n + " ";
        EXPECT_TRUE(covered.empty()) << "on the " << page.name << " page the tutorial panel covers: " << names;
    }

    // Closed again: the panel is back where it sits over the game.
    engine::Transform* close = shop.transform()->Find("Content/CloseButton");
    ASSERT_NE(close, nullptr);
    scene.pointer.Tap(close->gameObject());
    ASSERT_TRUE(scene.StepUntil([&] { return !shop.IsVisible(); }, 2.f));
    scene.Step(2);
    engine::Canvas::ForceUpdateCanvases();
    const ScreenBox back = BoxOf(panelObject);
    EXPECT_NEAR(back.min.x, home.min.x, 0.5f);
    EXPECT_NEAR(back.min.y, home.min.y, 0.5f);
    EXPECT_NEAR(back.max.x, home.max.x, 0.5f);
    EXPECT_NEAR(back.max.y, home.max.y, 0.5f);
}

}  // namespace
