#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawList3D.h"

namespace engine {

class World;

// The game's window: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui. It turns
// window events into focus changes and input, draws the 3D scene's state, then the interface,
// and can save what it drew as a PNG.
class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Supermarket";
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const Options& options, std::string& error);
    void Close();
    bool IsOpen() const;

    // Handles pending events; returns false once the player closed the window.
    bool PumpEvents(World& world);
    // Draws one frame of the world: the 3D state, then the interface, then the debug GUI.
    void Draw(World& world);
    // Shows what Draw drew.
    void Present();
    bool SaveScreenshot(const std::string& pngPath);
    glm::ivec2 DrawableSize() const;


private:
    static constexpr float kFontPixels = 32.f;  // the atlas size; texts scale from it
    void LoadFonts();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
