/*
 * Checks how locale names become cultures with their own number separators, and how the current
 * cultures are chosen from the environment. There are two of them, one for numbers and one for
 * texts, and both are static state. Tests that change them therefore end with ResetToDevice, which
 * reads the variables again.
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include "support/EnvScope.h"

using engine::Culture;

TEST(CultureTest, LocaleNamesGiveTheirSeparators) {
    struct Case {
        const char* locale;
        const char* name;
        const char* decimal;
        const char* group;
    };
    // The encoding after "." and the modifier after "@" are dropped, and so is the script in
    // "zh-Hans-CN". An unknown locale such as xx_YY keeps its name but gets "." and ",". "C",
    // "POSIX" and an empty name give the invariant culture, whose name is empty.
    const Case cases[] = {
        {"pl_PL.UTF-8", "pl-PL", ",", "\u00A0"},
        {"en_US", "en-US", ".", ","},
        {"en", "en", ".", ","},
        {"de_DE.UTF-8", "de-DE", ",", "."},
        {"de_CH.UTF-8@euro", "de-CH", ".", "\u2019"},
        {"fr-FR", "fr-FR", ",", "\u202F"},
        {"pt_BR", "pt-BR", ",", "."},
        {"pt_PT", "pt-PT", ",", "\u00A0"},
        {"ja_JP.eucJP", "ja-JP", ".", ","},
        {"ko_KR", "ko-KR", ".", ","},
        {"sr_RS@latin", "sr-RS", ",", "."},
        {"zh-Hans-CN", "zh-CN", ".", ","},
        {"xx_YY", "xx-YY", ".", ","},
        {"C", "", ".", ","},
        {"C.UTF-8", "", ".", ","},
        {"POSIX", "", ".", ","},
        {"", "", ".", ","},
    };
    for (const auto& c : cases) {
        Culture culture = Culture::FromName(c.locale);
        EXPECT_EQ(culture.Name(), c.name) << c.locale;
        EXPECT_EQ(culture.DecimalSeparator(), c.decimal) << c.locale;
        EXPECT_EQ(culture.GroupSeparator(), c.group) << c.locale;
        EXPECT_EQ(culture.IsInvariant(), std::string(c.name).empty()) << c.locale;
    }
    EXPECT_EQ(Culture::FromName("pl_PL.UTF-8").Language(), "pl");
    EXPECT_EQ(Culture::FromName("pl_PL.UTF-8").Region(), "PL");
}

TEST(CultureTest, DeviceCultureComesFromTheLocaleVariablesInOrder) {
    struct Case {
        std::optional<std::string> lcAll, lcNumeric, lcMessages, lang;
        const char* numbers;
        const char* texts;
    };
    // LC_ALL beats LC_NUMERIC for numbers and LC_MESSAGES for texts, and LANG comes last. An empty
    // variable is passed over, but "C" is a real choice: in the last case numbers stay invariant
    // although LANG is Polish.
    const Case cases[] = {
        {"pl_PL.UTF-8", "en_US", "de_DE", "fr_FR", "pl-PL", "pl-PL"},
        {std::nullopt, "de_DE", "fr_FR", "en_US", "de-DE", "fr-FR"},
        {"", "", std::nullopt, "pl_PL.UTF-8", "pl-PL", "pl-PL"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", ""},
        {std::nullopt, "C", std::nullopt, "pl_PL", "", "pl-PL"},
    };
    for (const auto& c : cases) {
        EnvScope env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_NUMERIC", c.lcNumeric);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        // Must follow the Set calls, since this is when the variables are read.
        Culture::ResetToDevice();
        EXPECT_EQ(Culture::Current().Name(), c.numbers) << c.lang.value_or("");
        EXPECT_EQ(Culture::CurrentUI().Name(), c.texts) << c.lang.value_or("");
    }
    // The last case's variables are out of scope here, so the culture no longer comes from them.
    Culture::ResetToDevice();
}

TEST(CultureTest, TestsCanPlayADevice) {
    Culture::SetCurrent("pl_PL.UTF-8");
    EXPECT_EQ(Culture::Current().DecimalSeparator(), ",");
    // Sets the culture for texts alone, apart from the one for numbers set above.
    Culture::SetCurrentUI("ko_KR");
    EXPECT_EQ(Culture::CurrentUI().Language(), "ko");
    EXPECT_EQ(Culture::Invariant().DecimalSeparator(), ".") << "the invariant culture never changes";
    Culture::ResetToDevice();
}
