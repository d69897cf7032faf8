/*
 * Builds a path tween from the waypoints' positions at the moment CreateWaypointsFollow is called,
 * and keeps its handle for Pause and Resume. The follower jumps to the first waypoint and the
 * tween carries it through the rest. The positions are copied, so moving a waypoint later does not
 * change a running path.
 */
#include "game/scene/WaypointsFollower.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(WaypointsFollower);

void WaypointsFollower::Reflect(engine::TypeBuilder<WaypointsFollower>& t) {
    t.Field("follower", &WaypointsFollower::follower);
    t.Field("waypoints", &WaypointsFollower::waypoints);
    t.Field("duration", &WaypointsFollower::duration);
    t.Field("pathType", &WaypointsFollower::pathType);
    t.Field("pathMode", &WaypointsFollower::pathMode);
    t.Field("resolution", &WaypointsFollower::resolution);
    t.Method("CreateWaypointsFollow", &WaypointsFollower::CreateWaypointsFollow);
    t.Method("Pause", &WaypointsFollower::Pause);
    t.Method("Resume", &WaypointsFollower::Resume);
}

void WaypointsFollower::CreateWaypointsFollow() {
    std::vector<glm::vec3> points;
    points.reserve(waypoints.size());
    // Unset entries are left out, so the path joins their neighbours directly.
    for (const auto& w : waypoints)
        if (engine::Transform* p = w.Get()) points.push_back(p->position());
    engine::Transform* target = follower.Get();
    // Both front() and begin() + 1 below need at least one point.
    if (points.empty() || !target) return;
    // With waypoints A, B and C the follower is put at A, and `ahead` holds B and C.
    target->SetPosition(points.front());
    // The tween runs from where the follower stands, which is already the first waypoint.
    std::vector<glm::vec3> ahead(points.begin() + 1, points.end());
    tweener = engine::tween::Path(target, std::move(ahead), duration, pathType, pathMode, resolution,
                                  pathMode != engine::tween::PathMode::Ignore)
                  .SetLink(this)
                  .OnWaypointChange([](int) { engine::Log::Info("OnWaypointChange"); });
}

// Acts on the tween of the latest CreateWaypointsFollow call.
void WaypointsFollower::Pause() { tweener.Pause(); }

void WaypointsFollower::Resume() { tweener.Play(); }
