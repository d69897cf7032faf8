/*
 * Formats the two currency amounts into their labels; a counter whose label is not set is skipped.
 */
#include "game/ui/CurrencyCounters.h"

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(CurrencyCounters);

void CurrencyCounters::Reflect(engine::TypeBuilder<CurrencyCounters>& t) {
    t.Field("Dollars", &CurrencyCounters::Dollars);
    t.Field("PremiumCurrency", &CurrencyCounters::PremiumCurrency);
}

// 12.5 is shown as "12.50", with no currency sign added here.
void CurrencyCounters::UpdateDollars(float v) {
    if (Dollars) Dollars->SetText(engine::NumberFormat::Format(v, "0.00", engine::Culture::Invariant()));
}

void CurrencyCounters::UpdatePremium(int v) {
    if (PremiumCurrency) PremiumCurrency->SetText(std::to_string(v));
}
