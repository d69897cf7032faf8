#pragma once
#include "engine/ui/Text.h"

namespace engine {

// A text in a right-to-left language: lines read from the right, words and numbers in other
// scripts keep their own order inside them, brackets are mirrored, and the default alignment
// is to the right.
class RtlText : public Text {
    ENGINE_COMPONENT(RtlText)
public:
    static void Reflect(TypeBuilder<RtlText>& t) { t.Inherit<Text>(); }
    RtlText() { alignment = TextAlignment::TopRight; }

    bool isRightToLeft() const override { return true; }
    // In display order, left to right, line by line.
    std::string displayText() const override;
    // The runs of one line in display order (tags keep their colours through the reordering).
    static std::vector<TextRun> VisualRuns(const std::vector<TextRun>& logicalLine);
};

}  // namespace engine
