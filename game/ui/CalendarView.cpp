/*
 * Writes the game clock's hour and weekday into two labels. Update polls GameTimeManager and
 * redraws a label when its value has moved on. A day state change or a new locale redraws one at
 * once. The weekday text needs the string tables, so its first drawing waits in a coroutine.
 */
#include "game/ui/CalendarView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/GameTimeManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Utils.h"

ENGINE_REGISTER_COMPONENT(CalendarView);

void CalendarView::Reflect(engine::TypeBuilder<CalendarView>& t) {
    t.Field("dayLabel", &CalendarView::dayLabel);
    t.Field("hourLabel", &CalendarView::hourLabel);
}

void CalendarView::Start() {
    if (GameTimeManager* clock = GameTimeManager::Instance) dayType = clock->CurrentDayType;
    GameTimeManager::e_OnDayStateChanged.Subscribe(this, [this](DayStateType) { ShowHour(); });
    StartCoroutine(SubscribeWhenLocalized());
}

engine::Routine CalendarView::SubscribeWhenLocalized() {
    // The strings can be asked for once localization is ready, so both the subscription and the
    // first day label come after this wait.
    co_await engine::WaitUntil{[] { return engine::Localization::Initialization().IsDone(); }};
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { ShowDayLabel(); });
    ShowDayLabel();
}

void CalendarView::ShowDayLabel() {
    if (!dayLabel) return;
    // The key counts from one: an enum value of 0 reads DAY_1.
    std::string text = LocalizationManager::GetLocalizedString("DAY_" + std::to_string(static_cast<int>(dayType) + 1));
    // Upper case for the Latin letters of the tables' languages; other bytes are left alone.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c); });
    dayLabel->SetText(text);
}

void CalendarView::ShowHour() {
    GameTimeManager* clock = GameTimeManager::Instance;
    if (!clock || !hourLabel) return;
    shownMinute_ = Utils::GetHourTimeMinute(clock->CurrentTime);
    hourLabel->SetText(Utils::GetHourTime(clock->CurrentTime));
    // The text is read back from the label, so Update can tell when something else has overwritten
    // it.
    shownHour_ = hourLabel->text();
}

void CalendarView::Update() {
    GameTimeManager* clock = GameTimeManager::Instance;
    if (!clock) return;
    // prevTime starts at -1, so a clock at 0 already differs by 1 and gets drawn. The absolute
    // difference also catches a clock set back.
    if (std::fabs(clock->CurrentTime - prevTime) >= 1.f) {
        prevTime = clock->CurrentTime;
        // The clock shows minutes: the same minute still on the label needs no new text.
        const bool unchanged = hourLabel && Utils::GetHourTimeMinute(prevTime) == shownMinute_ &&
                               hourLabel->text() == shownHour_;
        if (!unchanged) ShowHour();
    }
    // Checked outside the time step above, so a new day shows even if the time has barely moved.
    if (clock->CurrentDayType != dayType) {
        dayType = clock->CurrentDayType;
        ShowDayLabel();
    }
}
