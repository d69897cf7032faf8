// Cooks the assets folder into one pack file the game reads at start (engine/scene/AssetPack.h).
// The build runs it whenever a file under the assets folder changes:
//   pack_assets <assets folder> <pack file>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/AssetPack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <assets folder> <pack file>\n", argv[0]);
        return 2;
    }
    // Where a start begins reading: the default scene (and what it names), and the folders the
    // program reads by name before and during the scene's load. Their files go together in the
    // pack, so a start reads one run of it.
    const std::vector<std::string> start = {"Scenes/Main.scene.json", "Settings/", "Input/", "Localization/"};
    std::string error;
    if (!engine::AssetPack::Write(argv[1], argv[2], error, start)) {
        std::fprintf(stderr, "pack_assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
