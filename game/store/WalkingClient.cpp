/*
 * Offers two separate ways to move. TryMove gives the agent a path and arms
 * checkDestinationReached; Update then watches the remaining distance, stops the agent and runs
 * the callback. GoToLinear leaves the agent out and tweens the transform, destroying the object on
 * completion.
 */
#include "game/store/WalkingClient.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(WalkingClient);

void WalkingClient::Reflect(engine::TypeBuilder<WalkingClient>& t) { t.Field("agentSpeed", &WalkingClient::agentSpeed); }

void WalkingClient::Awake() { agent = GetComponent<engine::NavMeshAgent>(); }

void WalkingClient::Update() {
    if (!checkDestinationReached || !agent) return;
    if (agent->remainingDistance() >= kArrivalDistance) return;
    agent->ResetPath();
    checkDestinationReached = false;
    // The callback may start the next move, which arms the check again.
    OnMoveDone done = std::move(moveDone);
    // Moving from a callable need not leave it empty. It is cleared before the call, not after, so
    // a callback stored by a new move survives.
    moveDone = nullptr;
    if (done) done();
}

bool WalkingClient::TryMove(glm::vec3 destination, OnMoveDone onMoveDone) {
    if (!agent) return false;
    engine::NavMeshPath path;
    if (!agent->CalculatePath(destination, path) || path.status() != engine::NavMeshPathStatus::PathComplete)
        return false;
    checkDestinationReached = true;
    // A move accepted while another is under way replaces its callback, which then never runs.
    moveDone = std::move(onMoveDone);
    agent->SetPath(path);
    return true;
}

bool WalkingClient::HasCompletePath(glm::vec3 destination) const {
    if (!agent) return false;
    engine::NavMeshPath path;
    return agent->CalculatePath(destination, path) && path.status() == engine::NavMeshPathStatus::PathComplete;
}

void WalkingClient::GoToLinear(glm::vec3 destination) {
    float distance = glm::length(destination - transform()->position());
    // At the default speed of 3.5, a distance of 7 takes 2 seconds. The 0.01 floor keeps the
    // duration above zero when the person is already there.
    float seconds = std::max(distance, 0.01f) / agentSpeed;
    tw = engine::tween::Move(transform(), destination, seconds)
             .SetEase(engine::tween::Ease::Linear)
             .SetLink(this)
             .OnComplete([this] { DestroyMe(); });
}

void WalkingClient::DestroyMe() { engine::Destroy(gameObject()); }
