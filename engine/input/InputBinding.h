#pragma once
#include <string>

namespace engine {

// One binding as authored: a control path, or a composite ("2DVector") followed by its parts
// ("up" <- "<Keyboard>/w", ...).
struct InputBinding {
    std::string id;
    std::string name;  // the composite's name, or the part name ("up", "down", "left", "right")
    std::string path;  // "<Gamepad>/leftStick", or the composite kind "2DVector"
    std::string groups;
    std::string action;
    // "scaleVector2(x=0.1,y=0.1)": the value is multiplied by the factors (a pixel delta read as a
    // stick). Anything else is ignored.
    std::string processors;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

}  // namespace engine
