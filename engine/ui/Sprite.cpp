/*
 * Reads a picture's size into a Sprite asset and supplies a shared placeholder when that fails.
 * The asset database is given a loader for the picture extensions; Load goes through the database
 * and reports a failure, and LoadOrPlaceholder turns its null into the placeholder.
 */
#include "engine/ui/Sprite.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

// The decoder itself comes from the system's stb library.
#include <stb/stb_image.h>

namespace engine {
namespace {
struct SpriteLoader {
    SpriteLoader() {
        AssetDatabase::RegisterLoader("Sprite", {".png", ".jpg", ".jpeg"},
                                      [](const std::string& full, std::string& error) -> std::unique_ptr<Asset> {
                                          int w = 0, h = 0, n = 0;
                                          // Packed data is used when there is some, and the file
                                          // on disk otherwise. Either stbi_info call finds the
                                          // size without decoding the pixels.
                                          auto packed = AssetDatabase::PackedFile(full);
                                          if (packed ? !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(packed->data()),
                                                                              int(packed->size()), &w, &h, &n)
                                                     : !stbi_info(full.c_str(), &w, &h, &n)) {
                                              error = "not a PNG or JPEG picture";
                                              return nullptr;
                                          }
                                          auto s = std::make_unique<Sprite>();
                                          s->width = w;
                                          s->height = h;
                                          s->file = full;
                                          return s;
                                      });
    }
};
// Constructing this global is what registers the loader, during static initialisation.
SpriteLoader g_loader;
}  // namespace

Sprite* Sprite::Load(std::string_view path) {
    static std::set<std::string, std::less<>> failed;
    std::string error;
    Sprite* s = AssetDatabase::Load<Sprite>(std::string(path), &error);
    // emplace reports true only for a path not yet in the set, so a path that keeps failing logs
    // once, though each call still asks the database.
    if (!s && failed.emplace(path).second)
        Log::Error("Sprite \"" + std::string(path) + "\": " + error + "; a magenta placeholder shows in its place");
    return s;
}

Sprite* Sprite::LoadOrPlaceholder(std::string_view path) {
    Sprite* s = Load(path);
    return s ? s : Placeholder();
}

Sprite* Sprite::Placeholder() {
    static Sprite* placeholder = [] {
        // Made once and never freed, so callers may keep the pointer. Its file stays empty, which
        // is how isPlaceholder knows it.
        auto* s = new Sprite();
        s->width = s->height = 2;
        return s;
    }();
    return placeholder;
}

}  // namespace engine
