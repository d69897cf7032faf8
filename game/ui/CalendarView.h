#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/DayType.h"

namespace engine {
class Text;
}

// The HUD calendar: the weekday and the 12-hour clock of the game's time.
class CalendarView : public engine::Behaviour {
    ENGINE_COMPONENT(CalendarView)
public:
    static void Reflect(engine::TypeBuilder<CalendarView>& t);
    engine::Ref<engine::Text> dayLabel;
    engine::Ref<engine::Text> hourLabel;
    float prevTime = -1.f;
    DayType dayType = DayType::Monday;

    void Start() override;
    void Update() override;
    void ShowDayLabel();
    void ShowHour();

private:
    engine::Routine SubscribeWhenLocalized();
    // The clock minute and the text the hour label was given last (-1 before the first).
    int shownMinute_ = -1;
    std::string shownHour_;
};
