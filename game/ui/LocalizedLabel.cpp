#include "game/ui/LocalizedLabel.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) { t.Field("key", &LocalizedLabel::key); }

void LocalizedLabel::Start() {
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void LocalizedLabel::Refresh() {
    if (engine::Text* text = GetComponent<engine::Text>()) text->SetText(LocalizationManager::GetLocalizedString(key));
}
