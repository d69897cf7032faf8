#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/store/OnMoveDone.h"

// Moves a person: along a navigation-mesh path with an arrival callback, or in a straight timed
// line that ends with the person gone (passers-by).
class WalkingClient : public engine::Behaviour {
    ENGINE_COMPONENT(WalkingClient)
public:
    // Below this remaining distance a navigation move has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::tween::TweenHandle tw;
    float agentSpeed = 3.5f;
    OnMoveDone moveDone;
    bool checkDestinationReached = false;

    static void Reflect(engine::TypeBuilder<WalkingClient>& t);
    void Awake() override;
    void Update() override;

    // Starts a navigation move; only a complete path is accepted, otherwise nothing changes.
    bool TryMove(glm::vec3 destination, OnMoveDone onMoveDone);
    // Whether a complete path leads there, without starting or changing any move.
    bool HasCompletePath(glm::vec3 destination) const;
    void GoToLinear(glm::vec3 destination);
    void DestroyMe();
};
