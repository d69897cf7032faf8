#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/tutorial/PlayerObjective.h"

namespace engine {
class Transform;
}

// Done when an object of a class appears under a parent (the delivered box at the delivery spot).
class HasObjectsOfType : public PlayerObjective {
    ENGINE_COMPONENT(HasObjectsOfType)
public:
    static void Reflect(engine::TypeBuilder<HasObjectsOfType>& t);

    engine::Ref<engine::Transform> Parent;
    std::string typeName = "Cardbox";  // the "TypeName" of the scene
    float timeoutCheck = 0.3f;
    bool checking = false;
    std::string typeToCheck;
    float lastCheckTime = 0.f;

    void SetActive() override;
    void HandleDone() override;
    void Update() override;
};
