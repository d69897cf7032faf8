#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class ProgressBar;

// The store level number with the progress towards the next level.
class StoreLevelView : public engine::Behaviour {
    ENGINE_COMPONENT(StoreLevelView)
public:
    static void Reflect(engine::TypeBuilder<StoreLevelView>& t);
    engine::Ref<engine::Text> label;
    engine::Ref<ProgressBar> progress;
    int lastLevel = 1;

    void Start() override;
    // `lev` is the level as shown, `val` the share of the way to the next one (0 to 1).
    void UpdateValue(int lev, float val);

private:
    void ShowLabel();
};
