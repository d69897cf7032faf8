#include "game/ui/CurrencyCounters.h"

ENGINE_REGISTER_COMPONENT(CurrencyCounters);

void CurrencyCounters::UpdateDollars(float val) { dollars = val; }
void CurrencyCounters::UpdatePremium(int val) { premium = val; }
