#pragma once
#include "engine/core/World.h"

namespace engine {

// New objects made while this lives wake together when it ends: one walk for a whole batch of
// copies instead of one per copy.
class ActivationBatch {
public:
    ActivationBatch() : world_(World::Current()) {
        if (world_) world_->SuspendActivation();
    }
    ~ActivationBatch() {
        if (world_) world_->ResumeActivation();
    }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

private:
    World* world_;
};

}  // namespace engine
