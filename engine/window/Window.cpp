#include "engine/window/Window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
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
#include "engine/ui/UiRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProj * w;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (0.35 * hemi + 0.2 + 0.65 * diffuse * uLightColor);
    fragColor = vec4(lit, uColor.a);
}
)";

struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

void AddTri(std::vector<float>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
    for (glm::vec3 p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

std::vector<float> CubeData() {
    std::vector<float> v;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto normal : n) {
        glm::vec3 u = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(normal, u);
        glm::vec3 c = normal * 0.5f;
        glm::vec3 p0 = c - u * 0.5f - w * 0.5f, p1 = c + u * 0.5f - w * 0.5f, p2 = c + u * 0.5f + w * 0.5f,
                  p3 = c - u * 0.5f + w * 0.5f;
        AddTri(v, p0, p1, p2, normal);
        AddTri(v, p0, p2, p3, normal);
    }
    return v;
}

// A sphere of diameter 1, or a capsule (height 2, radius 0.5) when `stretch` > 0.
std::vector<float> RoundData(float stretch) {
    std::vector<float> v;
    const int rings = 12, segs = 20;
    auto point = [&](int r, int s, glm::vec3& n) {
        float th = static_cast<float>(r) / rings * Mathf::PI;
        float ph = static_cast<float>(s) / segs * 2.f * Mathf::PI;
        n = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        glm::vec3 p = n * 0.5f;
        if (stretch > 0) p.y += (n.y >= 0 ? stretch : -stretch);
        return p;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            glm::vec3 n00, n10, n11, n01;
            glm::vec3 a = point(r, s, n00), b = point(r + 1, s, n10), c = point(r + 1, s + 1, n11), d = point(r, s + 1, n01);
            for (auto [p, n] : {std::pair{a, n00}, {b, n10}, {c, n11}, {a, n00}, {c, n11}, {d, n01}})
                v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
    return v;
}

std::vector<float> CylinderData() {
    std::vector<float> v;
    const int segs = 20;
    for (int s = 0; s < segs; ++s) {
        float a0 = static_cast<float>(s) / segs * 2.f * Mathf::PI, a1 = static_cast<float>(s + 1) / segs * 2.f * Mathf::PI;
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 b0 = d0 * 0.5f + glm::vec3(0, -1, 0), b1 = d1 * 0.5f + glm::vec3(0, -1, 0);
        glm::vec3 t0 = d0 * 0.5f + glm::vec3(0, 1, 0), t1 = d1 * 0.5f + glm::vec3(0, 1, 0);
        glm::vec3 n = glm::normalize(d0 + d1);
        AddTri(v, b0, b1, t1, n);
        AddTri(v, b0, t1, t0, n);
        AddTri(v, glm::vec3(0, 1, 0), t0, t1, {0, 1, 0});
        AddTri(v, glm::vec3(0, -1, 0), b1, b0, {0, -1, 0});
    }
    return v;
}

std::vector<float> PlaneData(float half) {
    std::vector<float> v;
    glm::vec3 n(0, 1, 0);
    AddTri(v, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}, n);
    AddTri(v, {-half, 0, -half}, {half, 0, half}, {-half, 0, half}, n);
    return v;
}

std::vector<float> QuadData() {
    std::vector<float> v;
    glm::vec3 n(0, 0, -1);
    AddTri(v, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, n);
    AddTri(v, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, n);
    return v;
}

Mesh Upload(const std::vector<float>& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.size() / 6);
    return m;
}

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader did not compile: ") + log);
    }
    return s;
}

}  // namespace

struct Window::Impl {
    ImVector<ImWchar> glyphRanges;  // must outlive the font atlas build
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    GLuint program = 0;
    GLuint lineVao = 0, lineVbo = 0;
    Mesh meshes[6];
    DrawList3D list;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::IsOpen() const { return impl_->window != nullptr; }

bool Window::Open(const Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("the window could not start: ") + SDL_GetError();
        return false;
    }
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
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->gl);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    impl_->imgui = true;
    LoadFonts();

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    impl_->program = glCreateProgram();
    glAttachShader(impl_->program, vs);
    glAttachShader(impl_->program, fs);
    glLinkProgram(impl_->program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    impl_->meshes[static_cast<int>(PrimitiveShape::Cube)] = Upload(CubeData());
    impl_->meshes[static_cast<int>(PrimitiveShape::Sphere)] = Upload(RoundData(0.f));
    impl_->meshes[static_cast<int>(PrimitiveShape::Capsule)] = Upload(RoundData(0.5f));
    impl_->meshes[static_cast<int>(PrimitiveShape::Cylinder)] = Upload(CylinderData());
    impl_->meshes[static_cast<int>(PrimitiveShape::Plane)] = Upload(PlaneData(5.f));
    impl_->meshes[static_cast<int>(PrimitiveShape::Quad)] = Upload(QuadData());
    glGenVertexArrays(1, &impl_->lineVao);
    glGenBuffers(1, &impl_->lineVbo);
    Application::isBatchMode = false;
    Log::Info(std::string("Window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// The interface's font set from the installed font packages, for the characters the game's
// tables need; the built-in font only when no face is installed.
void Window::LoadFonts() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFontGlyphRangesBuilder builder;
    for (char32_t c : FontSet::NeededCharacters(Resources::AssetsRoot()))
        if (c <= 0xFFFF) builder.AddChar(static_cast<ImWchar>(c));
    builder.BuildRanges(&impl_->glyphRanges);
    int loaded = 0;
    for (const auto& face : FontSet::Faces()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(face.path, ec)) {
            Log::Warning("Font file " + face.path + " is missing (Debian package " + face.package +
                         "); its characters fall back to the next font");
            continue;
        }
        ImFontConfig config;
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

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool Window::PumpEvents(World& world) {
    SDL_Event e;
    bool open = true;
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
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(world, false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(world, true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPaused(false);
        }
        int ww = 1, wh = 1;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        if (InputSystem* input = InputSystem::Current())
            SdlInput::HandleEvent(*input, &e, glm::vec2(static_cast<float>(ww), static_cast<float>(wh)));
    }
    return open;
}

void Window::Draw(World& world) {
    glm::ivec2 size = DrawableSize();
    auto& list = impl_->list;
    list.Clear();
    Screen::SetSize(size.x, size.y);  // the cameras share this size
    DrawListBuilder::Gather(world, list);
    glViewport(0, 0, size.x, size.y);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glm::mat4 worldViewProj(1.f);
    bool haveViewProj = false;
    if (list.hasCamera && size.x > 0 && size.y > 0) {
        // The game's space looks along +Z; OpenGL's view space looks along -Z.
        glm::mat4 view = glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(list.cameraWorld);
        glm::mat4 proj = glm::perspective(glm::radians(list.fieldOfView), static_cast<float>(size.x) / size.y,
                                          list.nearClip, list.farClip);
        glm::mat4 vp = proj * view;
        worldViewProj = vp;
        haveViewProj = true;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(impl_->program);
        GLint uModel = glGetUniformLocation(impl_->program, "uModel");
        GLint uVP = glGetUniformLocation(impl_->program, "uViewProj");
        GLint uColor = glGetUniformLocation(impl_->program, "uColor");
        GLint uLight = glGetUniformLocation(impl_->program, "uLightDir");
        GLint uLightColor = glGetUniformLocation(impl_->program, "uLightColor");
        glUniformMatrix4fv(uVP, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3f(uLight, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
        float li = list.lightIntensity;
        glUniform3f(uLightColor, list.lightColor.r * li, list.lightColor.g * li, list.lightColor.b * li);
        // Focus outlines first: a slightly larger copy of each outlined mesh with its front faces
        // culled, so only its rim shows round the object drawn over it.
        if (!list.outlines.empty()) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);  // the meshes wind clockwise seen from outside once Z is flipped
            for (auto& o : list.outlines) {
                const Mesh& m = impl_->meshes[static_cast<int>(o.shape)];
                const glm::mat4 model = o.model * glm::scale(glm::mat4(1.f), glm::vec3(1.f + 0.02f * o.width));
                glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
                glUniform4f(uColor, o.color.r, o.color.g, o.color.b, o.color.a);
                glBindVertexArray(m.vao);
                glDrawArrays(GL_TRIANGLES, 0, m.count);
            }
            glDisable(GL_CULL_FACE);
        }
        for (auto& item : list.items) {
            const Mesh& m = impl_->meshes[static_cast<int>(item.shape)];
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
            glBindVertexArray(m.vao);
            glDrawArrays(GL_TRIANGLES, 0, m.count);
        }
        if (!list.lines.empty()) {
            std::vector<float> data;
            for (auto& l : list.lines) {
                data.insert(data.end(), {l.a.x, l.a.y, l.a.z, 0, 1, 0, l.b.x, l.b.y, l.b.z, 0, 1, 0});
            }
            glBindVertexArray(impl_->lineVao);
            glBindBuffer(GL_ARRAY_BUFFER, impl_->lineVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
            glm::mat4 id(1.f);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(id));
            for (size_t i = 0; i < list.lines.size(); ++i) {
                auto& c = list.lines[i].color;
                glUniform4f(uColor, c.r, c.g, c.b, c.a);
                glDrawArrays(GL_LINES, static_cast<GLint>(i * 2), 2);
            }
        }
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Labels and gauges placed in the world sit under the screen's interface.
    if (haveViewProj) UiRenderer::DrawWorldCanvases(ImGui::GetBackgroundDrawList(), worldViewProj);
    UiRenderer::Draw(ImGui::GetForegroundDrawList());
    AdOverlayView::Draw(world, size);
    ServicesDialogView::Draw(world, size);
    {
        static ImGuiDebugGuiBackend debugGui;
        DebugGui::SetBackend(&debugGui);
        DebugGui::OnGui.Invoke();
        DebugGui::SetBackend(nullptr);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Present() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

bool Window::SaveScreenshot(const std::string& pngPath) {
    glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(pngPath.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4) != 0;
    if (!ok) Log::Error("The screenshot could not be written to " + pngPath);
    return ok;
}



}  // namespace engine
