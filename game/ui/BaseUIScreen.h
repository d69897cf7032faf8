#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/views/AnimatedView.h"

// Common base of every screen: a component over the animated view container on its own object.
class BaseUIScreen : public engine::Behaviour {
    ENGINE_COMPONENT(BaseUIScreen)
public:
    static void Reflect(engine::TypeBuilder<BaseUIScreen>& t);

    engine::Ref<engine::AnimatedView> view;

    // Creation step: caches the view of its own object.
    void Awake() override;
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
};
