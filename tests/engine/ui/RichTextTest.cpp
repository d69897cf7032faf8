/*
 * Pins down how marked-up text is split into runs and how right-to-left text is reordered for
 * display. Parse yields coloured text runs and sprite runs; the checks on PlainText, ParseColor
 * and MayHoldSprites look at the same syntax from other sides: what survives as text, which
 * colours are accepted and when a full parse is worth doing. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/ui/BidiText.h"
#include "engine/ui/RichText.h"

using namespace engine;

TEST(RichText, ColourTagsNestAndSpritesStandAlone) {
    auto runs = RichText::Parse("<color=white>lurvan</color>: a <color=#FF0000>red <color=#00ff0080>green</color> red</color>");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "lurvan");
    EXPECT_EQ(*runs[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(runs[1].text, ": a ");
    EXPECT_FALSE(runs[1].color.has_value());
    EXPECT_EQ(runs[2].text, "red ");
    EXPECT_EQ(*runs[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "green");
    // The alpha digits 80 are hexadecimal, so 128 of 255.
    EXPECT_NEAR(runs[3].color->w, 128 / 255.f, 1e-6f);
    // Closing the inner colour returns to the red around it, not to no colour, so open colours
    // behave as a stack.
    EXPECT_EQ(runs[4].text, " red");
    EXPECT_EQ(*runs[4].color, glm::vec4(1, 0, 0, 1));

    auto premium = RichText::Parse("<sprite index=1> 250");
    ASSERT_EQ(premium.size(), 2u);
    EXPECT_EQ(premium[0].spriteIndex, 1);
    EXPECT_EQ(premium[1].text, " 250");
    EXPECT_EQ(RichText::Parse("<sprite=3>")[0].spriteIndex, 3);
    EXPECT_EQ(RichText::Parse("<sprite index=\"12\">")[0].spriteIndex, 12);
}

// An opening tag that can't be read stays in the text, but a closing colour tag is dropped even
// when no colour is open: the "nope" case keeps its first tag and loses its last.
TEST(RichText, WhatIsNotATagStaysAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"a < b", "a < b"},
        {"x <b>bold</b>", "x <b>bold</b>"},
        {"<color=nope>t</color>", "<color=nope>t"},
        {"<color=#12345>t", "<color=#12345>t"},
        {"<sprite index=-1>", "<sprite index=-1>"},
        {"<sprite index=x>", "<sprite index=x>"},
        {"open <color=red", "open <color=red"},
        {"</color>stray", "stray"},
        {"", ""},
    };
    for (auto [in, plain] : cases) EXPECT_EQ(RichText::PlainText(in), plain) << in;
    // A sprite leaves U+FFFC, three bytes in UTF-8, in the plain text. The literal is split
    // because the hex escape would otherwise take the 5 as one more digit.
    EXPECT_EQ(RichText::PlainText("<sprite=0>5"), "\xEF\xBF\xBC" "5");
}

TEST(RichText, ColourForms) {
    EXPECT_EQ(*RichText::ParseColor("#fff"), glm::vec4(1, 1, 1, 1));
    // A fourth digit is the alpha; with three the colour is opaque.
    EXPECT_EQ(*RichText::ParseColor("#0000"), glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(*RichText::ParseColor("\"yellow\""), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(*RichText::ParseColor("RED"), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(RichText::ParseColor("#ggg").has_value());
    EXPECT_FALSE(RichText::ParseColor("").has_value());
}

TEST(BidiText, RightToLeftLinesKeepNumbersAndLatinInOrder) {
    // Hebrew letters alef (U+05D0), bet (U+05D1), gimel (U+05D2).
    const std::pair<const char*, const char*> cases[] = {
        {"\u05D0\u05D1\u05D2", "\u05D2\u05D1\u05D0"},
        {"\u05D0 123", "123 \u05D0"},
        {"\u05D0 abc def \u05D1", "\u05D1 abc def \u05D0"},
        {"\u05D0 1,50$", "1,50$ \u05D0"},
        {"(\u05D0)", "(\u05D0)"},  // mirrored brackets read the same way round
        {"abc", "abc"},
        {"\u05D0\n\u05D1\u05D2", "\u05D0\n\u05D2\u05D1"},
        {"", ""},
    };
    // Lines are reordered one by one, so the second line never moves ahead of the first.
    for (auto [in, out] : cases) EXPECT_EQ(BidiText::ToVisual(in), out) << in;
}

// A text is read for missing sprites only when it may name one: the quick check must never miss a
// sprite the full reading finds.
TEST(RichText, OnlyTextsWithASpriteTagMayHoldSprites) {
    const std::pair<const char*, bool> cases[] = {
        {"<sprite=3>", true},
        {"<SPRITE index=2> 250", true},
        {"x <<Sprite=0>", true},
        {"<sprite=1", true},  // no closing bracket: no sprite, but worth a look
        {"<sprite index=x>", true},
        {"plain", false},
        {"<color=red>x</color>", false},
        {"< sprite=1>", false},
        {"sprite=1>", false},
        {"a <", false},
        {"", false},
    };
    for (auto [text, may] : cases) {
        EXPECT_EQ(RichText::MayHoldSprites(text), may) << text;
        bool sprite = false;
        for (const auto& run : RichText::Parse(text)) sprite = sprite || run.spriteIndex >= 0;
        // Only this direction must hold: "index=x" passes the quick check although the parse finds
        // no sprite in it.
        if (sprite) {
            EXPECT_TRUE(RichText::MayHoldSprites(text)) << text;
        }
    }
}
