#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawList3D.h"

struct ImFont;

namespace engine {

// Draws a frame's DrawList3D with OpenGL 3.3: lit, textured primitives (mip-mapped pictures
// through stb_image; a missing or broken one is logged once and drawn magenta), outlines through
// the stencil buffer, depth-tested world texts from the interface's font atlas, particle
// billboards and lines of their width. The main camera draws the layers of its culling mask;
// each overlay camera then draws its own layers over the picture with a fresh depth buffer.
// The scene is drawn into an off-screen picture at the quality level's render scale and
// stretched onto the window.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs the GL context current.
    void Init();
    void Release();
    // Draws into the window's framebuffer (`size` pixels); `font` and `fontTexture` are the
    // interface's atlas (world texts are skipped without them). Returns the main camera's
    // world-to-clip matrix, or nothing without a camera.
    bool Draw(const DrawList3D& list, glm::ivec2 size, const ImFont* font, unsigned fontTexture, glm::mat4& viewProjection);

    // The GL texture of a picture under assets/ (or an absolute file); the magenta placeholder
    // when it is missing or does not decode (logged once per path).
    unsigned Texture(const std::string& path);
    unsigned MagentaTexture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
