/*
 * Averages the frame rate over intervals and draws it in a debug window. Update adds up the rate
 * of each frame; the coroutine started in OnEnable calls Measure, which turns the sum into text
 * and a colour and begins a new interval. OnGUI draws the latest result.
 */
#include "game/scene/devtools/FPSDisplay.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/debug/DebugGui.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

ENGINE_REGISTER_COMPONENT(FPSDisplay);

void FPSDisplay::Reflect(engine::TypeBuilder<FPSDisplay>& t) {
    t.Field("updateColor", &FPSDisplay::updateColor);
    t.Field("allowDrag", &FPSDisplay::allowDrag);
    t.Field("frequency", &FPSDisplay::frequency);
    t.Field("nbDecimal", &FPSDisplay::nbDecimal);
}

void FPSDisplay::OnEnable() {
    StartCoroutine(FPS());
    engine::DebugGui::OnGui.Subscribe(this, [this] { OnGUI(); });
}

// Pairs with the subscription in OnEnable, whose lambda holds `this`.
void FPSDisplay::OnDisable() { engine::DebugGui::OnGui.UnsubscribeAll(this); }

void FPSDisplay::Update() {
    // A frame that took no time (a paused or stepped world) says nothing about the rate: 0/0
    // would turn the whole measurement into NaN.
    if (engine::Time::deltaTime <= 0.f) return;
    // timeScale undoes the scaling in deltaTime: at half speed a 0.02 s frame counts as 0.01 s,
    // and 0.5 / 0.01 gives the real rate of 50.
    accum += engine::Time::timeScale / engine::Time::deltaTime;
    ++frames;
}

void FPSDisplay::Measure() {
    _isInitialized = true;
    // With no frames counted, as on the first call, the previous fps stays and nothing is divided
    // by zero.
    if (frames > 0) fps = accum / static_cast<float>(frames);
    const int decimals = std::clamp(nbDecimal, 0, 10);
    sFPS = "FPS:" + engine::NumberFormat::Format(fps, "F" + std::to_string(decimals), engine::Culture::Current());
    if (fps >= 30.f) color = engine::Color{0.f, 1.f, 0.f, 1.f};
    else if (fps > 10.f) color = engine::Color{1.f, 0.f, 0.f, 1.f};
    else color = engine::Color{1.f, 0.92156863f, 0.015686275f, 1.f};
    accum = 0.f;
    frames = 0;
}

engine::Routine FPSDisplay::FPS() {
    while (true) {
        // Measures before the first wait, so there is text to draw without waiting a whole
        // interval.
        Measure();
        co_await engine::WaitForSeconds{frequency};
    }
}

void FPSDisplay::OnGUI() {
    if (!_isInitialized) return;
    engine::DebugGui::SetColor(updateColor ? color : engine::Color::White());
    // The window's lambda gets copies of the text and rectangle, so it does not depend on the
    // members.
    const std::string text = sFPS;
    const engine::Rect rect = startRect;
    // The returned rectangle is kept for the next call, so a dragged window stays where it was
    // put.
    startRect = engine::DebugGui::Window(
        0, startRect,
        [text, rect](engine::Rect) {
            engine::DebugGui::LabelStyle style;
            style.textColor = engine::Color::White();
            style.fontSize = 25;
            style.centred = true;
            engine::DebugGui::Label(engine::Rect{0.f, 0.f, rect.width, rect.height}, text, style);
        },
        allowDrag);
    // Puts the drawing colour back to white so the tint does not carry over to later drawing.
    engine::DebugGui::SetColor(engine::Color::White());
}
