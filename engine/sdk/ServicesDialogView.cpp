/*
 * Shows the desktop store's pending purchase or the review prompt as an ImGui window and passes
 * the clicked button back through Answer. It keeps no state: Draw and Showing ask the services
 * afresh on each call, and do nothing or answer false when the world has no ServicesSystem or
 * other services are in use.
 */
#include "engine/sdk/ServicesDialogView.h"

#include <imgui.h>

#include <cstdio>

#include "engine/core/World.h"
#include "engine/sdk/DesktopPurchaseSdk.h"
#include "engine/sdk/DesktopReviewSdk.h"
#include "engine/sdk/ServicesSystem.h"

namespace engine {
namespace {

bool BeginDialog(const char* id, glm::ivec2 size) {
    // The pivot of 0.5 puts the window's own centre on the point, so a 1280 by 720 view centres it
    // at (640, 360). A height of 0 lets it fit its content.
    ImGui::SetNextWindowPos(ImVec2(size.x * 0.5f, size.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(420.f, 0.f));
    ImGui::SetNextWindowBgAlpha(0.96f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    return ImGui::Begin(id, nullptr, flags);
}

}  // namespace

bool ServicesDialogView::Showing(World& world) {
    ServicesSystem* system = world.FindSystem<ServicesSystem>();
    if (!system) return false;
    DesktopPurchaseSdk* store = system->DesktopPurchases();
    DesktopReviewSdk* review = system->DesktopReview();
    return (store && store->Pending()) || (review && review->DialogShowing());
}

void ServicesDialogView::Draw(World& world, glm::ivec2 size) {
    ServicesSystem* system = world.FindSystem<ServicesSystem>();
    if (!system) return;
    if (DesktopPurchaseSdk* store = system->DesktopPurchases(); store && store->Pending()) {
        const auto& p = store->Pending()->product;
        if (BeginDialog("Test store##purchase", size)) {
            ImGui::TextWrapped("Test store: no real money is charged.");
            char line[256];
            // The text is cut to fit the buffer, and it is built before the buttons, whose Answer
            // may change the pending purchase that p refers to.
            std::snprintf(line, sizeof line, "%s\n%.2f %s", p.localizedTitle.c_str(), p.localizedPrice, p.isoCurrencyCode.c_str());
            ImGui::TextUnformatted(line);
            if (ImGui::Button("Buy", ImVec2(190.f, 0.f))) store->Answer(true);
            ImGui::SameLine();
            if (ImGui::Button("Cancel", ImVec2(190.f, 0.f))) store->Answer(false);
        }
        // ImGui wants End after each Begin, even one that returned false, so it stands outside the
        // if.
        ImGui::End();
        // A pending purchase goes first; the review prompt waits until none is pending.
        return;
    }
    if (DesktopReviewSdk* review = system->DesktopReview(); review && review->DialogShowing()) {
        if (BeginDialog("Rate the game##review", size)) {
            ImGui::TextWrapped("Enjoying the game? A rating on the store page helps a lot.");
            if (ImGui::Button("Rate", ImVec2(190.f, 0.f))) review->Answer(true);
            ImGui::SameLine();
            if (ImGui::Button("Not now", ImVec2(190.f, 0.f))) review->Answer(false);
        }
        ImGui::End();
    }
}

}  // namespace engine
