#pragma once

namespace engine {

// What a component is to the rectangle of the interface element it sits on, as
// Component::interfaceRole() reports it. The numbers are the order a rectangle's parts are
// looked for in: a component of two of these kinds counts as the lower one.
enum InterfaceRole : unsigned char {
    kNoInterfaceRole = 0,
    kGraphicRole = 1,
    kCanvasGroupRole = 2,
    kCanvasRole = 3,
    kRectMaskRole = 4,
    kLayoutGroupRole = 5,
    kSelectableRole = 6,
};

}  // namespace engine
