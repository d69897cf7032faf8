#pragma once
#include "engine/core/Event.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control. A click flips it; in a group, switching one on switches the others off,
// and the last one on stays on unless the group allows all off. `graphic` (the check mark) is
// shown while on. onValueChanged carries the new value and runs only on a change.
class Toggle : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
               public ISubmitHandler {
    ENGINE_COMPONENT(Toggle)
public:
    static void Reflect(TypeBuilder<Toggle>& t);

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // Submitted with the focus: flips like a click.
    void OnSubmit() override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Set(bool on, bool notify);
    virtual void ShowState(bool on);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
