#include "game/monetisation/AnalyticsManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

void AnalyticsManager::Initialize(bool) {}
void AnalyticsManager::ReportDayStart(int day) { lastReportedDay = day; }
