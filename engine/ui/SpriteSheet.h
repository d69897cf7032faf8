#pragma once
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace engine {

// The pictures a text may show inline by index ("<sprite index=1>"); a data asset
// {"type": "SpriteSheet", "fields": {"sprites": ["_Sprites/Coin", "_Sprites/Gem"]}}.
class SpriteSheet : public Asset {
    ENGINE_ASSET(SpriteSheet)
public:
    static void Reflect(TypeBuilder<SpriteSheet>& t) { t.Field("sprites", &SpriteSheet::sprites); }
    std::vector<Sprite*> sprites;
    Sprite* Get(int index) const {
        return index >= 0 && index < int(sprites.size()) ? sprites[size_t(index)] : nullptr;
    }
};

}  // namespace engine
