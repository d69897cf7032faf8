/*
 * Turns physics contacts into disposal: collisions and trigger entries both lead to HandleObject,
 * which looks for an ITrashable on the touched object or its parents and has it trashed at
 * trashPoint.
 */
#include "game/store/TrashBin.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/player/ITrashable.h"
#include "game/player/InteractionSystem.h"

ENGINE_REGISTER_COMPONENT(TrashBin);

void TrashBin::Reflect(engine::TypeBuilder<TrashBin>& t) {
    t.Inherit<Interactable>();
    t.Field("trashPoint", &TrashBin::trashPoint);
}

void TrashBin::OnCollisionEnter(const engine::Collision& collision) { HandleObject(collision.gameObject()); }

void TrashBin::OnTriggerEnter(engine::Collider* other) {
    if (other) HandleObject(other->gameObject());
}

void TrashBin::HandleObject(engine::GameObject* object) {
    if (!object || object->layer() != InteractionSystem::InteractionLayer) return;
    engine::Log::Info(fmt::format("Has interaction {} {}", object->name(), engine::Time::time));
    // The touched object may be just a part of the trashable one, so the search climbs towards the
    // root.
    for (engine::Transform* t = object->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* trashable = dynamic_cast<ITrashable*>(c.get());
            if (!trashable) continue;
            // The first trashable found decides alone: if it refuses, the search still ends and
            // its parents are not asked.
            if (trashable->CanBeTrashed()) trashable->TrashIt(trashPoint.Get());
            return;
        }
    }
}
