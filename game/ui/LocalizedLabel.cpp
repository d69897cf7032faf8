#include "game/ui/LocalizedLabel.h"

#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("key", &LocalizedLabel::key);
    t.Field("upperCase", &LocalizedLabel::upperCase);
}

void LocalizedLabel::Awake() {
    if (key.empty()) return;
    ref_.StringChanged.Subscribe(this, [this](const std::string& text) { Apply(text); });
    ref_.SetReference(LocalizationManager::LocalizationTable, key);
    Apply(ref_.GetLocalizedString());
}

void LocalizedLabel::Apply(const std::string& text) {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    if (!upperCase) {
        label->SetText(text);
        return;
    }
    label->SetText(ShopText::Upper(text));
}
