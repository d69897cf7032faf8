#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {

enum class TextAlignment {
    TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight
};

// A text in one font size and colour, with colour tags and inline sprites (see RichText) when
// `richText` is on. Inline sprites come from the text's sprite sheet by index; an index the
// sheet lacks logs one line and shows nothing.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    static void Reflect(TypeBuilder<Text>& t);

    float fontSize = 24.f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool wordWrap = true;
    SpriteSheet* spriteSheet = nullptr;
    bool underline = false;  // a line under every text line (links)

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // The pieces to draw, in reading order for a left-to-right text.
    const std::vector<TextRun>& runs() const;
    // The text without tags (sprites as U+FFFC), as shown.
    virtual std::string displayText() const;
    virtual bool isRightToLeft() const { return false; }

    void Awake() override;

protected:
    void CheckSprites() const;

    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool parsed_ = false;
    mutable std::set<int> missingLogged_;
};

}  // namespace engine
