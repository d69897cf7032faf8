/*
 * Translates one SDL event into writes on the matching virtual device. Pointer positions are
 * scaled to the engine's screen size and flipped, since SDL counts y downwards and the devices
 * count it upwards. Mouse events that SDL makes up from touches are dropped, so a finger reaches
 * only the touchscreen. Gamepad events carry a single axis or button, so the gamepad's own
 * controls serve as the memory with which each event is merged.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// SDL keycodes follow the keyboard layout, not the physical position of the key. The range checks
// need letters, digits and function keys to be consecutive in Key as they are in SDL: SDLK_c
// becomes Key::A + 2.
std::optional<Key> ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

// A signed 16-bit value reaches one step further below zero than above, so each side has its own
// divisor: -32768 gives exactly -1 and 32767 exactly 1.
float Axis(Sint16 v) { return v < 0 ? v / 32768.f : v / 32767.f; }

// Face buttons are named by their place on the pad, so A is the south button. Null means there is
// no single-button control; the d-pad directions end up here and are handled by the caller.
const char* ButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        default: return nullptr;
    }
}

}  // namespace

void SdlInput::HandleEvent(InputSystem& input, const void* raw, glm::vec2 windowSize) {
    // The pointer must refer to an SDL_Event, since its type is not part of the signature.
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    const glm::vec2 screen = Screen::size();
    // Without a usable window size the screen size stands in, which makes the scale 1.
    if (windowSize.x <= 0.f || windowSize.y <= 0.f) windowSize = screen;
    auto toScreen = [&](float x, float y) {
        // With an 800x600 window and a 1600x1200 screen, the window point (200, 150) becomes (400,
        // 900).
        return glm::vec2(x * screen.x / windowSize.x, screen.y - y * screen.y / windowSize.y);
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key keeps sending SDL_KEYDOWN; only the first one is a change.
            if (e.key.repeat) break;
            if (auto k = ToKey(e.key.keysym.sym)) input.keyboard().SetKey(*k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            if (Cursor::locked()) {
                // Held for looking: the pointer sits at the centre, where the crosshair is.
                input.mouse().SetPosition(screen * 0.5f);
                // Relative motion is a distance, so it is scaled and its y negated, but it is not
                // subtracted from the screen height as a position is.
                input.mouse().MoveCaptured(glm::vec2(float(e.motion.xrel) * screen.x / windowSize.x,
                                                     -float(e.motion.yrel) * screen.y / windowSize.y));
                break;
            }
            input.mouse().SetPosition(toScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position is set before the button, so a Move to this place is queued ahead of
            // the Down or Up.
            input.mouse().SetPosition(Cursor::locked() ? screen * 0.5f : toScreen(float(e.button.x), float(e.button.y)));
            const MouseButton b = e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                  : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                         : MouseButton::Left;
            if (e.type == SDL_MOUSEBUTTONDOWN) input.mouse().Press(b);
            else input.mouse().Release(b);
            break;
        }
        // Wheel amounts are scroll steps, not pixels, so the window scale does not apply.
        case SDL_MOUSEWHEEL: input.mouse().Scroll({float(e.wheel.x), float(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::vec2 p(e.tfinger.x * screen.x, screen.y - e.tfinger.y * screen.y);
            // SDL finger ids are 64 bits wide. Keeping the low 31 bits gives a non-negative int,
            // which cannot be mistaken for the mouse's pointer id of -1.
            const int id = int(e.tfinger.fingerId & 0x7FFFFFFF);
            if (e.type == SDL_FINGERDOWN) input.touchscreen().Down(id, p);
            else if (e.type == SDL_FINGERMOTION) input.touchscreen().Move(id, p);
            else input.touchscreen().Up(id, p);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto& pad = input.gamepad();
            const float v = Axis(e.caxis.value);
            // Both sticks are read first because the event changes one axis at most; the others
            // are written back as they were read.
            glm::vec2 l = pad.leftStick(), r = pad.rightStick();
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: l.x = v; break;
                // SDL reports stick y as positive when pushed down, so the sign is turned to make
                // up positive.
                case SDL_CONTROLLER_AXIS_LEFTY: l.y = -v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: r.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: r.y = -v; break;
                // Triggers rest at zero and have no negative side, so anything below zero is cut
                // off.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad.WriteControl("leftTrigger", {std::max(0.f, v), 0.f}); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad.WriteControl("rightTrigger", {std::max(0.f, v), 0.f}); break;
                default: break;
            }
            pad.SetLeftStick(l);
            pad.SetRightStick(r);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (const char* name = ButtonName(e.cbutton.button)) input.gamepad().SetButton(name, down);
            // The d-pad is one two-axis control, x right and y up.
            glm::vec2 dpad = input.gamepad().ReadControl("dpad");
            switch (e.cbutton.button) {
                // A release clears the axis only if it still points that way. If down is pressed
                // while up is held, y becomes -1, and letting go of up then leaves it at -1.
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad.y = down ? 1.f : (dpad.y > 0.f ? 0.f : dpad.y); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad.y = down ? -1.f : (dpad.y < 0.f ? 0.f : dpad.y); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad.x = down ? -1.f : (dpad.x < 0.f ? 0.f : dpad.x); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad.x = down ? 1.f : (dpad.x > 0.f ? 0.f : dpad.x); break;
                // Returning skips the d-pad write below; a break would leave only this inner
                // switch and write the d-pad for every other button too.
                default: return;
            }
            input.gamepad().WriteControl("dpad", dpad);
            break;
        }
        default: break;
    }
}

}  // namespace engine
