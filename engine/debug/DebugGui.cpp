/*
 * Passes windows and labels to the installed backend; with none set, Window returns its rectangle
 * unchanged and Label draws nothing.
 */
#include "engine/debug/DebugGui.h"

namespace engine {

Rect DebugGui::Window(int id, Rect rect, const std::function<void(Rect)>& content, bool draggable) {
    if (!backend_) return rect;
    return backend_->Window(id, rect, content, draggable);
}

void DebugGui::Label(Rect rect, const std::string& text, const LabelStyle& style) {
    if (backend_) backend_->Label(rect, text, style, color_);
}

}  // namespace engine
