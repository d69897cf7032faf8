/*
 * Loads assets and prefabs through AssetDatabase and turns a null result into a LoadError with the
 * text left in `error`. The field versions go through the virtual LoadAsset and LoadPrefab, so a
 * loader overriding those changes both.
 */
#include "engine/scene/LoadContext.h"

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/LoadError.h"

namespace engine {

Asset* LoadContext::LoadAsset(const std::string& path, const std::string& expectedType) {
    std::string error;
    Asset* a = AssetDatabase::Load(path, expectedType, &error);
    if (!a) throw LoadError(error);
    return a;
}

GameObject* LoadContext::LoadPrefab(const std::string& path) {
    std::string error;
    GameObject* g = AssetDatabase::LoadPrefab(path, &error);
    if (!g) throw LoadError(error);
    return g;
}

Asset* LoadContext::LoadFieldAsset(std::string_view path, const char* expectedType) {
    return LoadAsset(std::string(path), expectedType);
}

GameObject* LoadContext::LoadFieldPrefab(std::string_view path) { return LoadPrefab(std::string(path)); }

}  // namespace engine
