#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/input/OnScreenControl.h"
#include "game/player/OnScreenAllowedArea.h"

namespace engine {
struct Finger;
}

namespace Vantorel::TarvekGame::Input {

// Turns one finger's drag into a 2D value on a device control: the movement since the last
// event, every frame the finger moves, and zero on frames it rests.
class OnScreenDragArea : public engine::OnScreenControl {
    ENGINE_COMPONENT(OnScreenDragArea)
public:
    static void Reflect(engine::TypeBuilder<OnScreenDragArea>& t);

    std::string _controlPath;
    OnScreenAllowedArea _startDragAllowedArea = OnScreenAllowedArea::WholeScreen;
    glm::vec2 _inputScale{1.f, 1.f};
    int _currentFinger = -1;
    glm::vec2 _inputValue{0.f};
    glm::vec2 _lastScreenPosition{0.f};
    bool _resetInputNextFrame = false;
    int _inputReceivedAtFrame = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnFingerDown(const engine::Finger& finger);
    void OnFingerMove(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

private:
    engine::EventToken down_ = 0, move_ = 0, up_ = 0;
    bool fingerEventsOn_ = false;
};

}  // namespace Vantorel::TarvekGame::Input
