#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

struct LayoutChanges : UiFixture {
    UiSystem& ui() { return world.GetSystem<UiSystem>(); }
    // Steps until the interface settles (a change may take a second pass) and returns the
    // passes that took.
    long long Settle() {
        const long long before = ui().layoutPasses();
        Step(3);
        return ui().layoutPasses() - before;
    }
    const UiSystem::DrawItem* ItemOf(GameObject* go) {
        for (const auto& item : ui().drawList())
            if (item.graphic->gameObject() == go) return &item;
        return nullptr;
    }
};

TEST_F(LayoutChanges, AnIdleInterfaceIsNotLaidOutAgain) {
    auto* panel = Element("Panel", {0, 0}, {200, 100});
    Element("Label", {0, 0}, {50, 20}, panel);
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(Settle(), 0);
    // Moving a scene object that is not part of the interface does not count either.
    auto* crate = GameObject::Create("Crate");
    Settle();
    crate->transform()->SetPosition({1, 2, 3});
    EXPECT_EQ(Settle(), 0);
    // Writing the same pose again is no change.
    panel->transform()->SetLocalScale(panel->transform()->localScale());
    EXPECT_EQ(Settle(), 0);
}

TEST_F(LayoutChanges, EveryChangeTheLayoutReadsIsSeenTheNextFrame) {
    auto* panel = Element("Panel", {0, 0}, {200, 100});
    auto* label = Element("Label", {0, 0}, {50, 20}, panel);
    auto* group = panel->AddComponent<CanvasGroup>();
    Settle();

    // A plain field of a canvas group.
    group->alpha = 0.25f;
    Step();
    ASSERT_NE(ItemOf(label), nullptr);
    EXPECT_FLOAT_EQ(ItemOf(label)->alpha, 0.25f);

    // A move through the transform: the pointer finds the element where it now is.
    label->transform()->SetLocalPosition({300, 0, 0});
    Step();
    EXPECT_EQ(ui().RaycastTop(Screen({300, 0})).gameObject, label);

    // A rectangle's size.
    label->GetComponent<RectTransform>()->SetSizeDelta({400, 20});
    Step();
    EXPECT_EQ(ui().RaycastTop(Screen({450, 0})).gameObject, label);

    // Switching off and on again.
    label->SetActive(false);
    Step();
    EXPECT_EQ(ItemOf(label), nullptr);
    label->SetActive(true);
    Step();
    EXPECT_NE(ItemOf(label), nullptr);

    // A new element under a laid-out one, and a destroyed one.
    auto* badge = Element("Badge", {0, 0}, {10, 10}, label);
    Step();
    EXPECT_NE(ItemOf(badge), nullptr);
    Destroy(badge);
    Step(2);
    EXPECT_EQ(ItemOf(badge), nullptr);

    // A canvas setting and the screen size.
    canvas->sortingOrder = 5;
    Step();
    EXPECT_EQ(ItemOf(label)->sortingOrder, 5);
    Screen::SetSize(640, 360);
    Step();
    EXPECT_EQ(ui().RaycastTop(glm::vec2(320, 180) + glm::vec2(300, 0)).gameObject, label);
    Screen::SetSize(1280, 720);
}

TEST_F(LayoutChanges, ALayoutGroupSettingMovesTheChildren) {
    auto* row = Element("Row", {0, 0}, {400, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    auto* a = Element("A", {0, 0}, {50, 50}, row);
    auto* b = Element("B", {0, 0}, {50, 50}, row);
    Settle();
    const float gapBefore = b->transform()->localPosition().x - a->transform()->localPosition().x;
    layout->spacing = 30.f;
    Settle();
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x - a->transform()->localPosition().x, gapBefore + 30.f);
    EXPECT_EQ(Settle(), 0);
}

}  // namespace
