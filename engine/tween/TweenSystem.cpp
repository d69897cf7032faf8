#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) { pending_.push_back(std::move(tween)); }

void TweenSystem::Update(float deltaTime) {
    if (!pending_.empty()) {
        active_.reserve(active_.size() + pending_.size());
        for (auto& t : pending_) active_.push_back(std::move(t));
        pending_.clear();
    }
    const double scaled = deltaTime;
    const double unscaled = Time::unscaledDeltaTime;
    // Callbacks may add tweens (to pending_) or kill any tween (marked dead); nothing is removed
    // from active_ until the loop is over.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& t = *active_[i];
        if (t.dead || t.nested || t.paused) continue;
        if (!t.LinksAlive()) {
            t.dead = true;  // its target is gone: it stops without callbacks
            continue;
        }
        t.Advance(t.unscaledTime ? unscaled : scaled);
    }
    std::erase_if(active_, [](const std::shared_ptr<TweenCore>& t) { return t->dead || t->nested; });
}

int TweenSystem::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Completing runs callbacks that may add tweens to pending_, so walk by index over copies.
    for (auto* list : {&active_, &pending_}) {
        std::vector<std::shared_ptr<TweenCore>> snapshot = *list;
        for (auto& t : snapshot) {
            if (t->dead || t->nested || !t->Touches(target)) continue;
            ++killed;
            if (complete) t->Complete();
            else t->dead = true;
        }
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (!t->dead && !t->nested && t->LinksAlive() && t->Touches(target)) return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (!t->dead && !t->nested) ++n;
    return n;
}

}  // namespace engine::tween
