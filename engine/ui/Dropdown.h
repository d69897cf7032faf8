#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class GameObject;

// A list of options with one chosen. A click opens the list under the control (drawn over
// everything); choosing an option closes it, shows the option in the caption and runs
// onValueChanged with its index when it differs. A press outside the open list closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Dropdown)
public:
    static void Reflect(TypeBuilder<Dropdown>& t);

    std::vector<std::string> options;
    Ref<Text> captionText;
    float itemHeight = 40.f;
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; -1 only while there are none.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list's option objects, in order (for tests and tutorials).
    std::vector<GameObject*> itemObjects() const;

    void OnPointerClick(PointerEventData& e) override;
    // Called by the items of the open list; -1 is a press outside it.
    void OnItemChosen(int index);

    void Awake() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
