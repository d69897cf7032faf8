/*
 * Swaps an object's Text component for an RtlText that carries over its content and look. The
 * migrator works on the object it sits on, copies the values out, replaces the component and
 * finally destroys itself, so one instance migrates once.
 */
#include "game/scene/devtools/TmpToRtlTmpMigrator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RtlText.h"
#include "engine/ui/Text.h"

namespace Ulmesk::Utilities {

ENGINE_REGISTER_COMPONENT(TmpToRtlTmpMigrator);

bool TmpToRtlTmpMigrator::TryMigrate() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return false;
    // Everything is copied to locals first, because text is gone after DestroyImmediate and must
    // not be read again.
    const std::string content = text->text();
    const engine::Color color = text->color;
    const float fontSize = text->fontSize;
    const engine::TextAlignment alignment = text->alignment;
    const bool richText = text->richText;
    const bool wordWrap = text->wordWrap;
    const bool raycastTarget = text->raycastTarget;
    engine::SpriteSheet* sprites = text->spriteSheet;
    engine::GameObject* go = gameObject();
    engine::DestroyImmediate(text);
    engine::RtlText* rtl = go->AddComponent<engine::RtlText>();
    rtl->SetText(content);
    rtl->color = color;
    rtl->fontSize = fontSize;
    rtl->alignment = alignment;
    rtl->richText = richText;
    rtl->wordWrap = wordWrap;
    rtl->raycastTarget = raycastTarget;
    rtl->spriteSheet = sprites;
    // This must stay the last step: no member may be touched once the component has destroyed
    // itself.
    engine::DestroyImmediate(this);
    return true;
}

}  // namespace Ulmesk::Utilities
