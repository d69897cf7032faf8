/*
 * Shows the level and passes the progress on to the bar, keeping the last level so that the label
 * can be written again without a new update.
 */
#include "game/ui/StoreLevelView.h"

#include <string>

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(StoreLevelView);

void StoreLevelView::Reflect(engine::TypeBuilder<StoreLevelView>& t) {
    t.Field("label", &StoreLevelView::label);
    t.Field("progress", &StoreLevelView::progress);
}

void StoreLevelView::Start() {
    // A locale change rewrites the label from lastLevel; the progress bar is left alone.
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { ShowLabel(); });
}

void StoreLevelView::ShowLabel() {
    if (label) label->SetText(std::to_string(lastLevel));
}

void StoreLevelView::UpdateValue(int lev, float val) {
    lastLevel = lev;
    ShowLabel();
    if (progress) progress->UpdateValue(val);
}
