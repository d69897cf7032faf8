#pragma once
#include "engine/debug/DebugGui.h"

namespace engine {

// The developers' overlay drawn with ImGui inside the window's interface pass.
class ImGuiDebugGuiBackend : public DebugGui::Backend {
public:
    Rect Window(int id, Rect rect, const std::function<void(Rect inner)>& content, bool draggable) override;
    void Label(Rect rect, const std::string& text, const DebugGui::LabelStyle& style, Color tint) override;
};

}  // namespace engine
