#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

// The developers' immediate-mode overlay: windows and labels drawn during the interface pass.
// Components subscribe to OnGui and draw from there; the window program raises it once a frame
// inside its interface drawing. Without a window (headless, tests) nothing raises it.
class DebugGui {
public:
    struct LabelStyle {
        Color textColor = Color::White();
        int fontSize = 14;
        bool centred = false;
    };
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Rect Window(int id, Rect rect, const std::function<void(Rect inner)>& content, bool draggable) = 0;
        virtual void Label(Rect rect, const std::string& text, const LabelStyle& style, Color tint) = 0;
    };

    static inline Event<> OnGui;

    // Draws a window and its content; returns where the window is now (moved by a drag).
    static Rect Window(int id, Rect rect, const std::function<void(Rect inner)>& content, bool draggable);
    static void Label(Rect rect, const std::string& text, const LabelStyle& style);
    // The tint of everything drawn until the next call.
    static void SetColor(Color color) { color_ = color; }
    static Color GetColor() { return color_; }

    static void SetBackend(Backend* backend) { backend_ = backend; }

private:
    static inline Backend* backend_ = nullptr;
    static inline Color color_ = Color::White();
};

}  // namespace engine
