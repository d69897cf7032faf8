/*
 * Draws one frame's DrawList3D with OpenGL into an off-screen target and copies it to the window.
 * Init builds the shaders, meshes and placeholder texture and needs a current GL context; until it
 * has run, Draw returns false. Draw sizes and clears the target, then runs DrawPass for the main
 * camera and again for each overlay camera. DrawPass goes from lit surfaces to outlines to lines,
 * particles and texts; those last three are collected as triangles in a shared scratch list and
 * sent by DrawFlat. Textures load on first use and are kept by path until Release.
 */
#include "engine/window/SceneRenderer.h"

// Has to precede the GL headers, which declare the newer functions only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Lit surfaces: the light's colour and intensity, a sky-and-ground ambient that dims with the
// light (night), and the material's colour times its texture. uFlat draws one plain colour
// (outlines).
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// uLightDir points the way the light travels, hence the minus. At full ambient an upward face gets
// 0.35 + 0.2 = 0.55 before direct light and a downward face 0.2; facing the light adds 0.65 times
// its colour.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uFlat;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (uFlat == 1) { fragColor = uColor; return; }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 lit = base.rgb * ((0.35 * hemi + 0.2) * uAmbient + 0.65 * diffuse * uLightColor);
    fragColor = vec4(lit, base.a);
}
)";

// Unlit geometry built each frame in world space: lines, particles and world texts.
// uMode 0: the vertex colour; 1: times the font atlas's coverage; 2: a soft round dot.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Mode 2 maps the uv to -1..1, so alpha is full at the quad's centre, 0.75 halfway out and 0 from
// the inscribed circle on. Nearly transparent fragments are dropped.
const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c.a *= texture(uTexture, vUv).a;
    if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// The count is in vertices: the meshes are plain triangle lists without an index buffer.
struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

using Vertices = std::vector<float>;  // position, normal, uv

// Appends eight floats per vertex, the layout that Upload's stride and offsets rely on.
void Add(Vertices& v, glm::vec3 p, glm::vec3 n, glm::vec2 uv) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y}); }

Vertices CubeData() {
    Vertices v;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto n : normals) {
        // Picks an axis that is not parallel to the normal; otherwise the cross product below
        // would be zero and the face would collapse.
        glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        glm::vec3 p[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f};
        glm::vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) Add(v, p[i], n, t[i]);
    }
    return v;
}

// A sphere of diameter 1, or a capsule (height 2, radius 0.5) when `stretch` > 0.
Vertices RoundData(float stretch) {
    Vertices v;
    const int rings = 12, segs = 20;
    // The ring angle runs from the top pole to the bottom one, the segment angle once round the y
    // axis. The position is the normal times the radius 0.5.
    auto point = [&](int r, int s, glm::vec3& n, glm::vec2& uv) {
        float th = static_cast<float>(r) / rings * Mathf::PI;
        float ph = static_cast<float>(s) / segs * 2.f * Mathf::PI;
        n = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        uv = {static_cast<float>(s) / segs, 1.f - static_cast<float>(r) / rings};
        glm::vec3 p = n * 0.5f;
        // Moves the two halves apart, and the band between them becomes the capsule's wall. With a
        // stretch of 0.5 the top pole lies at 0.5 + 0.5 = 1, which gives the height of 2.
        if (stretch > 0) p.y += (n.y >= 0 ? stretch : -stretch);
        return p;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            glm::vec3 n[4];
            glm::vec2 t[4];
            glm::vec3 p[4] = {point(r, s, n[0], t[0]), point(r + 1, s, n[1], t[1]), point(r + 1, s + 1, n[2], t[2]),
                              point(r, s + 1, n[3], t[3])};
            for (int i : {0, 1, 2, 0, 2, 3}) Add(v, p[i], n[i], t[i]);
        }
    return v;
}

// Radius 0.5, from y -1 to 1. Each segment adds two wall triangles and one triangle for either
// cap, 12 vertices, so 20 segments make 240.
Vertices CylinderData() {
    Vertices v;
    const int segs = 20;
    for (int s = 0; s < segs; ++s) {
        float f0 = static_cast<float>(s) / segs, f1 = static_cast<float>(s + 1) / segs;
        float a0 = f0 * 2.f * Mathf::PI, a1 = f1 * 2.f * Mathf::PI;
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 b0 = d0 * 0.5f + glm::vec3(0, -1, 0), b1 = d1 * 0.5f + glm::vec3(0, -1, 0);
        glm::vec3 t0 = d0 * 0.5f + glm::vec3(0, 1, 0), t1 = d1 * 0.5f + glm::vec3(0, 1, 0);
        // Both edges of a segment share the normal midway between them, so the wall is shaded in
        // flat facets.
        glm::vec3 n = glm::normalize(d0 + d1);
        Add(v, b0, n, {f0, 0});
        Add(v, b1, n, {f1, 0});
        Add(v, t1, n, {f1, 1});
        Add(v, b0, n, {f0, 0});
        Add(v, t1, n, {f1, 1});
        Add(v, t0, n, {f0, 1});
        // Maps the rim onto a circle in the texture: x from -1 to 1 becomes u from 0 to 1.
        auto cap = [](glm::vec3 d) { return glm::vec2(0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f); };
        Add(v, {0, 1, 0}, {0, 1, 0}, {0.5f, 0.5f});
        Add(v, t0, {0, 1, 0}, cap(d0));
        Add(v, t1, {0, 1, 0}, cap(d1));
        Add(v, {0, -1, 0}, {0, -1, 0}, {0.5f, 0.5f});
        Add(v, b1, {0, -1, 0}, cap(d1));
        Add(v, b0, {0, -1, 0}, cap(d0));
    }
    return v;
}

// The ground plane repeats its texture every metre.
Vertices PlaneData(float half) {
    Vertices v;
    glm::vec3 n(0, 1, 0);
    glm::vec3 p[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // With a half size of 5 the uv runs from 0 to 10, which counts on the GL_REPEAT wrapping set
    // in Texture.
    for (int i : {0, 1, 2, 0, 2, 3}) Add(v, p[i], n, {p[i].x + half, p[i].z + half});
    return v;
}

Vertices QuadData() {
    Vertices v;
    // Faces -Z, so a camera looking along +Z sees its front.
    glm::vec3 n(0, 0, -1);
    glm::vec3 p[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    glm::vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Add(v, p[i], n, t[i]);
    return v;
}

// Copies the vertices into a GL buffer, so the caller may drop them. The vertex array remembers
// the buffer and its layout; drawing needs only that array bound.
Mesh Upload(const Vertices& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.size() / 8);
    return m;
}

// A failed compile is logged and the shader is returned all the same, so the link fails as well
// and start-up goes on.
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

GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader attached to a program is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) Log::Error("A shader program did not link");
    return p;
}

// In the debug build every GL error is reported once per place.
void CheckGl(const char* where) {
#ifndef NDEBUG
    // Keyed by place and error code, so a fault that repeats each frame is logged once. The loop
    // reads until no error is left, as GL can hold more than one.
    static std::set<std::string> reported;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (reported.insert(std::string(where) + std::to_string(e)).second)
            Log::Error("OpenGL error " + std::to_string(e) + " after " + where);
#else
    (void)where;
#endif
}

// Mask 5 holds layers 0 and 2. The range is tested first because shifting by a negative count or
// by 32 and more is undefined.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

glm::mat4 ViewProjection(const glm::mat4& cameraWorld, float fov, float nearClip, float farClip, glm::ivec2 size) {
    // The game's space looks along +Z; OpenGL's view space looks along -Z.
    glm::mat4 view = glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(cameraWorld);
    // The aspect ratio divides by the height; Draw turns sizes of zero or less away before coming
    // here.
    glm::mat4 proj = glm::perspective(glm::radians(fov), static_cast<float>(size.x) / static_cast<float>(size.y), nearClip, farClip);
    return proj * view;
}

// One vertex of the unlit geometry.
struct FlatVertex {
    // Sent to GL as raw memory. Init takes the attribute offsets from this struct, so a changed
    // member needs its attribute changed there too.
    glm::vec3 p;
    glm::vec2 uv;
    Color c;
};
using FlatVertices = std::vector<FlatVertex>;

// Takes the corners in order round the edge and splits them into triangles 0-1-2 and 0-2-3.
void Quad(FlatVertices& out, const glm::vec3 p[4], const glm::vec2 uv[4], const Color c[4]) {
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], uv[i], c[i]});
}

}  // namespace

struct SceneRenderer::Impl {
    bool ready = false;
    GLuint lit = 0, flat = 0;
    // Indexed by PrimitiveShape; a new shape needs a larger array and its own upload in Init.
    Mesh meshes[6];
    GLuint flatVao = 0, flatVbo = 0;
    GLuint fbo = 0, colour = 0, depthStencil = 0;
    glm::ivec2 fboSize{0};
    GLuint magenta = 0;
    // Holds paths that failed to load as well, mapped to the magenta texture.
    std::map<std::string, GLuint> textures;
    // Emptied and refilled for each kind of unlit geometry; keeping it here reuses its memory.
    FlatVertices scratch;

    // One camera's view of the list. Eye, right and up are in world space and turn ribbons and
    // billboards to the camera; mask picks the layers it draws.
    struct Pass {
        glm::mat4 vp;
        glm::vec3 eye, right, up;
        float fov;
        int mask;
    };
    void EnsureTarget(glm::ivec2 size);
    void DrawPass(SceneRenderer& self, const DrawList3D& list, const Pass& pass, glm::ivec2 size, const ImFont* font,
                  unsigned fontTexture);
    void DrawFlat(const FlatVertices& v, int mode, GLuint texture);
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Deletes no GL objects; Release does that and has to be called while the context is current.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Init() {
    Impl& m = *impl_;
    m.lit = Link(kLitVertex, kLitFragment);
    m.flat = Link(kFlatVertex, kFlatFragment);
    m.meshes[static_cast<int>(PrimitiveShape::Cube)] = Upload(CubeData());
    m.meshes[static_cast<int>(PrimitiveShape::Sphere)] = Upload(RoundData(0.f));
    m.meshes[static_cast<int>(PrimitiveShape::Capsule)] = Upload(RoundData(0.5f));
    m.meshes[static_cast<int>(PrimitiveShape::Cylinder)] = Upload(CylinderData());
    m.meshes[static_cast<int>(PrimitiveShape::Plane)] = Upload(PlaneData(5.f));
    m.meshes[static_cast<int>(PrimitiveShape::Quad)] = Upload(QuadData());
    glGenVertexArrays(1, &m.flatVao);
    glGenBuffers(1, &m.flatVbo);
    glBindVertexArray(m.flatVao);
    // The attribute pointers below record the buffer bound now, so DrawFlat can refill that buffer
    // without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, m.flatVbo);
    const GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, c)));
    glBindVertexArray(0);
    // The placeholder for pictures that cannot be shown: plain magenta.
    const std::uint8_t pixels[16] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    glGenTextures(1, &m.magenta);
    glBindTexture(GL_TEXTURE_2D, m.magenta);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps, which this texture lacks; without a plain
    // filter it would count as incomplete and not show magenta.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    m.ready = true;
    CheckGl("setting up the scene renderer");
}

// Does nothing before Init or on a second call, because the ready flag guards it.
void SceneRenderer::Release() {
    Impl& m = *impl_;
    if (!m.ready) return;
    for (auto& mesh : m.meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteBuffers(1, &m.flatVbo);
    glDeleteVertexArrays(1, &m.flatVao);
    // Several failed paths can share the placeholder, so it is skipped here and deleted once
    // below.
    for (auto& [path, id] : m.textures)
        if (id != m.magenta) glDeleteTextures(1, &id);
    m.textures.clear();
    glDeleteTextures(1, &m.magenta);
    if (m.fbo) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteTextures(1, &m.colour);
        glDeleteRenderbuffers(1, &m.depthStencil);
        // A zero handle makes EnsureTarget create the target afresh if the renderer is set up
        // again.
        m.fbo = 0;
    }
    glDeleteProgram(m.lit);
    glDeleteProgram(m.flat);
    m.ready = false;
}

unsigned SceneRenderer::MagentaTexture() const { return impl_->magenta; }

// Gives the kept texture for a path or loads it now. A failure is kept too, so its error is logged
// once and the file is not read again each frame.
unsigned SceneRenderer::Texture(const std::string& path) {
    Impl& m = *impl_;
    if (auto it = m.textures.find(path); it != m.textures.end()) return it->second;
    GLuint id = m.magenta;
    std::filesystem::path file = path;
    // Relative paths go through Resources::Find; a miss leaves an empty path, which the test below
    // reports as not found.
    if (!file.is_absolute()) {
        auto found = Resources::Find(path);
        file = found ? *found : std::filesystem::path();
    }
    std::string bytes;
    if (file.empty() || !Storage::ReadFile(file, bytes)) {
        Log::Error("Texture \"" + path + "\" was not found; it is drawn magenta");
    } else if (auto image = Image::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}); !image) {
        Log::Error("Texture \"" + path + "\" is not a readable picture; it is drawn magenta");
    } else {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
        // The minifying filter set next blends between mipmaps, so they have to exist.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
        CheckGl("uploading a texture");
    }
    m.textures.emplace(path, id);
    return id;
}

// Makes the GL objects on first use, and afterwards only gives them new storage when the size
// changes.
void SceneRenderer::Impl::EnsureTarget(glm::ivec2 size) {
    if (fbo && fboSize == size) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colour);
        glGenRenderbuffers(1, &depthStencil);
    }
    fboSize = size;
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    // Depth and stencil share one buffer; the outlines need the stencil part.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("The scene's off-screen picture is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws a list of unlit triangles with the given uMode. DrawPass must have set uViewProj on this
// program first; a texture of 0 suits the modes that sample none.
void SceneRenderer::Impl::DrawFlat(const FlatVertices& v, int mode, GLuint texture) {
    if (v.empty()) return;
    glUseProgram(flat);
    glUniform1i(glGetUniformLocation(flat, "uMode"), mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(flat, "uTexture"), 0);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    // Replaces the whole buffer, so the driver can hand out new storage while an earlier draw
    // still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(FlatVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    glBindVertexArray(0);
}

// Draws the layers in the pass's mask as one camera sees them. The size is the window's, not the
// scaled target's, so outline widths count in window pixels.
void SceneRenderer::Impl::DrawPass(SceneRenderer& self, const DrawList3D& list, const Pass& pass, glm::ivec2 size,
                                   const ImFont* font, unsigned fontTexture) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: the outline step draws meshes again at the depth their own surfaces
    // have already written.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The cube winds counter-clockwise about its normals, the plane and the quad the other way, so
    // culling either side would drop visible faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Lit surfaces.
    glUseProgram(lit);
    const GLint uModel = glGetUniformLocation(lit, "uModel"), uColor = glGetUniformLocation(lit, "uColor");
    const GLint uFlat = glGetUniformLocation(lit, "uFlat"), uTextured = glGetUniformLocation(lit, "uTextured");
    glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProj"), 1, GL_FALSE, glm::value_ptr(pass.vp));
    glUniform3f(glGetUniformLocation(lit, "uLightDir"), list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
    const float li = list.lightIntensity;
    glUniform3f(glGetUniformLocation(lit, "uLightColor"), list.lightColor.r * li, list.lightColor.g * li, list.lightColor.b * li);
    // The ambient light follows the sun: full by day, a quarter at night.
    glUniform1f(glGetUniformLocation(lit, "uAmbient"), 0.25f + 0.75f * std::clamp(li, 0.f, 1.f));
    glUniform1i(glGetUniformLocation(lit, "uTexture"), 0);
    glUniform1i(uFlat, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& item : list.items) {
        if (!InMask(pass.mask, item.layer)) continue;
        const Mesh& mesh = meshes[static_cast<int>(item.shape)];
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1i(uTextured, item.texture ? 1 : 0);
        // The first use of a path loads its file here, in the middle of the frame.
        if (item.texture) glBindTexture(GL_TEXTURE_2D, self.Texture(*item.texture));
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    }
    glUniform1i(uTextured, 0);

    // Outlines: mark what the outlined objects cover, then draw them a little larger, in the
    // outline's colour, only outside that mark.
    if (!list.outlines.empty()) {
        glEnable(GL_STENCIL_TEST);
        // Overlay passes share this target, so marks from the pass before are wiped first.
        glClear(GL_STENCIL_BUFFER_BIT);
        glUniform1i(uFlat, 1);
        // The first round only marks the stencil; colour and depth stay as they are.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // The mark is written only where the depth test passes: the visible part of an object, or
        // all of it when drawn through walls.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        for (const auto& o : list.outlines) {
            if (!InMask(pass.mask, o.layer)) continue;
            const Mesh& mesh = meshes[static_cast<int>(o.shape)];
            if (o.throughWalls) glDisable(GL_DEPTH_TEST);
            else glEnable(GL_DEPTH_TEST);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(o.model));
            glBindVertexArray(mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, mesh.count);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Draws only on unmarked pixels. The marks of all objects are complete by now, so one
        // object's rim does not paint over another's marked area.
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // The world size of one pixel at distance 1. With a 60 degree view and a height of 1080 it
        // is 1.155 / 1080, about 0.00107.
        const float pixelAngle = 2.f * std::tan(glm::radians(pass.fov) * 0.5f) / static_cast<float>(std::max(size.y, 1));
        for (const auto& o : list.outlines) {
            if (!InMask(pass.mask, o.layer)) continue;
            const Mesh& mesh = meshes[static_cast<int>(o.shape)];
            if (o.throughWalls) glDisable(GL_DEPTH_TEST);
            else glEnable(GL_DEPTH_TEST);
            // Grown by the outline's width in pixels at the object's distance, on every side.
            const glm::vec3 centre(o.model[3]);
            // A width of 2 at distance 10 gives about 0.021 units under those numbers. The floor
            // of 0.1 keeps a rim when the camera sits at the object's centre.
            const float thickness = o.width * pixelAngle * std::max(glm::length(centre - pass.eye), 0.1f);
            const glm::vec3 extents = MeshRenderer::LocalExtents(o.shape);
            glm::vec3 grow(1.f);
            for (int a = 0; a < 3; ++a) {
                // Half the object's size along this axis in world units. A thickness of 0.021
                // gives a factor of 1.042 for a half size of 0.5 but 1.0042 for 5, so long and
                // short sides get the same rim.
                const float half = extents[a] * glm::length(glm::vec3(o.model[a]));
                // A flat axis, such as a plane's height, keeps its size, which avoids dividing by
                // almost zero.
                if (half > 1e-4f) grow[a] = 1.f + thickness / half;
            }
            // The growth applies in the object's own axes, before its rotation, to match the sizes
            // measured above.
            const glm::mat4 model = glm::scale(o.model, grow);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
            glUniform4f(uColor, o.color.r, o.color.g, o.color.b, o.color.a);
            glBindVertexArray(mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, mesh.count);
        }
        glUniform1i(uFlat, 0);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);

    // Unlit geometry, depth-tested but not hiding what is behind it.
    glUseProgram(flat);
    // Set once for the pass; the program keeps it for the DrawFlat calls that follow.
    glUniformMatrix4fv(glGetUniformLocation(flat, "uViewProj"), 1, GL_FALSE, glm::value_ptr(pass.vp));
    glDepthMask(GL_FALSE);

    // Lines as ribbons of their width, turned to the camera.
    scratch.clear();
    for (const auto& l : list.lines) {
        if (!InMask(pass.mask, l.layer)) continue;
        glm::vec3 along = l.b - l.a;
        // Perpendicular to both the line and the direction to the eye, so the ribbon shows its
        // full width to the camera.
        glm::vec3 side = glm::cross(along, pass.eye - (l.a + l.b) * 0.5f);
        // A line of no length or one pointing at the eye gives a zero vector, which cannot be
        // normalised; the camera's right stands in.
        if (glm::length(side) < 1e-6f) side = pass.right;
        side = glm::normalize(side);
        // Halved because the ribbon extends to both sides; the floor keeps a line of zero width
        // visible.
        const float wa = std::max(l.widthA, 0.002f) * 0.5f, wb = std::max(l.widthB, 0.002f) * 0.5f;
        const glm::vec3 p[4] = {l.a - side * wa, l.a + side * wa, l.b + side * wb, l.b - side * wb};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color c[4] = {l.colorA, l.colorA, l.colorB, l.colorB};
        Quad(scratch, p, uv, c);
    }
    DrawFlat(scratch, 0, 0);

    // Particles as round billboards.
    scratch.clear();
    for (const auto& p : list.particles) {
        if (!InMask(pass.mask, p.layer)) continue;
        const float r = p.size * 0.5f;
        const glm::vec3 q[4] = {p.position - pass.right * r - pass.up * r, p.position + pass.right * r - pass.up * r,
                                p.position + pass.right * r + pass.up * r, p.position - pass.right * r + pass.up * r};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color c[4] = {p.color, p.color, p.color, p.color};
        Quad(scratch, q, uv, c);
    }
    DrawFlat(scratch, 2, 0);

    // World texts from the interface's font, centred on their object, pulled a little towards
    // the camera so a label on a board is never hidden by the board.
    if (font && fontTexture) {
        scratch.clear();
        for (const auto& t : list.texts) {
            if (!InMask(pass.mask, t.layer) || !t.text) continue;
            // World units per font pixel: a line height of 0.5 with a font size of 20 gives 0.025.
            const float scale = t.lineHeight / font->FontSize;
            // Lines of runs, measured.
            std::vector<std::vector<std::pair<std::string, Color>>> lines(1);
            std::vector<float> widths(1, 0.f);
            for (const auto& run : RichText::Parse(*t.text)) {
                // Sprites are left out and take up no width.
                if (run.spriteIndex >= 0) continue;
                // A run's own colour is still multiplied by the text's alpha, so fading a text
                // fades its coloured runs too.
                const Color colour = run.color ? Color{run.color->x, run.color->y, run.color->z, run.color->w * t.color.a} : t.color;
                size_t from = 0;
                for (;;) {
                    // Splits a run at its line breaks: "a\nb" ends the current line with "a" and
                    // opens a new one with "b". A closing break leaves an empty line that still
                    // counts towards the height.
                    const size_t nl = run.text.find('\n', from);
                    const std::string piece = run.text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
                    lines.back().emplace_back(piece, colour);
                    widths.back() += font->CalcTextSizeA(font->FontSize, 1e9f, 0.f, piece.c_str()).x;
                    if (nl == std::string::npos) break;
                    lines.emplace_back();
                    widths.push_back(0.f);
                    from = nl + 1;
                }
            }
            const glm::vec3 toCamera = glm::normalize(pass.eye - glm::vec3(t.model[3]));
            const glm::vec3 lift = toCamera * 0.005f;
            // Three lines at a font size of 20 start at 30 and step down by 20, which centres the
            // block on the object.
            float y = font->FontSize * static_cast<float>(lines.size()) * 0.5f;  // top, in atlas pixels, y up
            for (size_t li = 0; li < lines.size(); ++li) {
                // Each line is centred by its own width: one 100 wide starts at -50.
                float x = -widths[li] * 0.5f;
                for (const auto& [piece, colour] : lines[li]) {
                    for (char32_t cp : Utf8::Decode(piece)) {
                        // Where ImWchar has 16 bits the cast would cut a larger code point down to
                        // an unrelated character, so the replacement character is used instead.
                        if (cp > 0xFFFF) cp = 0xFFFD;
                        const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(cp));
                        if (!g) continue;
                        // A glyph without a picture, such as a space, adds no quad but still moves
                        // x on below.
                        if (g->Visible) {
                            auto at = [&](float gx, float gy) {
                                // Glyph offsets grow downwards from the line's top while the
                                // text's y grows upwards, hence the minus.
                                return glm::vec3(t.model * glm::vec4((x + gx) * scale, (y - gy) * scale, 0.f, 1.f)) + lift;
                            };
                            const glm::vec3 q[4] = {at(g->X0, g->Y1), at(g->X1, g->Y1), at(g->X1, g->Y0), at(g->X0, g->Y0)};
                            const glm::vec2 uv[4] = {{g->U0, g->V1}, {g->U1, g->V1}, {g->U1, g->V0}, {g->U0, g->V0}};
                            const Color c[4] = {colour, colour, colour, colour};
                            Quad(scratch, q, uv, c);
                        }
                        x += g->AdvanceX;
                    }
                }
                y -= font->FontSize;
            }
        }
        DrawFlat(scratch, 1, fontTexture);
    }
    // glClear obeys the depth mask, so without this the depth clear before the next overlay or
    // frame would do nothing.
    glDepthMask(GL_TRUE);
    glUseProgram(0);
}

// Returns whether a camera drew. Only then is viewProjection written, with the main camera's
// matrix and not an overlay's. Without a camera the window still gets the cleared sky colour.
bool SceneRenderer::Draw(const DrawList3D& list, glm::ivec2 size, const ImFont* font, unsigned fontTexture, glm::mat4& viewProjection) {
    Impl& m = *impl_;
    if (!m.ready || size.x <= 0 || size.y <= 0) return false;
    const float scale = std::clamp(list.renderScale, 0.25f, 1.f);
    // A window of 1920 by 1080 at scale 0.5 renders at 960 by 540; either side keeps at least one
    // pixel.
    const glm::ivec2 target(std::max(1, static_cast<int>(std::lround(size.x * scale))),
                            std::max(1, static_cast<int>(std::lround(size.y * scale))));
    m.EnsureTarget(target);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, target.x, target.y);
    // The sky darkens with the sun.
    const float day = 0.2f + 0.8f * std::clamp(list.lightIntensity, 0.f, 1.f);
    glClearColor(list.clearColor.r * day, list.clearColor.g * day, list.clearColor.b * day, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    bool drew = false;
    if (list.hasCamera) {
        auto makePass = [&](const glm::mat4& world, float fov, float nearClip, float farClip, int mask) {
            // Column 3 of the pose is the eye, columns 0 and 1 are right and up, normalised so a
            // scaled camera does not resize billboards. The aspect ratio comes from the window's
            // size, free of the target's rounding.
            return Impl::Pass{ViewProjection(world, fov, nearClip, farClip, size), glm::vec3(world[3]),
                              glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])), fov, mask};
        };
        const Impl::Pass main = makePass(list.cameraWorld, list.fieldOfView, list.nearClip, list.farClip, list.cullingMask);
        m.DrawPass(*this, list, main, size, font, fontTexture);
        viewProjection = main.vp;
        drew = true;
        for (const auto& o : list.overlays) {
            // Only the depth is cleared, so an overlay keeps the picture so far and draws over it
            // whatever the distance.
            glClear(GL_DEPTH_BUFFER_BIT);
            m.DrawPass(*this, list, makePass(o.cameraWorld, o.fieldOfView, o.nearClip, o.farClip, o.cullingMask), size, font,
                       fontTexture);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the target to the window, smoothed when the sizes differ. Only colour is copied.
    glBlitFramebuffer(0, 0, target.x, target.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Leaves the window's own framebuffer and full viewport in place for whatever draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    CheckGl("drawing the scene");
    return drew;
}

}  // namespace engine
