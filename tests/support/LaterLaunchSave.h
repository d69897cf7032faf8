#pragma once
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/storage/Resources.h"
#include "game/core/save/DataSaver.h"

// Writes the packed first save into `dir`'s first slot as a later launch (one game run counted),
// after `change` has set the player's entries the test needs.
inline void WriteLaterLaunch(const std::filesystem::path& dir,
                             const std::function<void(nlohmann::json& player)>& change = {}) {
    std::ifstream in(std::filesystem::path(engine::Resources::AssetsRoot()) / "Resources/supermarket_save.json");
    nlohmann::json save = nlohmann::json::parse(in);
    nlohmann::json& player = save["PlayerData"]["Player"];
    player["GameRuns"] = 1;
    if (change) change(player);
    std::ofstream(dir / DataSaver::saveNames[0]) << save.dump();
}
