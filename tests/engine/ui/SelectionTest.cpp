#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// The tint always shows the control's state, also for a control that woke while its view was
// hidden (the welcome screen's button) and is shown later.
TEST_F(UiFixture, ASelectableShowsItsStateWheneverItsViewShows) {
    auto* view = Element("View", {0, 0}, {600, 400});
    auto* group = view->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->interactable = false;
    auto* go = Element("Button", {0, 0}, {200, 80}, view);
    auto* button = go->AddComponent<Button>();
    auto* image = go->GetComponent<UiImage>();
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor));

    group->alpha = 1.f;
    group->interactable = true;
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    EXPECT_TRUE(SameColor(image->tint, button->normalColor)) << "fully coloured once the view shows";

    struct Stage {
        const char* what;
        std::function<void()> act;
        SelectionState state;
    };
    Mouse& mouse = input().mouse();
    const Stage stages[] = {
        {"mouse over it", [&] { mouse.SetPosition(Screen({0, 0})); }, SelectionState::Highlighted},
        {"pressed", [&] { mouse.Press(MouseButton::Left); }, SelectionState::Pressed},
        {"released over it", [&] { mouse.Release(MouseButton::Left); }, SelectionState::Highlighted},
        {"mouse away", [&] { mouse.SetPosition(Screen({500, 300})); }, SelectionState::Selected},
        {"made unusable", [&] { button->SetInteractable(false); }, SelectionState::Disabled},
        {"usable again", [&] { button->SetInteractable(true); }, SelectionState::Selected},
        {"focus elsewhere", [&] { events().SetSelectedGameObject(nullptr); }, SelectionState::Normal},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.what);
        s.act();
        Step();
        EXPECT_EQ(button->currentSelectionState(), s.state);
    }
    EXPECT_TRUE(SameColor(image->tint, button->normalColor));

    // Hidden while highlighted: it shows normal, not highlighted, when it comes back.
    mouse.SetPosition(Screen({0, 0}));
    Step();
    view->SetActive(false);
    Step();
    mouse.SetPosition(Screen({500, 300}));
    Step();
    view->SetActive(true);
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
}

// The tint changes only when the state does, so the changes that happen away from the control
// must still reach it: a group switched before the first layout, a group switched while the
// control was hidden, a control made unusable through its own switch, and a tint another
// component changed meanwhile is left alone until the state changes again.
TEST_F(UiFixture, TheTintFollowsGroupChangesMadeAwayFromTheControl) {
    auto* view = Element("View", {0, 0}, {600, 400});
    auto* group = view->AddComponent<CanvasGroup>();
    group->interactable = false;
    auto* go = Element("Button", {0, 0}, {200, 80}, view);
    auto* button = go->AddComponent<Button>();
    auto* image = go->GetComponent<UiImage>();
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor)) << "tinted when it wakes";
    group->interactable = true;  // before any layout ran
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->normalColor)) << "group opened before the first layout";

    go->SetActive(false);
    Step();
    group->interactable = false;
    Step();
    go->SetActive(true);
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor)) << "shown again under a closed group";
    group->interactable = true;
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->normalColor)) << "group opened after it showed";

    // A nested group closing and a group above it ignoring its parents.
    auto* inner = Element("Inner", {0, 0}, {300, 200}, view);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    go->transform()->SetParent(inner->transform(), false);
    group->interactable = false;
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor));
    innerGroup->ignoreParentGroups = true;
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->normalColor)) << "the inner group ignores the closed one";
    innerGroup->SetEnabled(false);
    Step();
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor)) << "the inner group switched off";

    // Nothing changes: a tint set by someone else stays until the control's state changes.
    innerGroup->SetEnabled(true);
    Step();
    const Color custom{0.1f, 0.2f, 0.3f, 1.f};
    image->tint = custom;
    Step(3);
    EXPECT_TRUE(SameColor(image->tint, custom));
    button->SetInteractable(false);
    EXPECT_TRUE(SameColor(image->tint, button->disabledColor));
}

namespace {
// Three buttons: A and B side by side, C below A; D below B but hidden.
struct Panel {
    std::vector<Button*> buttons;
    std::vector<int> clicks = std::vector<int>(4, 0);
};
}  // namespace

TEST_F(UiFixture, TheKeyboardAndGamepadMoveTheFocusAndSubmitIt) {
    Panel p;
    const glm::vec2 at[4] = {{-150, 100}, {150, 100}, {-150, -100}, {150, -100}};
    for (int i = 0; i < 4; ++i) {
        auto* b = Element(std::string(1, char('A' + i)), at[i], {200, 80})->AddComponent<Button>();
        b->onClick.AddListener([&p, i] { ++p.clicks[size_t(i)]; });
        p.buttons.push_back(b);
    }
    p.buttons[3]->gameObject()->SetActive(false);
    auto* toggle = Element("Toggle", {-450, -300}, {100, 50})->AddComponent<Toggle>();
    Step();
    Keyboard& kb = input().keyboard();
    Gamepad& pad = input().gamepad();
    auto key = [&](Key k) {
        kb.Press(k);
        Step();
        kb.Release(k);
        Step();
    };
    auto selected = [&] { return events().currentSelectedGameObject(); };

    key(Key::RightArrow);
    EXPECT_EQ(selected(), nullptr) << "without a focus the arrows do nothing";
    key(Key::Tab);
    EXPECT_EQ(selected(), p.buttons[0]->gameObject()) << "Tab starts at the top left";
    EXPECT_TRUE(events().showsFocus());
    key(Key::RightArrow);
    EXPECT_EQ(selected(), p.buttons[1]->gameObject());
    key(Key::DownArrow);
    EXPECT_EQ(selected(), p.buttons[2]->gameObject()) << "the hidden one below is skipped for the nearest shown";
    key(Key::Enter);
    EXPECT_EQ(p.clicks, (std::vector<int>{0, 0, 1, 0}));
    key(Key::Space);
    EXPECT_EQ(p.clicks[2], 2);
    key(Key::Tab);
    EXPECT_EQ(selected(), toggle->gameObject());
    key(Key::Enter);
    EXPECT_TRUE(toggle->isOn());
    key(Key::Tab);
    EXPECT_EQ(selected(), p.buttons[0]->gameObject()) << "Tab wraps round";
    kb.Press(Key::LeftShift);
    key(Key::Tab);
    kb.Release(Key::LeftShift);
    EXPECT_EQ(selected(), toggle->gameObject()) << "Shift+Tab goes back";

    // The gamepad: a direction moves once when it starts; the stick counts past half way.
    events().SetSelectedGameObject(p.buttons[0]->gameObject());
    pad.WriteControl("dpad", {1.f, 0.f});
    Step(3);
    EXPECT_EQ(selected(), p.buttons[1]->gameObject());
    pad.WriteControl("dpad", {0.f, 0.f});
    pad.SetLeftStick({-0.3f, 0.f});
    Step();
    EXPECT_EQ(selected(), p.buttons[1]->gameObject());
    pad.SetLeftStick({-0.9f, 0.1f});
    Step();
    EXPECT_EQ(selected(), p.buttons[0]->gameObject());
    pad.SetLeftStick({0.f, 0.f});
    pad.SetButton("buttonSouth", true);
    Step();
    pad.SetButton("buttonSouth", false);
    Step();
    EXPECT_EQ(p.clicks[0], 1);

    // An unusable focus submits nothing; a press with the pointer moves the focus there.
    p.buttons[0]->SetInteractable(false);
    key(Key::Enter);
    EXPECT_EQ(p.clicks[0], 1);
    Tap(at[1]);
    EXPECT_EQ(selected(), p.buttons[1]->gameObject());
    EXPECT_FALSE(events().showsFocus()) << "no focus ring after a press with the pointer";
    key(Key::Enter);
    EXPECT_EQ(p.clicks[1], 1) << "only the press clicked it, not a stray Enter after it";
    key(Key::LeftArrow);
    EXPECT_EQ(selected(), p.buttons[1]->gameObject()) << "the first arrow shows the focus where it is";
    EXPECT_TRUE(events().showsFocus());
    key(Key::Enter);
    EXPECT_EQ(p.clicks[1], 2);
    Tap({500, 300});
    EXPECT_EQ(selected(), nullptr);
}
