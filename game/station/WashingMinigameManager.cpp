/*
 * Keeps one progress record per car and lets one of them advance at a time. StartNew or Resume
 * selects the car, RegisterProgress adds the frame's share, and passing the maximum leads into
 * Complete, which stops the run and calls the stored callback. The running record is looked up by
 * car on each use, because the vector may move its elements; if that car no longer exists, nothing
 * runs. A completed record stays in the list until it is restarted or dropped.
 */
#include "game/station/WashingMinigameManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/station/ClientCar.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/WashingProgressUI.h"

ENGINE_REGISTER_COMPONENT(WashingMinigameManager);

void WashingMinigameManager::Reflect(engine::TypeBuilder<WashingMinigameManager>& t) {
    t.Field("progressSpeed", &WashingMinigameManager::progressSpeed);
}

::ClientCar* WashingMinigameManager::RunningCar() const { return Running() ? runningCar_.Get() : nullptr; }

WashingMinigameManager::Wash* WashingMinigameManager::Find(const ::ClientCar* car) {
    if (!car) return nullptr;
    for (Wash& wash : washes_)
        if (wash.context.ClientCar.Get() == car) return &wash;
    return nullptr;
}

const WashingMinigameManager::Wash* WashingMinigameManager::WashOf(const ::ClientCar* car) const {
    if (!car) return nullptr;
    for (const Wash& wash : washes_)
        if (wash.context.ClientCar.Get() == car) return &wash;
    return nullptr;
}

const WashingMinigameManager::Wash* WashingMinigameManager::Running() const {
    const Wash* wash = running_ ? WashOf(runningCar_.Get()) : nullptr;
    return wash && !wash->completed ? wash : nullptr;
}

WashingMinigameManager::Wash* WashingMinigameManager::Running() {
    return const_cast<Wash*>(static_cast<const WashingMinigameManager*>(this)->Running());
}

float WashingMinigameManager::Progress() const {
    const Wash* wash = Running();
    return wash ? wash->progress : 0.f;
}

void WashingMinigameManager::DropWashesOfGoneCars() {
    washes_.erase(std::remove_if(washes_.begin(), washes_.end(), [](const Wash& w) { return !w.context.ClientCar; }),
                  washes_.end());
}

void WashingMinigameManager::StartNew(::ClientCar* car, std::function<void()> onFinish) {
    if (!car) return;
    // Done before the lookup: erasing shifts later elements, so a pointer found earlier could end
    // up on another car's wash.
    DropWashesOfGoneCars();
    Wash* wash = Find(car);
    if (!wash) {
        washes_.emplace_back();
        wash = &washes_.back();
        wash->context.ClientCar = car;
    }
    wash->progress = 0.f;
    wash->completed = false;
    wash->onFinish = std::move(onFinish);
    runningCar_ = car;
    running_ = true;
    RenderProgress();
}

bool WashingMinigameManager::Resume(::ClientCar* car) {
    Wash* wash = Find(car);
    // A completed wash is refused, so the caller has to choose StartNew to wash the same car
    // again.
    if (!wash || wash->completed) return false;
    runningCar_ = car;
    running_ = true;
    RenderProgress();
    return true;
}

void WashingMinigameManager::Pause() {
    running_ = false;
    runningCar_.Reset();
}

void WashingMinigameManager::RegisterProgress() {
    Wash* wash = Running();
    if (!wash) return;
    wash->progress += engine::Time::deltaTime * progressSpeed;
    RenderProgress();
    // Reaching the limit is not enough: at speed 1 the wash completes just after 100 seconds of
    // aiming, once progress exceeds 100.
    if (wash->progress > maxProgress && !wash->completed) Complete(*wash);
}

void WashingMinigameManager::Finish() {
    if (Wash* wash = Running()) Complete(*wash);
}

void WashingMinigameManager::Complete(Wash& wash) {
    // Pausing first means the callback finds no wash running and may select another one without
    // having it stopped afterwards.
    Pause();
    wash.completed = true;
    // The completion may start or drop washes, so it runs from its own copy.
    std::function<void()> finish = std::move(wash.onFinish);
    // A moved-from std::function has unspecified content, so it is emptied explicitly.
    wash.onFinish = nullptr;
    if (finish) finish();
}

void WashingMinigameManager::Forget(::ClientCar* car) {
    // Another car's run is left alone. With a null car nothing is paused and only the records of
    // vanished cars go.
    if (car && runningCar_.Get() == car) Pause();
    washes_.erase(std::remove_if(washes_.begin(), washes_.end(),
                                 [car](const Wash& w) { return !w.context.ClientCar || w.context.ClientCar.Get() == car; }),
                  washes_.end());
}

void WashingMinigameManager::RenderProgress() const {
    GameManager* game = GameManager::Instance;
    MainUIManager* ui = game ? game->mainUIManager.Get() : nullptr;
    WashingProgressUI* display = ui ? ui->WashingProgress.Get() : nullptr;
    if (const Wash* wash = Running(); display && wash) display->Render(wash->progress / maxProgress);
}
