/*
 * Steps the game's language forwards or backwards through the available locales, wrapping at both
 * ends. Start launches a coroutine that waits for localization to finish loading and then looks up
 * the index of the current locale. Until that succeeds inited stays false and both step methods do
 * nothing.
 */
#include "game/ui/LanguageSelect.h"

#include <algorithm>

#include "engine/localization/Localization.h"

ENGINE_REGISTER_COMPONENT(LanguageSelect);

void LanguageSelect::Reflect(engine::TypeBuilder<LanguageSelect>& t) {
    t.Method("SetNextLocaleSelected", &LanguageSelect::SetNextLocaleSelected);
    t.Method("SetPrevLocaleSelected", &LanguageSelect::SetPrevLocaleSelected);
}

void LanguageSelect::Start() { StartCoroutine(FindSelected()); }

engine::Routine LanguageSelect::FindSelected() {
    co_await engine::WaitUntil{[] { return engine::Localization::Initialization().IsDone(); }};
    const auto locales = engine::Localization::AvailableLocales();
    auto it = std::find(locales.begin(), locales.end(), engine::Localization::SelectedLocale());
    if (it == locales.end()) co_return;
    selected = static_cast<int>(it - locales.begin());
    inited = true;
}

void LanguageSelect::Select(int index) {
    const auto locales = engine::Localization::AvailableLocales();
    if (locales.empty()) return;
    selected = index;
    engine::Localization::SetSelectedLocale(locales[static_cast<std::size_t>(selected)]);
}

void LanguageSelect::SetNextLocaleSelected() {
    if (!inited) return;
    const int n = static_cast<int>(engine::Localization::AvailableLocales().size());
    if (n == 0) return;
    // With 3 locales, index 2 goes to (2 + 1) % 3 = 0.
    Select((selected + 1) % n);
}

void LanguageSelect::SetPrevLocaleSelected() {
    if (!inited) return;
    const int n = static_cast<int>(engine::Localization::AvailableLocales().size());
    if (n == 0) return;
    // Tests for a negative index because % keeps the sign in C++; with 3 locales, 0 goes to 2.
    Select(selected - 1 < 0 ? n - 1 : selected - 1);
}
