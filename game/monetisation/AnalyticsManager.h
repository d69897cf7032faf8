#pragma once
#include "game/core/Singleton.h"

// Not built yet: analytics start-up and reports. Stands in as analytics that send nothing.
class AnalyticsManager : public Singleton<AnalyticsManager> {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    static inline int lastReportedDay = -1;  // the day of the last day-start report

    void Initialize(bool consent);
    static void ReportDayStart(int day);
};
