/*
 * Turns latched input into calls on interface handlers. BeginFrame latches the devices, brings the
 * layout up to date, then plays the pointer events in order, followed by the wheel and the keys.
 * Each pointer id keeps a PointerState between events: Down records the press and drag targets
 * there, and Move and Up act on them. Keys work on a single focus, which pointer presses also move
 * through SetSelectedGameObject. Targets are found by walking up from the object hit and are
 * called through Execute, which tolerates objects being destroyed by the handlers it runs.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RawPointerEvent.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// A Behaviour must be enabled as well as active; any other component only needs an active object.
bool Receives(Component* c) {
    if (!c->IsAlive() || c->IsDestroying()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->IsActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

// A handler that cannot receive now does not count, so FindHandler passes over a disabled one and
// goes on to the parents.
template <class H>
bool Handles(GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return true;
    return false;
}

// The nearest object from `go` upwards that has a live handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (g->IsAlive() && Handles<H>(g)) return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls every handler of kind H on the object. Handlers may destroy things, so each one is
// checked just before it runs.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go || !go->IsAlive()) return false;
    // The targets are gathered before any call, because a handler that adds or removes components
    // would upset a walk over the live list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& t : targets) {
        Component* c = t.Get();
        if (!c || !Receives(c)) continue;
        call(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

UiSystem* Ui() {
    World* w = World::Current();
    return w ? w->FindSystem<UiSystem>() : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::BeginFrame(float) {
    World* w = World::Current();
    if (!w) return;
    // Systems are only looked up here: making one while the world walks its systems is unsafe.
    auto* input = w->FindSystem<InputSystem>();
    auto* ui = w->FindSystem<UiSystem>();
    if (!input || !ui) return;
    // Latching comes first because the event list, wheel and key states below are read for this
    // frame; the layout must be ready before the first raycast.
    input->LatchFrame(Time::frameCount);
    ui->EnsureLayout();
    for (const auto& e : input->pointerEventsThisFrame()) ProcessPointerEvent(e);
    const glm::vec2 wheel = input->mouse().scroll();
    if (wheel != glm::vec2(0.f)) ProcessScroll(input->mouse().position(), wheel);
    ProcessKeys(*input);
}

void EventSystem::ProcessScroll(glm::vec2 p, glm::vec2 wheel) {
    UiSystem* ui = Ui();
    if (!ui) return;
    GameObject* hit = ui->RaycastTop(p).gameObject.Get();
    GameObject* target = hit ? FindHandler<IScrollHandler>(hit) : nullptr;
    if (!target) return;
    // Built afresh rather than taken from the mouse's PointerState, so scrolling during a press
    // leaves the press and drag data alone.
    PointerEventData d;
    d.pointerId = RawPointerEvent::kMouseId;
    d.position = p;
    d.scrollDelta = wheel;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    GameObject* now = hit ? FindHandler<IPointerEnterHandler>(hit) : nullptr;
    GameObject* before = s.hovered.Get();
    // Handlers are compared, not the raw hits, so moving between two children of one button sends
    // neither exit nor enter. A destroyed object reads as null here and gets no exit.
    if (now == before) return;
    // Stored before the calls, so a handler that asks for another hover update is compared with
    // the new object.
    s.hovered = now;
    if (before) Execute<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    if (now) Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* go, bool showFocus) {
    // Set before the early return, so choosing the same object again can still show or hide the
    // focus ring. Clearing the focus always hides it.
    showFocus_ = go && showFocus;
    GameObject* before = selected_.Get();
    if (go == before) return;
    // Changed before either callback, so OnDeselect already finds the new object selected.
    selected_ = go;
    if (before) Execute<IDeselectHandler>(before, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<Selectable*> EventSystem::FocusCandidates() {
    std::vector<Selectable*> out;
    UiSystem* ui = Ui();
    World* world = World::Current();
    if (!ui || !world) return out;
    // Rectangles that are on the screen and not fully transparent; a control outside this set
    // cannot take the focus.
    std::unordered_set<const RectTransform*> drawn;
    for (const auto& item : ui->drawList())
        if (item.onScreen && item.alpha > 0.f) drawn.insert(item.rect);
    for (Selectable* s : Selectable::AllSelectables()) {
        if (s->gameObject()->world() != world || !s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        const Graphic* g = s->targetGraphic.Get();
        // Either rectangle will do, since a control may have no graphic of its own and show itself
        // only through targetGraphic.
        if (drawn.count(s->rectTransform()) || (g && drawn.count(g->rectTransform()))) out.push_back(s);
    }
    return out;
}

// Also null when the selected object is hidden, disabled or locked just now. Navigate and Submit
// then do nothing, though selected_ itself is kept.
Selectable* EventSystem::SelectedCandidate(const std::vector<Selectable*>& candidates) const {
    GameObject* go = selected_.Get();
    if (!go) return nullptr;
    for (Selectable* s : candidates)
        if (s->gameObject() == go) return s;
    return nullptr;
}

namespace {
glm::vec2 CentreOf(Selectable* s) {
    glm::vec2 c[4];
    s->rectTransform()->GetScreenCorners(c);
    // The mean of the four corners is the middle even when the rectangle is rotated.
    return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}
}  // namespace

bool EventSystem::Navigate(glm::vec2 direction) {
    if (direction == glm::vec2(0.f)) return false;
    const auto candidates = FocusCandidates();
    Selectable* from = SelectedCandidate(candidates);
    if (!from) return false;
    if (!showFocus_) {
        // Selected by a press with the pointer: the first key shows where the focus is.
        showFocus_ = true;
        return true;
    }
    const glm::vec2 dir = glm::normalize(direction);
    const glm::vec2 origin = CentreOf(from);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : candidates) {
        if (s == from) continue;
        const glm::vec2 to = CentreOf(s) - origin;
        const float along = glm::dot(dir, to);
        // Drops everything level with or behind the origin, including a control with the same
        // centre, so the division below never meets a zero distance.
        if (along <= 0.f) continue;
        // Nearer and straighter ahead wins: cos(angle) / distance.
        const float score = along / glm::dot(to, to);
        // Going right, a control at (100, 0) from the origin scores 0.01, one as far away at (60,
        // 80) scores 0.006, and a nearer one at (40, 20) scores 0.02 and wins. On a tie the
        // earlier candidate stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (!best) return false;
    SetSelectedGameObject(best->gameObject());
    return true;
}

bool EventSystem::NavigateNext(bool backwards) {
    auto candidates = FocusCandidates();
    if (candidates.empty()) return false;
    // Reading order: rows from the top of the screen, each from the left.
    std::vector<std::pair<glm::vec2, Selectable*>> order;
    for (Selectable* s : candidates) order.emplace_back(CentreOf(s), s);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) > 4.f) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    Selectable* from = SelectedCandidate(candidates);
    // This start is kept when no candidate has the focus: Tab takes the first control and
    // Shift+Tab the last.
    size_t next = backwards ? order.size() - 1 : 0;
    // Adding the size before stepping back keeps the unsigned index from going below zero: with
    // five controls, back from 0 is (0 + 5 - 1) % 5 = 4.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].second == from) next = backwards ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
    SetSelectedGameObject(order[next].second->gameObject());
    return true;
}

bool EventSystem::Submit() {
    const auto candidates = FocusCandidates();
    Selectable* s = SelectedCandidate(candidates);
    // A control pressed with the pointer is not pressed again by a stray Enter or Space.
    if (!s || !showFocus_) return false;
    // True only if at least one handler could receive the call.
    return Execute<ISubmitHandler>(s->gameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
}

void EventSystem::ProcessKeys(InputSystem& input) {
    Keyboard& kb = input.keyboard();
    if (kb.WasPressedThisFrame(Key::Tab)) NavigateNext(kb.IsPressed(Key::LeftShift) || kb.IsPressed(Key::RightShift));
    // Screen y grows upwards, so the up arrow is +1.
    if (kb.WasPressedThisFrame(Key::UpArrow)) Navigate({0.f, 1.f});
    if (kb.WasPressedThisFrame(Key::DownArrow)) Navigate({0.f, -1.f});
    if (kb.WasPressedThisFrame(Key::LeftArrow)) Navigate({-1.f, 0.f});
    if (kb.WasPressedThisFrame(Key::RightArrow)) Navigate({1.f, 0.f});

    // The d-pad, else the left stick pushed past half way, as one of four directions; a
    // direction moves the focus once, when it starts.
    Gamepad& pad = input.gamepad();
    glm::vec2 v = pad.dpad();
    if (v == glm::vec2(0.f)) v = pad.leftStick();
    glm::ivec2 dir(0);
    // A stick at (0.6, 0.3) becomes (1, 0), while (0.5, 0) is still at rest. An exact diagonal
    // counts as vertical.
    if (std::max(std::fabs(v.x), std::fabs(v.y)) > 0.5f) {
        if (std::fabs(v.x) > std::fabs(v.y)) dir.x = v.x > 0.f ? 1 : -1;
        else dir.y = v.y > 0.f ? 1 : -1;
    }
    // Holding a direction moves once. Letting go stores zero, which lets the same direction fire
    // again, and rolling straight from right to up also counts as a new start.
    if (dir != lastPadDirection_ && dir != glm::ivec2(0)) Navigate(glm::vec2(dir));
    lastPadDirection_ = dir;

    const InputControl* south = pad.buttonSouth();
    if (kb.WasPressedThisFrame(Key::Enter) || kb.WasPressedThisFrame(Key::Space) || (south && south->wasPressedThisFrame()))
        Submit();
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) {
    UiSystem* ui = Ui();
    return ui ? ui->RaycastAll(p) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverUI(std::uint32_t mask) {
    InputSystem* input = InputSystem::Current();
    return input && IsPointerOverUI(input->pointerPosition(), mask);
}

bool EventSystem::IsPointerOverUI(glm::vec2 p, std::uint32_t mask) {
    // The range check keeps the shift within the 32 bits of the mask; a layer outside it never
    // matches. Layer 2 needs bit value 4.
    for (const auto& hit : RaycastAll(p))
        if (hit.layer >= 0 && hit.layer < 32 && (mask & (1u << hit.layer))) return true;
    return false;
}

bool EventSystem::IsPointerPressed(int id) const {
    // Looked up with find, so asking about an unknown pointer does not create a state for it.
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.pressed;
}

void EventSystem::ProcessPointerEvent(const RawPointerEvent& e) {
    // The first event of a pointer creates its state. References into a std::map survive later
    // insertions, so s stays valid if a handler routes an event for another pointer.
    PointerState& s = pointers_[e.pointerId];
    s.data.pointerId = e.pointerId;
    switch (e.type) {
        case RawPointerEvent::Type::Down:
            if (!s.pressed) Down(s, e.position);
            break;
        case RawPointerEvent::Type::Move: Move(s, e.position); break;
        case RawPointerEvent::Type::Up:
            // A release at a new place is played as a move first, so hover and drag catch up
            // before the press ends.
            if (s.data.position != e.position) Move(s, e.position);
            if (s.pressed) Up(s, e.position);
            break;
    }
}

void EventSystem::Down(PointerState& s, glm::vec2 p) {
    PointerEventData& d = s.data;
    d.delta = glm::vec2(0.f);
    d.position = p;
    d.pressPosition = p;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pointerCurrentRaycast = Ui() ? Ui()->RaycastTop(p) : RaycastResult{};
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Set even when nothing was hit; further Down events for this pointer are ignored until its
    // Up.
    s.pressed = true;

    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    d.rawPointerPress = hit;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    UpdateHover(s, hit);
    // A press on empty space, or on something that cannot be selected, passes null and so clears
    // the focus. This runs before the pointer-down handlers, which can therefore select something
    // else.
    SetSelectedGameObject(hit ? FindHandler<ISelectHandler>(hit) : nullptr, false);
    if (!hit) return;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else press = FindHandler<IPointerClickHandler>(hit);
    // An object that handles only clicks takes the press too, without a pointer-down call, so that
    // Up can recognise it.
    d.pointerPress = press;
    d.clickCount = 1;

    GameObject* drag = FindHandler<IDragHandler>(hit);
    // May be another object than the press, such as a parent; Move settles which of them keeps the
    // pointer.
    d.pointerDrag = drag;
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& s, glm::vec2 p) {
    PointerEventData& d = s.data;
    // Measured from the previous event, not from the press.
    d.delta = p - d.position;
    d.position = p;
    // Only the mouse changes its hover while moving; a finger stays with what it entered at its
    // press.
    if (d.pointerId == RawPointerEvent::kMouseId && Ui()) UpdateHover(s, Ui()->RaycastTop(p).gameObject.Get());
    if (!s.pressed) return;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
        // away. With useDragThreshold off, the first move is enough.
        const bool past = !d.useDragThreshold || glm::length(p - d.pressPosition) >= pixelDragThreshold;
        if (!past) return;
        d.pointerCurrentRaycast = Ui() ? Ui()->RaycastTop(p) : RaycastResult{};
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // An object that takes both press and drag keeps its press, so it can still be clicked
        // when the drag ends over it.
        GameObject* press = d.pointerPress.Get();
        if (press && press != drag) {
            // The drag belongs to something else (a list behind a button): the button is let go.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // Without a press target, Up sends this object no second pointer-up.
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // The move that starts a drag also delivers its first OnDrag. The target is checked again
    // because the handlers above may have destroyed it.
    if (d.dragging && d.pointerDrag) {
        Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Up(PointerState& s, glm::vec2 p) {
    PointerEventData& d = s.data;
    d.position = p;
    d.pointerCurrentRaycast = Ui() ? Ui()->RaycastTop(p) : RaycastResult{};
    // Cleared before the handlers run, so IsPointerPressed is already false inside them.
    s.pressed = false;

    GameObject* press = d.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickTarget = over ? FindHandler<IPointerClickHandler>(over) : nullptr;
    press = d.pointerPress.Get();  // the up handler may have destroyed it
    // A click needs the object that took the press to be the nearest click handler under the
    // release point too; sliding off a button before letting go cancels it.
    if (press && press == clickTarget && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });

    // Comes after pointer-up and click, both of which still see dragging as true.
    if (d.dragging && d.pointerDrag) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    // The press data is wiped only after the last callback, since the handlers are given this same
    // data.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    if (d.pointerId != RawPointerEvent::kMouseId) UpdateHover(s, nullptr);  // a lifted finger is nowhere
}

}  // namespace engine
