/*
 * Keeps the enabled labels in one shared list, which a single language-change subscription walks
 * to refresh them. Enabling a label refreshes it and adds it to the list, and disabling takes it
 * out, so a label that was off during a change catches up when it is enabled again.
 */
#include "game/ui/LocalizedLabel.h"

#include <vector>

#include "engine/localization/Localization.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(LocalizedLabel);

namespace {
std::vector<LocalizedLabel*>& Live() {
    static std::vector<LocalizedLabel*> live;
    return live;
}
}  // namespace

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("key", &LocalizedLabel::key);
    t.Field("upperCase", &LocalizedLabel::upperCase);
}

void LocalizedLabel::Register(LocalizedLabel* label) {
    // The initializer of a local static runs once, so only the first label to register subscribes.
    static const bool subscribed = [] {
        engine::Localization::OnSelectedLocaleChanged.Subscribe([] {
            for (std::size_t i = 0; i < Live().size(); ++i) Live()[i]->Refresh();
        });
        return true;
    }();
    (void)subscribed;
    label->index_ = Live().size();
    Live().push_back(label);
}

void LocalizedLabel::Unregister(LocalizedLabel* label) {
    auto& live = Live();
    const std::size_t i = label->index_;
    // A label that is not listed has the largest index, which fails this test, so unregistering
    // twice does no harm.
    if (i >= live.size() || live[i] != label) return;
    // Fills the gap with the last label instead of shifting the rest: removing index 1 of 4 moves
    // the label at 3 to 1 and updates its index_. List order is not kept.
    live[i] = live.back();
    live[i]->index_ = i;
    live.pop_back();
    label->index_ = static_cast<std::size_t>(-1);
}

void LocalizedLabel::OnEnable() {
    Refresh();
    Register(this);
}

void LocalizedLabel::OnDisable() { Unregister(this); }

void LocalizedLabel::Refresh() {
    // Before the string tables are read there is nothing to show; their loading ends with a
    // language change, which fills every label.
    if (key.empty() || !engine::Localization::GetTable(LocalizationManager::LocalizationTable)) return;
    auto* label = GetComponent<engine::Text>();
    auto* label3d = label ? nullptr : GetComponent<engine::TextLabel3D>();
    if (!label && !label3d) return;
    std::string text = LocalizationManager::GetLocalizedString(key);
    if (upperCase) text = ShopText::Upper(std::move(text));
    if (label) label->SetText(std::move(text));
    else label3d->SetText(std::move(text));
}
