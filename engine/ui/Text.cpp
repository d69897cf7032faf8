/*
 * Holds a text and turns it into drawable runs on demand. SetText and Awake mark the runs stale,
 * runs() parses them when next asked and caches the result, and displayText() joins them into
 * plain text. CheckSprites follows each marking to warn of sprites the sheet lacks.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);
ENGINE_REGISTER_ENUM(TextAlignment, {{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
                                     {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
                                     {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                                     {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                                     {"BottomRight", TextAlignment::BottomRight}});

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Inherit<Graphic>();
    t.Field("text", &Text::text_);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("richText", &Text::richText);
    t.Field("wordWrap", &Text::wordWrap);
    t.Field("spriteSheet", &Text::spriteSheet);
    t.Field("underline", &Text::underline);
}

void Text::SetText(std::string text) {
    // An equal text is skipped only when its runs are current; otherwise it goes on to the sprite
    // check.
    if (text == text_ && parsed_) return;
    text_ = std::move(text);
    parsed_ = false;
    CheckSprites();
}

const std::vector<TextRun>& Text::runs() const {
    // richText is read only during the parse, so set it before SetText. The returned reference is
    // to the cache, which the next parse overwrites.
    if (!parsed_) {
        if (richText) runs_ = RichText::Parse(text_);
        else runs_ = text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{TextRun{text_, std::nullopt, -1}};
        parsed_ = true;
    }
    return runs_;
}

std::string Text::displayText() const {
    std::string out;
    // Each sprite counts as one character, so "5 <sprite index=1>" becomes "5 " followed by
    // U+FFFC.
    for (const auto& r : runs()) out += r.spriteIndex >= 0 ? std::string("\xEF\xBF\xBC") : r.text;
    return out;
}

void Text::CheckSprites() const {
    // Only a rich text with a sprite tag can name a missing sprite: any other is read when it is
    // first shown, not here (most of the interface's texts are set at wake and never drawn
    // headless).
    if (!richText || !RichText::MayHoldSprites(text_)) return;
    for (const auto& r : runs()) {
        if (r.spriteIndex < 0) continue;
        if (spriteSheet && spriteSheet->Get(r.spriteIndex)) continue;
        // The set is kept when the text changes, so each missing index is logged once per
        // component.
        if (!missingLogged_.insert(r.spriteIndex).second) continue;
        const std::string where = gameObject() ? gameObject()->name() : std::string("?");
        Log::Warning("Text \"" + where + "\": no inline sprite " + std::to_string(r.spriteIndex) +
                     (spriteSheet ? " in its sprite sheet" : " (it has no sprite sheet)") + "; nothing is shown there");
    }
}

void Text::Awake() {
    Graphic::Awake();
    // Reflect binds text_ directly, without SetText, so runs cached before this may be stale.
    parsed_ = false;
    CheckSprites();
}

}  // namespace engine
