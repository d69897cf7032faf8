#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"

#include "engine/ui/UiSystem.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
// Records every pointer event it gets.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    std::vector<std::string> seen;
    glm::vec2 lastDelta{0.f}, lastPosition{0.f}, lastPress{0.f};
    void Note(const char* what, PointerEventData& e) {
        seen.push_back(what);
        lastDelta = e.delta;
        lastPosition = e.position;
        lastPress = e.pressPosition;
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};
using Seen = std::vector<std::string>;
}  // namespace

TEST_F(UiFixture, PressAndReleaseOverAButtonClicksOnce) {
    auto* go = Element("Button", {0, 0}, {100, 50});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    FingerDown({10, 5});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 0);
    FingerUp({12, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Released elsewhere: no click. Pressed elsewhere and released over it: no click either.
    FingerDown({0, 0});
    FingerUp({300, 0});
    FingerDown({300, 0});
    FingerUp({0, 0});
    EXPECT_EQ(clicks, 1);

    // The mouse works the same way.
    input().mouse().SetPosition(Screen({-40, 20}));
    input().mouse().Press(MouseButton::Left);
    Step();
    input().mouse().Release(MouseButton::Left);
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, UnusableButtonsDoNotClick) {
    auto* go = Element("Button", {0, 0}, {100, 50});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->blocksRaycasts = false;  // the pointer passes through the whole canvas
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, DragEventsCarryPositionDeltaAndPressPosition) {
    auto* go = Element("Pad", {0, 0}, {400, 400});
    auto* rec = go->AddComponent<Recorder>();
    Step();
    FingerDown({0, 0});
    FingerMove({4, 0});  // under the threshold
    EXPECT_EQ(rec->seen, (Seen{"down"}));
    FingerMove({20, 0});
    EXPECT_EQ(rec->seen, (Seen{"down", "begin", "drag"}));
    EXPECT_EQ(rec->lastDelta, glm::vec2(16, 0));
    EXPECT_EQ(rec->lastPress, Screen({0, 0}));
    FingerMove({20, -30});
    EXPECT_EQ(rec->lastDelta, glm::vec2(0, -30));
    EXPECT_EQ(rec->lastPosition, Screen({20, -30}));
    FingerUp({20, -30});
    // The drag started on the element that also takes clicks, so the click still comes.
    EXPECT_EQ(rec->seen, (Seen{"down", "begin", "drag", "drag", "up", "click", "end"}));
}

TEST_F(UiFixture, EventsToADestroyedElementAreDropped) {
    auto* go = Element("Button", {0, 0}, {100, 50});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    FingerDown({0, 0});
    Destroy(go);
    Step();  // destroyed at the end of this frame
    FingerUp({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events().RaycastAll(Screen({0, 0})).empty());

    // Destroyed at once while pressed, then released: nothing, and no crash.
    auto* pad = Element("Pad", {0, 0}, {100, 100});
    pad->AddComponent<Recorder>();
    Step();
    FingerDown({0, 0});
    DestroyImmediate(pad);
    FingerMove({50, 0});
    FingerUp({50, 0});
}

TEST_F(UiFixture, RaycastReturnsEveryHitTopFirstWithItsLayer) {
    auto* back = Element("Back", {0, 0}, {400, 400});
    auto* front = Element("Front", {0, 0}, {100, 100});
    front->SetLayer(13);
    auto* child = Element("Badge", {0, 0}, {20, 20}, back);  // a child of Back, under Front
    Step();
    auto hits = events().RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.Get(), front);
    EXPECT_EQ(hits[0].layer, 13);
    EXPECT_EQ(hits[1].gameObject.Get(), child);
    EXPECT_EQ(hits[2].gameObject.Get(), back);
    EXPECT_GT(hits[0].depth, hits[1].depth);

    // Pointer over the interface, by layer: only elements on layer 13 under it -> false.
    back->SetActive(false);
    input().mouse().SetPosition(Screen({0, 0}));
    Step();
    EXPECT_TRUE(events().IsPointerOverUI());
    EXPECT_FALSE(events().IsPointerOverUI(~(1u << 13)));
    back->SetActive(true);
    Step();
    EXPECT_TRUE(events().IsPointerOverUI(~(1u << 13)));
    input().mouse().SetPosition(Screen({500, 300}));
    Step();
    EXPECT_FALSE(events().IsPointerOverUI());

    // A graphic that is not a raycast target lets the pointer through.
    front->GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(events().RaycastAll(Screen({0, 0})).size(), 2u);
}

TEST_F(UiFixture, SortOverrideDrawsAndHitsOnTop) {
    auto* hand = Element("Hand", {0, 0}, {50, 50});
    auto* panel = Element("Panel", {0, 0}, {300, 300});  // later sibling: drawn over the hand
    Step();
    EXPECT_EQ(events().RaycastAll(Screen({0, 0}))[0].gameObject.Get(), panel);
    auto* handCanvas = hand->AddComponent<Canvas>();
    handCanvas->SetOverrideSorting(true, 1000);
    Step();
    auto hits = events().RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), hand);
    EXPECT_EQ(hits[0].sortingOrder, 1000);
    handCanvas->SetOverrideSorting(false, 0);
    Step();
    EXPECT_EQ(events().RaycastAll(Screen({0, 0}))[0].gameObject.Get(), panel);

    // Root canvases sort among themselves the same way.
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = -5;
    Element("Behind", {0, 0}, {600, 600}, overlay);
    Step();
    EXPECT_EQ(events().RaycastAll(Screen({0, 0})).back().gameObject->name(), "Behind");
}

TEST_F(UiFixture, MasksClipWhatTheyHold) {
    auto* viewport = Element("Viewport", {0, 0}, {100, 100});
    viewport->AddComponent<RectMask>();
    Element("Item", {0, 80}, {100, 100}, viewport);  // half outside the viewport
    Step();
    EXPECT_EQ(events().RaycastAll(Screen({0, 40})).size(), 2u);
    EXPECT_TRUE(events().RaycastAll(Screen({0, 100})).empty());
}

TEST_F(UiFixture, WorldSpaceCanvasesTakeTheMainCamerasRay) {
    auto* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    camObject->transform()->SetPosition({0, 0, -10});  // looking along +Z at the board
    auto* board = GameObject::Create("Fuel Board");
    auto* c = board->AddComponent<Canvas>();
    c->renderMode = CanvasRenderMode::WorldSpace;
    board->GetComponent<RectTransform>()->SetSizeDelta({4, 2});
    auto* button = Element("Order", {1, 0}, {1, 1}, board);  // a metre right of the centre
    Step();
    // The screen centre looks at the board's centre: nothing there but the board itself
    // (it has no graphic); the button lies to the right.
    EXPECT_TRUE(events().RaycastAll(Screen({0, 0})).empty());
    const glm::vec3 right = camObject->GetComponent<Camera>()->WorldToScreenPoint({1, 0, 0});
    auto hits = events().RaycastAll({right.x, right.y});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), button);
    camObject->transform()->SetPosition({0, 0, 10});  // behind the board, looking away
    Step();
    EXPECT_TRUE(events().RaycastAll({right.x, right.y}).empty());
}
