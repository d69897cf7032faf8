#pragma once
#include "game/core/Singleton.h"

// The graphics quality switch of the settings screen.
class QualityManager : public Singleton<QualityManager> {
    ENGINE_COMPONENT(QualityManager)
public:
    void ApplyPlatformSpecificSettings() {}
    void SetLowerResolution(bool flag);

private:
    int DefaultQualityIndex = 1;  // the level used while the low-resolution option is off
};
