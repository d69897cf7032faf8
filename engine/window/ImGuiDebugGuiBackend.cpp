/*
 * Draws the debug overlay's windows and labels with ImGui. Label measures from the current ImGui
 * window, so it belongs inside the content callback that Window runs between Begin and End.
 */
#include "engine/window/ImGuiDebugGuiBackend.h"

#include <imgui.h>

#include <string>

namespace engine {

Rect ImGuiDebugGuiBackend::Window(int id, Rect rect, const std::function<void(Rect)>& content, bool draggable) {
    // A draggable window is placed only once; setting the position each frame would undo the drag.
    // The position it was dragged to goes back to the caller in the returned rect.
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), draggable ? ImGuiCond_Once : ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoFocusOnAppearing;
    if (!draggable) flags |= ImGuiWindowFlags_NoMove;
    // ImGui tells windows apart by name, so the same id has to give the same name each frame.
    const std::string name = "##debug" + std::to_string(id);
    if (ImGui::Begin(name.c_str(), nullptr, flags)) {
        ImVec2 pos = ImGui::GetWindowPos();
        rect.x = pos.x;
        rect.y = pos.y;
        if (content) content(Rect{0.f, 0.f, rect.width, rect.height});
    }
    // ImGui requires End after Begin even when Begin returned false.
    ImGui::End();
    return rect;
}

void ImGuiDebugGuiBackend::Label(Rect rect, const std::string& text, const DebugGui::LabelStyle& style, Color tint) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 origin = ImGui::GetWindowPos();
    const float size = static_cast<float>(style.fontSize);
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, rect.width, 0.f, text.c_str());
    // A text 60 wide centred in a rect 100 wide starts 20 from its left edge.
    float x = origin.x + rect.x + (style.centred ? (rect.width - extent.x) * 0.5f : 0.f);
    float y = origin.y + rect.y + (style.centred ? (rect.height - extent.y) * 0.5f : 0.f);
    const Color c{style.textColor.r * tint.r, style.textColor.g * tint.g, style.textColor.b * tint.b, style.textColor.a * tint.a};
    draw->AddText(ImGui::GetFont(), size, ImVec2(x, y), ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)), text.c_str());
}

}  // namespace engine
