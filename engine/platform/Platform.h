#pragma once

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, TvOS };

// Which platform the game runs on, for the few services that behave differently per platform.
class Platform {
public:
    static RuntimePlatform Current();
    static const char* Name(RuntimePlatform platform);
    static bool IsApplePlatform(RuntimePlatform platform);
    // Tests pretend to be another platform; reset with ResetForTests.
    static void SetForTests(RuntimePlatform platform);
    static void ResetForTests();
};

}  // namespace engine
