// The action definition is authored JSON; whatever it holds, reading it and every action
// must not fail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    engine::InputSystem input;
    input.keyboard().Press(engine::Key::W);
    input.gamepad().SetLeftStick({0.5f, -0.5f});
    auto asset = engine::InputActionAsset::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    asset->Enable();
    for (auto& map : asset->actionMaps())
        for (auto& action : map->actions()) {
            (void)action->ReadValue<glm::vec2>();
            (void)action->IsPressed();
        }
    return 0;
}
