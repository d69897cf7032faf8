#pragma once
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine::tween {

class TweenCore;

// Plays every tween of one world, once per frame after Update and the routines. Tweens made
// during a frame's tween step (in a callback) start on the next frame.
class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void Update(float deltaTime) override;

    void Add(std::shared_ptr<TweenCore> tween);
    // Kills (or completes) every tween that moves `target`, also inside sequences (the whole
    // sequence goes). Returns how many top-level tweens were stopped.
    int KillAll(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<TweenCore>> active_;
    std::vector<std::shared_ptr<TweenCore>> pending_;
};

}  // namespace engine::tween
