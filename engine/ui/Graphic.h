#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/InterfaceRole.h"

namespace engine {

class RectTransform;

// Something an interface element draws: a colour over its rectangle. Raycast targets are what
// the pointer hits.
class Graphic : public Behaviour {
public:
    Graphic() { SetInterfaceRole(kGraphicRole); }
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color = Color::White();
    bool raycastTarget = true;

    // A multiplier set by controls for their pressed and disabled looks (not authored).
    Color tint = Color::White();

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
