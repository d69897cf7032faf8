#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Asset;
class GameObject;

// What a field reader needs from the loader that is reading it.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Resolves an object reference ("#id", "/Root/Child") once every object of the file exists
    // (the text is copied). `apply` returns an error text, or an empty text on success.
    virtual void DeferReference(std::string_view reference, std::function<std::string(Object*)> apply) = 0;
    // Loads a data asset or medium by path through the asset database; throws LoadError when it
    // cannot.
    virtual Asset* LoadAsset(const std::string& path, const std::string& expectedType);
    // Loads a prefab by path ("_Prefabs/Box"); throws LoadError when it cannot.
    virtual GameObject* LoadPrefab(const std::string& path);
    // The same two for a path as a field's value gives it (`expectedType` a type's kTypeName):
    // a loader may answer a path it has met before without making texts of it.
    virtual Asset* LoadFieldAsset(std::string_view path, const char* expectedType);
    virtual GameObject* LoadFieldPrefab(std::string_view path);
};

}  // namespace engine
