#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// A floating label over a customer's head, turned to face the player's camera.
class Info3dObject : public engine::Behaviour {
    ENGINE_COMPONENT(Info3dObject)
public:
    static void Reflect(engine::TypeBuilder<Info3dObject>& t);
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Transform> tracked;

    static constexpr float kPopSeconds = 0.3f;

    void Start() override;
    void Update() override;
    void SetLabel(const std::string& lab);
    void SetTracking(engine::Transform* tr);

private:
    void Face();
};
