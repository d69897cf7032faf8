#pragma once
#include <string>

namespace engine {

// Base of data assets (authored JSON records such as catalogue items) and of loaded media
// (sprites, audio clips). Assets are owned by the AssetDatabase and live for the whole run.
class Asset {
public:
    virtual ~Asset() = default;
    virtual const char* TypeName() const = 0;
    // Path under assets/ it was loaded from, and its file name without extension.
    std::string assetPath;
    std::string assetName;
};

}  // namespace engine

// Put in the body of every concrete asset class.
#define ENGINE_ASSET(Type)                                  \
public:                                                     \
    static constexpr const char* kTypeName = #Type;         \
    const char* TypeName() const override { return #Type; } \
                                                            \
private:
