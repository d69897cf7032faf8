/*
 * Turns prices, counts and licence numbers into the strings the shop shows, and sizes a list's
 * content to its rows. The formatters read the current culture on each call, so a text made
 * earlier keeps its old separators until its owner sets it again. Nothing is kept between calls.
 */
#include "game/ui/ShopText.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Culture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/text/NumberFormat.h"
#include "game/core/LocalizationManager.h"
#include "game/store/LicenseData.h"

// At most two decimals: a box of 12 at $1.20 is "$14.4", not the float's "$14.400001".
std::string ShopText::Dollars(float value) {
    return "$" + engine::NumberFormat::Format(value, "0.##", engine::Culture::Current());
}

std::string ShopText::Dollars2(float value) {
    return "$" + engine::NumberFormat::Format(value, "0.00", engine::Culture::Current());
}

std::string ShopText::Count(int value) { return engine::NumberFormat::Format(value, "0", engine::Culture::Current()); }

std::string ShopText::RequiredLicence(const LicenseData& licence) {
    return LocalizationManager::GetLocalizedString("UI_REQUIRED_LICENSE") + " " + Count(licence.LicenseId() + 1);
}

// Works through UTF-8 bytes: a listed Polish pair is swapped whole, ASCII goes through toupper,
// and other bytes are copied as they are. "łóżko" becomes "ŁÓŻKO".
std::string ShopText::Upper(std::string text) {
    // Polish letters are two bytes in UTF-8; each small letter's capital differs in the last byte.
    static const char* const pairs[][2] = {{"ą", "Ą"}, {"ć", "Ć"}, {"ę", "Ę"}, {"ł", "Ł"}, {"ń", "Ń"},
                                           {"ó", "Ó"}, {"ś", "Ś"}, {"ź", "Ź"}, {"ż", "Ż"}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool done = false;
        // At the last byte compare has one byte left to look at, so it cannot match a two-byte
        // letter or read past the end.
        for (const auto& p : pairs)
            if (text.compare(i, 2, p[0]) == 0) {
                out += p[1];
                i += 2;
                done = true;
                break;
            }
        if (done) continue;
        // toupper needs a non-negative value, and a plain char may be negative for UTF-8 bytes.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x80 ? static_cast<char>(std::toupper(c)) : text[i];
        ++i;
    }
    return out;
}

void ShopText::FitListHeight(engine::RectTransform* content, engine::GameObject* rowTemplate, engine::Transform* rowsParent, int rows) {
    if (!content || !rowTemplate) return;
    auto* row = rowTemplate->GetComponent<engine::RectTransform>();
    float height = row ? row->sizeDelta().y : 0.f;
    float spacing = 0.f, pad = 0.f;
    if (rowsParent)
        if (auto* layout = rowsParent->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
            spacing = layout->spacing;
            pad = static_cast<float>(layout->padding.top + layout->padding.bottom);
        }
    // Three rows of 100 with spacing 10 and padding 20 give 300 + 20 + 20 = 340. Zero rows give 0,
    // as the formula would otherwise subtract one spacing.
    const float total = rows > 0 ? rows * height + (rows - 1) * spacing + pad : 0.f;
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, total);
}
