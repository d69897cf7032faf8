/*
 * Turns the low-resolution option into an engine quality level: 0 when it is on,
 * DefaultQualityIndex when it is off.
 */
#include "game/core/QualityManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/render/QualitySettings.h"

ENGINE_REGISTER_COMPONENT(QualityManager);

void QualityManager::SetLowerResolution(bool flag) {
    engine::Log::Info(std::string("Setting lower resolution ") + (flag ? "True" : "False"));
    engine::QualitySettings::SetQualityLevel(flag ? 0 : DefaultQualityIndex);
}
