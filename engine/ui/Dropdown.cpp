/*
 * Builds a drop-down's list when it opens, destroys it when it closes, and keeps the caption in
 * step with the chosen index. Show makes two separate trees: a see-through blocker under the root
 * canvas and the list under this control. Their DropdownItems report a press through OnItemChosen,
 * which closes both and then passes a real index to Set. A live list_ is what counts as expanded,
 * so Show and Hide can be called in either state.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Dropdown);

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Inherit<Selectable>();
    t.Field("options", &Dropdown::options);
    t.Field("value", &Dropdown::value_);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("itemHeight", &Dropdown::itemHeight);
}

void Dropdown::Awake() {
    Selectable::Awake();
    // A stored index may not fit the options: with three of them, 7 becomes 2 and -4 becomes 0. No
    // event is sent.
    value_ = options.empty() ? -1 : std::clamp(value_, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The blocker hangs under the canvas, not this control, so it would go on covering the screen
    // if it were not destroyed here.
    Hide();
}

void Dropdown::Set(int index, bool notify) {
    const int v = options.empty() ? -1 : std::clamp(index, 0, int(options.size()) - 1);
    // Compared after clamping: with three options and 2 chosen, asking for 9 changes nothing and
    // sends no event.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The first options to arrive select index 0 without running onValueChanged.
    if (value_ < 0 && !options.empty()) value_ = 0;
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = -1;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->SetText(value_ >= 0 && value_ < int(options.size()) ? options[size_t(value_)] : "");
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    RectTransform* self = rectTransform();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!self || !canvas) return;
    const float width = self->size().x;

    // A see-through cover over the whole canvas under the list closes it when pressed.
    GameObject* blocker = GameObject::Create("Blocker", canvas->rootCanvas()->transform());
    auto* brt = blocker->AddComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    // One below the list's 30000, so the options stay pressable above the blocker.
    blocker->AddComponent<Canvas>()->SetOverrideSorting(true, 29999);
    blocker->AddComponent<UiImage>()->color = Color::Clear();
    auto* bi = blocker->AddComponent<DropdownItem>();
    bi->owner = this;
    bi->index = -1;
    blocker_ = blocker;

    GameObject* list = GameObject::Create("Dropdown List", transform());
    auto* lrt = list->AddComponent<RectTransform>();
    lrt->SetAnchors({0, 0}, {0, 0});
    // The pivot is the list's top-left corner and the anchor the control's bottom-left, so the
    // list hangs downwards.
    lrt->SetPivot({0, 1});
    lrt->SetSizeDelta({width, itemHeight * float(options.size())});
    list->AddComponent<Canvas>()->SetOverrideSorting(true, 30000);
    list->AddComponent<UiImage>()->color = Color{0.15f, 0.15f, 0.15f, 0.95f};
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list->transform());
        auto* irt = item->AddComponent<RectTransform>();
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, itemHeight});
        // Rows step down from the top: at a height of 40, item 2 sits at -80.
        irt->SetAnchoredPosition({0, -itemHeight * float(i)});
        auto* img = item->AddComponent<UiImage>();
        img->color = int(i) == value_ ? Color{0.3f, 0.45f, 0.8f, 1.f} : Color{0.2f, 0.2f, 0.2f, 1.f};
        auto* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = int(i);
        GameObject* label = GameObject::Create("Label", item->transform());
        auto* lrt2 = label->AddComponent<RectTransform>();
        lrt2->SetAnchors({0, 0}, {1, 1});
        lrt2->SetSizeDelta({-16, 0});
        auto* text = label->AddComponent<Text>();
        text->raycastTarget = false;
        text->alignment = TextAlignment::Left;
        text->SetText(options[i]);
    }
    list_ = list;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) Destroy(l);
    if (GameObject* b = blocker_.Get()) Destroy(b);
    // Cleared at once, so isExpanded is false from here on, whenever the objects themselves go.
    list_.Reset();
    blocker_.Reset();
}

std::vector<GameObject*> Dropdown::itemObjects() const {
    std::vector<GameObject*> out;
    if (GameObject* l = list_.Get())
        for (Transform* c : l->transform()->children()) out.push_back(c->gameObject());
    return out;
}

void Dropdown::OnItemChosen(int index) {
    // Closing first means onValueChanged handlers find the list shut; the blocker's -1 does
    // nothing more.
    Hide();
    if (index >= 0) SetValue(index);
}

}  // namespace engine
