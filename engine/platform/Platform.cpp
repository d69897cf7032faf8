/*
 * Tells which platform the game runs on: a constant chosen at build time, unless a test has set an
 * override. The override is process-wide and has no lock; Name and IsApplePlatform ignore it and
 * judge only the value passed in.
 */
#include "engine/platform/Platform.h"

#include <optional>

namespace engine {
namespace {
std::optional<RuntimePlatform> overridden;

// Android needs its own branch, or it would end up in the last one as LinuxPlayer.
constexpr RuntimePlatform kBuilt =
#if defined(__ANDROID__)
    RuntimePlatform::Android;
#elif defined(__APPLE__)
    RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    RuntimePlatform::WindowsPlayer;
#else
    RuntimePlatform::LinuxPlayer;
#endif
}  // namespace

RuntimePlatform Platform::Current() { return overridden.value_or(kBuilt); }

const char* Platform::Name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::TvOS: return "tvOS";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

bool Platform::IsApplePlatform(RuntimePlatform platform) {
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer || platform == RuntimePlatform::TvOS;
}

void Platform::SetForTests(RuntimePlatform platform) { overridden = platform; }
void Platform::ResetForTests() { overridden.reset(); }

}  // namespace engine
