#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/station/ClientCar.h"


// The hand wash: while the player aims the washing gun at a waiting client's car and holds the
// screen, progress grows with the time on target; above 100 the car is done. Every waiting car
// has its own wash, kept while its driver waits, so two bays never share progress or completion
// and a gun put down at 40 % carries on from 40 % when it is taken up again. Only the wash of
// the car whose bay's gun the player holds runs.
class WashingMinigameManager : public Singleton<WashingMinigameManager> {
    ENGINE_COMPONENT(WashingMinigameManager)
public:
    struct Context {
        engine::Ref<::ClientCar> ClientCar;
    };
    // One car's wash.
    struct Wash {
        Context context;
        float progress = 0.f;
        bool completed = false;
        std::function<void()> onFinish;
    };

    static constexpr float maxProgress = 100.f;
    float progressSpeed = 1.f;  // progress points per second of aiming

    static void Reflect(engine::TypeBuilder<WashingMinigameManager>& t);

    bool IsRunning() const { return Running() != nullptr; }
    // Progress of the running wash (0 when none runs).
    float Progress() const;
    // The car being washed now, if any.
    ::ClientCar* RunningCar() const;

    // A fresh wash of this car (progress 0) that runs from now on; `onFinish` runs once, when
    // it completes. Another car's wash is kept as it is.
    void StartNew(::ClientCar* car, std::function<void()> onFinish);
    // Runs the car's kept wash again, from where it stopped; false when the car has none (or
    // its wash is completed).
    bool Resume(::ClientCar* car);
    // No wash runs (the gun was put down); every wash keeps its progress.
    void Pause();
    // One frame of aiming at the running wash's car: progress += frame time x speed, the
    // progress display follows; the first time it passes 100 the wash completes.
    void RegisterProgress();
    // Completes the running wash at once.
    void Finish();
    // Drops the car's wash (the driver gave up or left); a wash of that car that runs stops.
    void Forget(::ClientCar* car);

    // The kept wash of a car, or null.
    const Wash* WashOf(const ::ClientCar* car) const;
    std::size_t WashCount() const { return washes_.size(); }

private:
    Wash* Find(const ::ClientCar* car);
    const Wash* Running() const;
    Wash* Running();
    void DropWashesOfGoneCars();
    void Complete(Wash& wash);
    void RenderProgress() const;

    std::vector<Wash> washes_;
    // The running wash is the kept wash of this car, looked up by car (a handful of washes).
    engine::Ref<::ClientCar> runningCar_;
    bool running_ = false;
};
