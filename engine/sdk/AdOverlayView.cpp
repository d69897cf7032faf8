/*
 * Draws the desktop service's advert as an ImGui window and passes its button presses back to that
 * service. It keeps no state: progress is read from the overlay on each call, and the service
 * decides what a click or a close means.
 */
#include "engine/sdk/AdOverlayView.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/sdk/AdsSystem.h"

namespace engine {

void AdOverlayView::Draw(World& world, glm::ivec2 size) {
    // Each lookup may give null, for instance when another service is in use, and then nothing is
    // drawn.
    AdsSystem* system = world.FindSystem<AdsSystem>();
    DesktopAdsSdk* sdk = system ? system->Desktop() : nullptr;
    const DesktopAdsSdk::AdOverlay* overlay = sdk ? sdk->Overlay() : nullptr;
    if (!overlay) return;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(size.x), static_cast<float>(size.y)));
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("##advert", nullptr, flags)) {
        const float left = std::max(0.f, overlay->durationSeconds - overlay->elapsedSeconds);
        ImGui::SetCursorPos(ImVec2(size.x * 0.5f - 160.f, size.y * 0.4f));
        ImGui::BeginGroup();
        ImGui::TextUnformatted("Test advert");
        ImGui::TextUnformatted(overlay->placementId.c_str());
        // A zero duration counts as finished, which also avoids dividing by zero.
        float fraction = overlay->durationSeconds > 0.f ? std::min(1.f, overlay->elapsedSeconds / overlay->durationSeconds) : 1.f;
        ImGui::ProgressBar(fraction, ImVec2(320.f, 0.f));
        // Adding 0.99 before truncating rounds up: 4.2 s left becomes 5.19 and shows as 5.
        std::string status = left > 0.f ? "Closing now skips the advert (" + std::to_string(static_cast<int>(left + 0.99f)) + " s left)"
                                        : "Advert watched";
        ImGui::TextUnformatted(status.c_str());
        if (ImGui::Button("Visit", ImVec2(150.f, 0.f))) sdk->ClickOverlay();
        ImGui::SameLine();
        if (ImGui::Button("Close", ImVec2(150.f, 0.f))) sdk->CloseOverlay();
        ImGui::EndGroup();
    }
    // ImGui needs End even when Begin returned false.
    ImGui::End();
}

}  // namespace engine
