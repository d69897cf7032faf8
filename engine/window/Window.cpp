/*
 * Opens an SDL window with an OpenGL context, drives the scene renderer and the interface over it,
 * and tears both down again. Open must succeed first; then each frame runs PumpEvents, Draw and
 * Present in that order, with SaveScreenshot fitting between the last two. The handles in Impl
 * double as state: a null window means closed, and Close uses the other handles to undo just what
 * was set up. Draw fills one reused draw list from the world, renders it, then layers the
 * interface on top in the back buffer.
 */
#include "engine/window/Window.h"

// Must stand before the GL headers, since glext.h declares its function prototypes only when this
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/sdk/AdOverlayView.h"
#include "engine/sdk/ServicesDialogView.h"
#include "engine/debug/DebugGui.h"
#include "engine/storage/Resources.h"
#include "engine/ui/FontSet.h"
#include "engine/window/ImGuiDebugGuiBackend.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/SceneRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

}  // namespace

struct Window::Impl {
    // The time spent drawing and presenting frames, reported when the window closes.
    std::chrono::steady_clock::time_point drawStart;
    double drawSeconds = 0.0;
    long long framesDrawn = 0;
    ImVector<ImWchar> glyphRanges;  // must outlive the font atlas build
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Set once both ImGui backends are up, so Close can shut down a window whose Open stopped
    // earlier.
    bool imgui = false;
    SceneRenderer scene;
    // Kept between frames and cleared at the start of each Draw.
    DrawList3D list;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
// Harmless after an explicit Close, which nulls each handle and resets the counters it has dealt
// with.
Window::~Window() { Close(); }

bool Window::IsOpen() const { return impl_->window != nullptr; }

bool Window::Open(const Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("the window could not start: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("the window could not open: ") + SDL_GetError();
        return false;
    }
    impl_->gl = SDL_GL_CreateContext(impl_->window);
    if (!impl_->gl) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        // Here gl is null and imgui is false, so Close destroys just the window.
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->gl);
    // The swap waits for the display's refresh, so the time measured in Present can include that
    // wait.
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    impl_->imgui = true;
    LoadFonts();

    impl_->scene.Init();
    // Interface pictures come from the same texture cache; a sprite that could not be read
    // shows the magenta placeholder.
    UiRenderer::SetSpriteTextureProvider([this](const Sprite& sprite) -> void* {
        const unsigned id = sprite.file.empty() ? impl_->scene.MagentaTexture() : impl_->scene.Texture(sprite.file);
        // ImGui carries textures as pointers, so the GL name is widened to pointer size; nothing
        // may dereference it.
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    });
    Application::isBatchMode = false;
    Log::Info(std::string("Window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// The interface's font set from the installed font packages, for the characters the game's
// tables need; the built-in font only when no face is installed.
void Window::LoadFonts() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFontGlyphRangesBuilder builder;
    // Characters above 0xFFFF are left out because they would be cut short in a 16-bit ImWchar:
    // 0x1F600 would turn into 0xF600.
    for (char32_t c : FontSet::NeededCharacters(Resources::AssetsRoot()))
        if (c <= 0xFFFF) builder.AddChar(static_cast<ImWchar>(c));
    builder.BuildRanges(&impl_->glyphRanges);
    int loaded = 0;
    for (const auto& face : FontSet::Faces()) {
        // The error_code form reports a failed lookup as false instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(face.path, ec)) {
            Log::Warning("Font file " + face.path + " is missing (Debian package " + face.package +
                         "); its characters fall back to the next font");
            continue;
        }
        ImFontConfig config;
        // The first face that loads makes the font and later ones merge into it, which is why Draw
        // can take Fonts[0]. Counting loaded faces rather than loop steps matters: if the first of
        // three is missing, the second starts the font and the third merges.
        config.MergeMode = loaded > 0;
        config.OversampleH = 2;
        if (atlas->AddFontFromFileTTF(face.path.c_str(), kFontPixels, &config, impl_->glyphRanges.Data)) ++loaded;
        else Log::Warning("Font file " + face.path + " could not be read; its characters fall back to the next font");
    }
    if (loaded == 0) {
        Log::Warning("No interface font is installed; texts use the built-in font, which shows only basic Latin");
        atlas->AddFontDefault();
    }
}

void Window::Close() {
    // The average is total seconds times 1000 over frames: 3 seconds over 600 frames reads as 5
    // ms. Resetting both keeps a second Close from reporting again.
    if (impl_->framesDrawn > 0) {
        Log::Info("Window: " + std::to_string(impl_->framesDrawn) + " frames drawn, " +
                  std::to_string(impl_->drawSeconds * 1000.0 / static_cast<double>(impl_->framesDrawn)) +
                  " ms a frame drawing and presenting");
        impl_->framesDrawn = 0;
        impl_->drawSeconds = 0.0;
    }
    if (impl_->gl) {
        // The provider captures this window and its scene, so it goes before the scene's textures
        // do; Release still needs the GL context.
        UiRenderer::SetSpriteTextureProvider({});
        impl_->scene.Release();
    }
    if (impl_->imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        impl_->imgui = false;
    }
    if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
    impl_->gl = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
}

// Size in pixels, which on a high-DPI display can exceed the window size used for the mouse; zero
// by zero when closed.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool Window::PumpEvents(World& world) {
    SDL_Event e;
    bool open = true;
    // Read before the events, so a lock change made while handling them takes effect on the next
    // call.
    const bool wantLocked = Cursor::locked();
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != wantLocked) {
        SDL_SetRelativeMouseMode(wantLocked ? SDL_TRUE : SDL_FALSE);
        // Released: the pointer comes back where the crosshair was.
        if (!wantLocked) {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(impl_->window, &ww, &wh);
            SDL_WarpMouseInWindow(impl_->window, ww / 2, wh / 2);
        }
    }
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        // Only notes the request; the loop still drains the queue.
        if (e.type == SDL_QUIT) open = false;
        // SDL sends a controller's button and axis events only once it is opened; for this event,
        // which is a device index.
        if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(world, false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(world, true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPaused(false);
        }
        // Asked anew for each event because a resize may sit in the same batch; mouse positions
        // use these window units.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        if (InputSystem* input = InputSystem::Current())
            SdlInput::HandleEvent(*input, &e, glm::vec2(static_cast<float>(ww), static_cast<float>(wh)));
    }
    return open;
}

void Window::Draw(World& world) {
    impl_->drawStart = std::chrono::steady_clock::now();
    glm::ivec2 size = DrawableSize();
    auto& list = impl_->list;
    list.Clear();
    Screen::SetSize(size.x, size.y);  // the cameras share this size
    DrawListBuilder::Gather(world, list);
    // The interface's font atlas is made on the GUI's first frame; world texts draw with it.
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    const ImFont* font = io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
    const auto fontTexture = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(io.Fonts->TexID));
    // Stays identity without a main camera, and the world canvases are then skipped.
    glm::mat4 worldViewProj(1.f);
    const bool haveViewProj = impl_->scene.Draw(list, size, font, fontTexture, worldViewProj);

    // The SDL backend supplies display size and elapsed time, which ImGui::NewFrame needs.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Labels and gauges placed in the world sit under the screen's interface.
    if (haveViewProj) UiRenderer::DrawWorldCanvases(ImGui::GetBackgroundDrawList(), worldViewProj);
    UiRenderer::Draw(ImGui::GetForegroundDrawList());
    AdOverlayView::Draw(world, size);
    ServicesDialogView::Draw(world, size);
    {
        static ImGuiDebugGuiBackend debugGui;
        // The backend is set only while the handlers run.
        DebugGui::SetBackend(&debugGui);
        DebugGui::OnGui.Invoke();
        DebugGui::SetBackend(nullptr);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Present() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
    // Runs from the start of Draw, so work done between Draw and Present counts too.
    impl_->drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->drawStart).count();
    ++impl_->framesDrawn;
}

// Call after Draw and before Present: the swap leaves the back buffer's contents undefined.
bool Window::SaveScreenshot(const std::string& pngPath) {
    glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) return false;
    // The cast makes the product size_t; 1280 by 720 takes 3,686,400 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first, while PNG stores the top row first.
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(pngPath.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4) != 0;
    if (!ok) Log::Error("The screenshot could not be written to " + pngPath);
    return ok;
}



}  // namespace engine
