#include "engine/ui/EventSystem.h"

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
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool Receives(Component* c) {
    if (!c->IsAlive() || c->IsDestroying()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->IsActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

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
    input->LatchFrame(Time::frameCount);
    ui->EnsureLayout();
    for (const auto& e : input->pointerEventsThisFrame()) ProcessPointerEvent(e);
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
    for (const auto& hit : RaycastAll(p))
        if (hit.layer >= 0 && hit.layer < 32 && (mask & (1u << hit.layer))) return true;
    return false;
}

bool EventSystem::IsPointerPressed(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.pressed;
}

void EventSystem::ProcessPointerEvent(const RawPointerEvent& e) {
    PointerState& s = pointers_[e.pointerId];
    s.data.pointerId = e.pointerId;
    switch (e.type) {
        case RawPointerEvent::Type::Down:
            if (!s.pressed) Down(s, e.position);
            break;
        case RawPointerEvent::Type::Move: Move(s, e.position); break;
        case RawPointerEvent::Type::Up:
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
    s.pressed = true;

    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    d.rawPointerPress = hit;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    if (!hit) return;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.clickCount = 1;

    GameObject* drag = FindHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& s, glm::vec2 p) {
    PointerEventData& d = s.data;
    d.delta = p - d.position;
    d.position = p;
    if (!s.pressed) return;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        const bool past = !d.useDragThreshold || glm::length(p - d.pressPosition) >= pixelDragThreshold;
        if (!past) return;
        d.pointerCurrentRaycast = Ui() ? Ui()->RaycastTop(p) : RaycastResult{};
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        GameObject* press = d.pointerPress.Get();
        if (press && press != drag) {
            // The drag belongs to something else (a list behind a button): the button is let go.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    if (d.dragging && d.pointerDrag) {
        Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Up(PointerState& s, glm::vec2 p) {
    PointerEventData& d = s.data;
    d.position = p;
    d.pointerCurrentRaycast = Ui() ? Ui()->RaycastTop(p) : RaycastResult{};
    s.pressed = false;

    GameObject* press = d.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickTarget = over ? FindHandler<IPointerClickHandler>(over) : nullptr;
    press = d.pointerPress.Get();  // the up handler may have destroyed it
    if (press && press == clickTarget && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });

    if (d.dragging && d.pointerDrag) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace engine
