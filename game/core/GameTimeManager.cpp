/*
 * Advances the day clock from the loaded time to closing time and copies it into the save model.
 * The clock stands still until OnDataLoaded has filled in the time and day number. After that each
 * Update adds scaled frame time and publishes the progress, and at the day's end HandleNight stops
 * the clock until HandleNextDay restarts it. Day and night switches all pass through
 * ChangeDayState.
 */
#include "game/core/GameTimeManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameDataSO.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"

ENGINE_REGISTER_COMPONENT(GameTimeManager);

namespace {
// Game seconds between copies of the clock into the save model.
constexpr float kModelCopyInterval = 1200.f;
}  // namespace

void GameTimeManager::Reflect(engine::TypeBuilder<GameTimeManager>& t) { t.Field("_timeMultiplier", &GameTimeManager::_timeMultiplier); }

void GameTimeManager::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    DataSaver::OnDataLoaded.Subscribe(this, [this] { OnDataLoaded(); });
}

void GameTimeManager::Update() {
    HandleTime();
    HandleDeveloperKeys();
}

// Returns the start and end of the working day in seconds. A default-built GameDataSO supplies
// them while the game manager or its data is absent.
std::pair<float, float> GameTimeManager::DayTimes() const {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->GetGameData()) return gm->GetGameData()->GetDayTimesData();
    return GameDataSO().GetDayTimesData();
}

void GameTimeManager::OnDataLoaded() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    CurrentTime = saver->GetDayTime();
    engine::Log::Info(fmt::format("Set time: {}", CurrentTime));
    CurrentDayNumber = static_cast<std::uint32_t>(saver->GetDayNumber());
    CurrentDayType = static_cast<DayType>(CurrentDayNumber % 7);
    // A save made at or after closing time comes back as night, so the clock stays stopped.
    // Nothing is saved here because the values have just come from the saver.
    ChangeDayState(CurrentTime < DayTimes().second ? DayStateType::Day : DayStateType::Night, false);
    UpdateTimeFactor();
    timeloaded = true;
    // Counts the copy interval from the loaded time; left at 0, the first frame would nearly
    // always trigger a copy.
    prevSaved = CurrentTime;
}

void GameTimeManager::HandleTime() {
    if (CurrentDayState == DayStateType::Night || !timeloaded) return;
    CurrentTime += _timeMultiplier * engine::Time::deltaTime;
    // The absolute difference also catches the jump back to morning. With a multiplier of 60, a
    // copy is due every 1200 / 60 = 20 scaled seconds.
    if (std::fabs(CurrentTime - prevSaved) >= kModelCopyInterval) {
        prevSaved = CurrentTime;
        SaveData(false);
    }
    UpdateTimeFactor();
    // Checked after the progress went out, so the day's last published value can be slightly above
    // 1 before HandleNight pins the time to the end.
    if (CurrentTime >= DayTimes().second) HandleNight();
}

void GameTimeManager::UpdateTimeFactor() {
    auto [start, end] = DayTimes();
    OnDayTimeChanged.Invoke((CurrentTime - start) / (end - start));
}

void GameTimeManager::HandleNight() {
    CurrentTime = DayTimes().second;
    ChangeDayState(DayStateType::Night, true);
}

void GameTimeManager::ChangeDayState(DayStateType state, bool save) {
    engine::Log::Info(fmt::format("Changing state : {}", DayStateName(state)));
    // Set before the event so that listeners reading CurrentDayState see the new state; they also
    // run before the forced save.
    CurrentDayState = state;
    e_OnDayStateChanged.Invoke(state);
    if (save) SaveData(true);
}

void GameTimeManager::HandleNextDay() {
    CurrentDayNumber += 1;
    // The weekday repeats every seven days: day 7 gives 7 % 7 = 0, the same as day 0.
    CurrentDayType = static_cast<DayType>(CurrentDayNumber % 7);
    CurrentTime = DayTimes().first;
    ChangeDayState(DayStateType::Day, true);
}

void GameTimeManager::SaveData(bool force) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    saver->SetDayTime(CurrentTime);
    saver->SetDayNumber(static_cast<int>(CurrentDayNumber));
    // Without force only the saver's in-memory values change.
    if (force) saver->SaveData();
}

// Developer shortcuts kept in the game: number keys 1-3 set the engine's time scale, which speeds
// up the clock, the deferred save and every timed routine alike.
void GameTimeManager::HandleDeveloperKeys() {
    if (engine::Input::GetKeyDown(engine::Key::Digit1)) engine::Time::timeScale = 1.f;
    if (engine::Input::GetKeyDown(engine::Key::Digit2)) engine::Time::timeScale = 2.f;
    if (engine::Input::GetKeyDown(engine::Key::Digit3)) engine::Time::timeScale = 3.f;
}
