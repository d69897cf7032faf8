#pragma once
#include "game/ui/StoreView.h"

// A grid of licence cards.
class LicenceStoreView : public StoreView {
    ENGINE_COMPONENT(LicenceStoreView)
public:
    static void Reflect(engine::TypeBuilder<LicenceStoreView>& t) { t.Inherit<StoreView>(); }
};
