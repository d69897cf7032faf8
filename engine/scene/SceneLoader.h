#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

// Reads scenes and prefabs from JSON. A scene may include other scene files. All objects are
// created and their fields set, then every reference is resolved, and only then do the objects
// join the world and wake (Awake, OnEnable) in hierarchy order. A failed load adds nothing.
class SceneLoader {
public:
    struct Result {
        bool ok = false;
        std::string error;  // "file: object /Path: component Type: field name: what is wrong"
        std::vector<GameObject*> roots;
    };

    // `path` is under assets/ or absolute.
    static Result Load(World& world, const std::string& path);
    static Result LoadText(World& world, const std::string& text, const std::string& fileName);
    // Builds a prefab's dormant tree.
    static bool LoadPrefabTree(const std::string& path, ObjectTree& out, std::string& error);
};

}  // namespace engine
