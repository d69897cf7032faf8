#include "game/ui/StoreLevelView.h"

ENGINE_REGISTER_COMPONENT(StoreLevelView);

void StoreLevelView::UpdateValue(int lev, float val) {
    level = lev;
    progress = val;
}
