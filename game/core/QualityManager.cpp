#include "game/core/QualityManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#if __has_include("engine/render/QualitySettings.h")
#include "engine/render/QualitySettings.h"
#define HAVE_QUALITY 1
#endif

ENGINE_REGISTER_COMPONENT(QualityManager);

void QualityManager::SetLowerResolution(bool flag) {
    engine::Log::Info(std::string("Setting lower resolution ") + (flag ? "True" : "False"));
#ifdef HAVE_QUALITY
    engine::QualitySettings::SetQualityLevel(flag ? 0 : DefaultQualityIndex);
#else
    (void)DefaultQualityIndex;
#endif
}
