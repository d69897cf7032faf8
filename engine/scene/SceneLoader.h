#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

// Reads scenes and prefabs from JSON. A scene may include other scene files. All objects are
// created and their fields set, then every reference is resolved, and only then do the objects
// join the world and wake (Awake, OnEnable) in hierarchy order. A failed load adds nothing.
//
// An object with "prefab" places that prefab file's tree there, built as part of the load; the
// placement's own keys (name, id, position, components, children, ...) apply on top of the
// prefab's root. References inside the prefab see its own ids first, then the scene's; the scene
// reaches into a placement with "#id" as long as only one placement defines that id.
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
