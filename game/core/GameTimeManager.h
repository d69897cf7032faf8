#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/DayStateType.h"
#include "game/core/DayType.h"
#include "game/core/Singleton.h"
#include "game/core/save/ISavable.h"

// The in-game clock: seconds of the day, the day number, the weekday and day or night. It runs
// only during the working day; at closing time it switches to night and stops until the day flow
// starts the next day.
class GameTimeManager : public Singleton<GameTimeManager>, public ISavable {
    ENGINE_COMPONENT(GameTimeManager)
public:
    float CurrentTime = 18015.f;  // 05:00:15 until the save is loaded
    std::uint32_t CurrentDayNumber = 0;
    DayType CurrentDayType = DayType::Monday;
    DayStateType CurrentDayState = DayStateType::Day;
    float _timeMultiplier = 1.f;

    // Day progress from 0 at the day start to 1 at its end, every frame the clock runs.
    engine::Event<float> OnDayTimeChanged;
    static inline engine::Event<DayStateType> e_OnDayStateChanged;

    static void Reflect(engine::TypeBuilder<GameTimeManager>& t);

    void Awake() override;
    void Update() override;

    void OnDataLoaded();
    void HandleTime();
    void UpdateTimeFactor();
    void HandleNight();
    void ChangeDayState(DayStateType state, bool save);
    void HandleNextDay();
    void SaveData(bool force) override;

    bool IsTimeLoaded() const { return timeloaded; }

private:
    std::pair<float, float> DayTimes() const;
    void HandleDeveloperKeys();

    float prevSaved = 0.f;
    bool timeloaded = false;
};
