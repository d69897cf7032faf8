/*
 * Checks that the interface is laid out again when something the layout reads has changed, and
 * left alone otherwise. The tests count the system's layout passes around a change and look at the
 * result through raycasts, the draw list or a snapshot of placements. Handwritten tests come
 * first; after them a table of changes runs through one parameterized test, which builds the same
 * small scene for each entry. The interface has to be settled before a change is made, or passes
 * left over from building it would be counted as caused by the change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

struct LayoutChanges : UiFixture {
    UiSystem& ui() { return world.GetSystem<UiSystem>(); }
    // Steps until the interface settles (a change may take a second pass) and returns the
    // passes that took.
    long long Settle() {
        // Only the difference matters: the counter keeps running across calls, so 0 means that all
        // three frames went by without a layout.
        const long long before = ui().layoutPasses();
        Step(3);
        return ui().layoutPasses() - before;
    }
    // Finds the first item drawn for the object, or null when it draws nothing. The result points
    // into the system's own draw list, so look it up again after each step instead of keeping it.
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
    // Takes in whatever creating the crate causes, so the next count covers the move alone.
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
    // Stops the test here if the label is not drawn, because the next line dereferences the item.
    ASSERT_NE(ItemOf(label), nullptr);
    EXPECT_FLOAT_EQ(ItemOf(label)->alpha, 0.25f);

    // A move through the transform: the pointer finds the element where it now is.
    label->transform()->SetLocalPosition({300, 0, 0});
    Step();
    // The panel reaches only to x = 100, so at x = 300 the label is the one element that can be
    // hit.
    EXPECT_EQ(ui().RaycastTop(Screen({300, 0})).gameObject, label);

    // A rectangle's size.
    label->GetComponent<RectTransform>()->SetSizeDelta({400, 20});
    Step();
    // Around x = 300 a width of 400 covers 100 to 500. With the old width of 50 it ended at 325,
    // and 450 would miss.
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
    // Destroy takes effect at the end of a frame, so the draw list shows the badge gone one frame
    // later.
    Step(2);
    EXPECT_EQ(ItemOf(badge), nullptr);

    // A canvas setting and the screen size.
    canvas->sortingOrder = 5;
    Step();
    EXPECT_EQ(ItemOf(label)->sortingOrder, 5);
    // The screen centre moves from (640, 360) to (320, 180), and the label has to be found 300 to
    // the right of the new centre.
    Screen::SetSize(640, 360);
    Step();
    EXPECT_EQ(ui().RaycastTop(glm::vec2(320, 180) + glm::vec2(300, 0)).gameObject, label);
    // The size is set through a static call, so it is put back for whatever runs next.
    Screen::SetSize(1280, 720);
}

TEST_F(LayoutChanges, ALayoutGroupSettingMovesTheChildren) {
    auto* row = Element("Row", {0, 0}, {400, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    auto* a = Element("A", {0, 0}, {50, 50}, row);
    auto* b = Element("B", {0, 0}, {50, 50}, row);
    Settle();
    // The gap is measured first and compared afterwards, so the test does not depend on the
    // default spacing.
    const float gapBefore = b->transform()->localPosition().x - a->transform()->localPosition().x;
    layout->spacing = 30.f;
    Settle();
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x - a->transform()->localPosition().x, gapBefore + 30.f);
    EXPECT_EQ(Settle(), 0);
}

}  // namespace

// Every way something the layout reads can change, each through the path the game uses: the
// change is laid out in the next frame, the settled result is what a full layout gives, and
// writing the same value again lays nothing out.
namespace {

enum class Kind { Vertical, Horizontal, Grid };

// A panel with a canvas group and a layout group of one kind, three children (the first with
// its own canvas, the second with its own group), and one scene object outside the interface.
struct Scene {
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    RectTransform* panelRect = nullptr;
    CanvasGroup* group = nullptr;
    // Points to the same component as whichever of the next three fields is set. The other two
    // stay null, so a case that uses grid, for example, has to ask for Kind::Grid.
    LayoutGroup* layout = nullptr;
    VerticalLayoutGroup* vertical = nullptr;
    HorizontalLayoutGroup* horizontal = nullptr;
    GridLayoutGroup* grid = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    Canvas* inner = nullptr;
    CanvasGroup* bGroup = nullptr;
    // Has a graphic but no canvas above it, so it is not drawn until a case parents it into the
    // panel.
    GameObject* loose = nullptr;
};

// What a layout leaves behind: every element's screen placement, size and interactable flag,
// and the draw list.
struct Snapshot {
    // Compared exactly, with no tolerance: laying out the same state twice has to give the same
    // floats.
    std::vector<float> values;
    std::vector<const GameObject*> order;
    // Compared by address and never dereferenced, so a snapshot may outlive a destroyed graphic.
    // It also tells a replaced graphic from the old one on the same object, which order alone
    // cannot do.
    std::vector<const Graphic*> graphics;
    bool operator==(const Snapshot&) const = default;
};

struct LayoutChangeCase {
    const char* name;
    Kind kind;
    // May be empty. Needed where the change would otherwise have no visible effect, such as
    // switching off a group that is still at its default alpha.
    std::function<void(Scene&)> prepare;  // before the interface settles
    // Runs twice in the test, and the second run must change nothing. Setting a fixed value does
    // that by itself; a change that adds or destroys components has to check first whether it is
    // already done.
    std::function<void(Scene&)> change;
    // Frames until it shows: a destroyed component goes at the end of the frame it was
    // destroyed in, and the next frame shows it gone.
    int frames = 1;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const LayoutChangeCase& c, std::ostream* os) { *os << c.name; }

// The base is already a test fixture, so only the parameter interface is added here.
struct LayoutChangePaths : LayoutChanges, ::testing::WithParamInterface<LayoutChangeCase> {
    Scene s;

    // Called from the test body because the kind comes from the parameter. The world owns all that
    // is created; the scene just keeps pointers to it.
    void Build(Kind kind) {
        s.canvas = canvas;
        s.panel = Element("Panel", {0, 0}, {400, 300});
        s.panelRect = s.panel->GetComponent<RectTransform>();
        s.group = s.panel->AddComponent<CanvasGroup>();
        switch (kind) {
            // The chained assignment fills the typed pointer and the shared base pointer with the
            // same component.
            case Kind::Vertical: s.layout = s.vertical = s.panel->AddComponent<VerticalLayoutGroup>(); break;
            case Kind::Horizontal: s.layout = s.horizontal = s.panel->AddComponent<HorizontalLayoutGroup>(); break;
            case Kind::Grid: s.layout = s.grid = s.panel->AddComponent<GridLayoutGroup>(); break;
        }
        s.a = Element("A", {0, 0}, {60, 40}, s.panel);
        s.b = Element("B", {0, 0}, {60, 40}, s.panel);
        s.c = Element("C", {0, 0}, {60, 40}, s.panel);
        s.inner = s.a->AddComponent<Canvas>();
        s.bGroup = s.b->AddComponent<CanvasGroup>();
        s.loose = GameObject::Create("Loose");
        s.loose->AddComponent<RectTransform>()->SetSizeDelta({10, 10});
        s.loose->AddComponent<UiImage>();
    }

    // Reads the five elements in a fixed order, so equal positions in two snapshots mean the same
    // thing. Each gives 9 matrix entries, 2 sizes and 1 flag, 60 values in all, followed by 4 for
    // each drawn item. The cases remove components but never these objects or their rectangles, so
    // the pointers stay valid.
    Snapshot Snap() {
        Snapshot out;
        for (GameObject* go : {canvasObject, s.panel, s.a, s.b, s.c}) {
            const RectTransform* rt = go->GetComponent<RectTransform>();
            const glm::mat3& m = rt->localToScreen();
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) out.values.push_back(m[i][j]);
            out.values.push_back(rt->size().x);
            out.values.push_back(rt->size().y);
            out.values.push_back(rt->groupsInteractable() ? 1.f : 0.f);
        }
        for (const auto& item : ui().drawList()) {
            out.order.push_back(item.graphic->gameObject());
            out.graphics.push_back(item.graphic);
            out.values.insert(out.values.end(), {item.alpha, float(item.blocksRaycasts), float(item.sortingOrder),
                                                 float(item.onScreen)});
        }
        return out;
    }
};

// Settles the scene, applies the change and checks three things: it shows within the promised
// frames, it ends where a full layout would put it, and repeating it costs no further pass.
TEST_P(LayoutChangePaths, IsLaidOutInTheNextFrameAndOnlyOnce) {
    const LayoutChangeCase& c = GetParam();
    Build(c.kind);
    if (c.prepare) c.prepare(s);
    Settle();
    // The first call absorbs building and preparing; this one has to be 0, or the checks below
    // would pass without the change being noticed.
    ASSERT_EQ(Settle(), 0) << "an idle interface is laid out again";
    const Snapshot before = Snap();

    const long long passes = ui().layoutPasses();
    c.change(s);
    // Exactly the frames the case allows, not a full settle, so a change that is picked up late
    // fails here.
    Step(c.frames);
    EXPECT_GT(ui().layoutPasses(), passes) << "the change waited";
    EXPECT_NE(Snap(), before) << "the next frame shows nothing of the change";

    Settle();
    const Snapshot settled = Snap();
    // Forces a complete layout with nothing changed. If the settled result depended on a stale
    // value, the two snapshots would differ.
    ui().Layout();
    EXPECT_EQ(Snap(), settled) << "a full layout places things elsewhere";
    EXPECT_EQ(Settle(), 0) << "the settled interface keeps being laid out";

    // The same change again is no change.
    c.change(s);
    EXPECT_EQ(Settle(), 0);
    // Undoes the ScreenSize case; for the others it sets the size they already have.
    Screen::SetSize(1280, 720);
}

// Several cases prepare a state in which the change can be seen. Right padding only moves children
// aligned to the right, and a constraint count needs a fixed constraint to act on. A reference of
// 1280 by 360 on a 1280 by 720 screen gives a width ratio of 1 and a height ratio of 2, so
// matching the other side changes the scale.
const LayoutChangeCase kLayoutChangeCases[] = {
    // Rectangles.
    {"RectSize", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetSizeDelta({300, 200}); }},
    {"RectPosition", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetAnchoredPosition({50, 20}); }},
    {"RectAnchors", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetAnchors({0, 0}, {1, 1}); }},
    {"RectAnchorMin", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetAnchorMin({0.2f, 0.5f}); }},
    {"RectAnchorMax", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetAnchorMax({0.8f, 0.5f}); }},
    {"RectPivot", Kind::Vertical, nullptr, [](Scene& s) { s.panelRect->SetPivot({0, 1}); }},
    {"RectSizeWithAnchors", Kind::Vertical, nullptr,
     [](Scene& s) { s.panelRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250); }},
    {"ChildRectSize", Kind::Vertical, nullptr, [](Scene& s) { s.a->GetComponent<RectTransform>()->SetSizeDelta({60, 90}); }},
    // Transforms written directly (a tween, a drag).
    {"TransformPosition", Kind::Vertical, nullptr, [](Scene& s) { s.panel->transform()->SetLocalPosition({120, 0, 0}); }},
    {"TransformWorldPosition", Kind::Vertical, nullptr, [](Scene& s) { s.panel->transform()->SetPosition({700, 300, 0}); }},
    {"TransformScale", Kind::Vertical, nullptr, [](Scene& s) { s.panel->transform()->SetLocalScale({0.5f, 0.5f, 1}); }},
    {"TransformRotation", Kind::Vertical, nullptr,
     [](Scene& s) { s.panel->transform()->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1))); }},
    // The hierarchy.
    {"Deactivated", Kind::Vertical, nullptr, [](Scene& s) { s.b->SetActive(false); }},
    {"Activated", Kind::Vertical, [](Scene& s) { s.b->SetActive(false); }, [](Scene& s) { s.b->SetActive(true); }},
    {"SiblingOrder", Kind::Vertical, nullptr, [](Scene& s) { s.c->transform()->SetAsFirstSibling(); }},
    {"ParentedIn", Kind::Vertical, nullptr, [](Scene& s) { s.loose->transform()->SetParent(s.panel->transform(), false); }},
    {"ParentedOut", Kind::Vertical, nullptr, [](Scene& s) { s.c->transform()->SetParent(nullptr, false); }},
    {"ParentedAcross", Kind::Vertical, nullptr, [](Scene& s) { s.c->transform()->SetParent(s.b->transform(), false); }},
    // Components switched, added and removed.
    {"GroupSwitchedOff", Kind::Vertical, [](Scene& s) { s.group->alpha = 0.5f; }, [](Scene& s) { s.group->SetEnabled(false); }},
    {"LayoutSwitchedOn", Kind::Vertical, [](Scene& s) { s.layout->SetEnabled(false); },
     [](Scene& s) { s.layout->SetEnabled(true); }},
    {"GraphicSwitchedOff", Kind::Vertical, nullptr, [](Scene& s) { s.b->GetComponent<UiImage>()->SetEnabled(false); }},
    {"InnerCanvasSwitchedOff", Kind::Vertical, [](Scene& s) { s.inner->SetOverrideSorting(true, 7); },
     [](Scene& s) { s.inner->SetEnabled(false); }},
    {"GraphicAdded", Kind::Vertical, nullptr, [](Scene& s) {
         // The object starts with one image: the first run adds a second, and the repeated run
         // finds two and does nothing.
         if (s.c->GetComponents<UiImage>().size() < 2) s.c->AddComponent<UiImage>();
     }},
    {"GraphicRemoved", Kind::Vertical, nullptr, [](Scene& s) {
         // On the repeated run the image is already gone, and the null check turns it into no
         // change.
         if (auto* image = s.b->GetComponent<UiImage>()) Destroy(image);
     }, 2},
    {"GraphicReplaced", Kind::Vertical, nullptr, [](Scene& s) {
         // The text marks the swap as done; without this check the repeated run would add another
         // one.
         if (s.b->GetComponent<Text>()) return;
         // The old image stays on the object until the end of the frame, next to the new text, so
         // this case gets 2 frames.
         Destroy(s.b->GetComponent<UiImage>());
         s.b->AddComponent<Text>();
     }, 2},
    {"GroupAdded", Kind::Vertical, nullptr, [](Scene& s) {
         // The alpha of 0.5 is what makes the new group show in the snapshot. The repeated run
         // finds the group and leaves it alone.
         if (!s.c->GetComponent<CanvasGroup>()) s.c->AddComponent<CanvasGroup>()->alpha = 0.5f;
     }},
    // Canvas settings.
    {"CanvasSortingOrder", Kind::Vertical, nullptr, [](Scene& s) { s.canvas->sortingOrder = 3; }},
    {"CanvasScaleFactor", Kind::Vertical, nullptr, [](Scene& s) { s.canvas->scaleFactor = 2.f; }},
    {"CanvasReferenceResolution", Kind::Vertical, nullptr, [](Scene& s) { s.canvas->referenceResolution = {640, 360}; }},
    {"CanvasMatchWidthOrHeight", Kind::Vertical, [](Scene& s) { s.canvas->referenceResolution = {1280, 360}; },
     [](Scene& s) { s.canvas->matchWidthOrHeight = 1.f; }},
    {"CanvasRenderMode", Kind::Vertical, nullptr, [](Scene& s) { s.canvas->renderMode = CanvasRenderMode::WorldSpace; }},
    {"InnerCanvasOverrideSorting", Kind::Vertical, [](Scene& s) { s.inner->sortingOrder = 7; },
     [](Scene& s) { s.inner->overrideSorting = true; }},
    {"InnerCanvasSortingOrder", Kind::Vertical, [](Scene& s) { s.inner->overrideSorting = true; },
     [](Scene& s) { s.inner->sortingOrder = -4; }},
    {"ScreenSize", Kind::Vertical, nullptr, [](Scene&) { Screen::SetSize(800, 600); }},
    // Canvas group settings.
    {"GroupAlpha", Kind::Vertical, nullptr, [](Scene& s) { s.group->alpha = 0.3f; }},
    {"GroupInteractable", Kind::Vertical, nullptr, [](Scene& s) { s.group->interactable = false; }},
    {"GroupBlocksRaycasts", Kind::Vertical, nullptr, [](Scene& s) { s.group->blocksRaycasts = false; }},
    {"GroupIgnoreParentGroups", Kind::Vertical, [](Scene& s) { s.group->alpha = 0.5f; },
     [](Scene& s) { s.bGroup->ignoreParentGroups = true; }},
    // Layout group settings, each kind.
    {"PaddingLeft", Kind::Vertical, nullptr, [](Scene& s) { s.layout->padding.left = 12.f; }},
    {"PaddingTop", Kind::Vertical, nullptr, [](Scene& s) { s.layout->padding.top = 12.f; }},
    {"PaddingRight", Kind::Horizontal, [](Scene& s) { s.layout->childAlignment = ChildAlignment::UpperRight; },
     [](Scene& s) { s.layout->padding.right = 12.f; }},
    {"PaddingBottom", Kind::Vertical, [](Scene& s) { s.layout->childAlignment = ChildAlignment::LowerLeft; },
     [](Scene& s) { s.layout->padding.bottom = 12.f; }},
    {"PaddingWhole", Kind::Grid, nullptr, [](Scene& s) { s.layout->padding = RectOffset{5.f, 6.f, 7.f, 8.f}; }},
    {"ChildAlignment", Kind::Vertical, nullptr, [](Scene& s) { s.layout->childAlignment = ChildAlignment::MiddleCenter; }},
    {"VerticalSpacing", Kind::Vertical, nullptr, [](Scene& s) { s.vertical->spacing = 9.f; }},
    {"VerticalChildControlWidth", Kind::Vertical, nullptr, [](Scene& s) { s.vertical->childControlWidth = true; }},
    {"VerticalFitHeight", Kind::Vertical, nullptr, [](Scene& s) { s.vertical->fitHeight = true; }},
    {"HorizontalSpacing", Kind::Horizontal, nullptr, [](Scene& s) { s.horizontal->spacing = 9.f; }},
    {"HorizontalChildControlHeight", Kind::Horizontal, nullptr, [](Scene& s) { s.horizontal->childControlHeight = true; }},
    {"GridCellSize", Kind::Grid, nullptr, [](Scene& s) { s.grid->cellSize = {50.f, 30.f}; }},
    {"GridSpacing", Kind::Grid, nullptr, [](Scene& s) { s.grid->spacing = {4.f, 6.f}; }},
    {"GridConstraint", Kind::Grid, nullptr, [](Scene& s) { s.grid->constraint = GridConstraint::FixedColumnCount; }},
    {"GridConstraintCount", Kind::Grid, [](Scene& s) { s.grid->constraint = GridConstraint::FixedRowCount; },
     [](Scene& s) { s.grid->constraintCount = 1; }},
};

// Names each test after its case, so one can be run by name. GoogleTest accepts only letters,
// digits and underscores here, and the names have to be unique.
INSTANTIATE_TEST_SUITE_P(Paths, LayoutChangePaths, ::testing::ValuesIn(kLayoutChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
