/*
 * Turns the interface's laid-out draw list into ImGui triangles, quads and text. Draw takes the
 * items of screen-space canvases and DrawWorldCanvases those of world-space ones; both walk
 * UiSystem's list in order, so later items cover earlier ones, and both hand four corners, already
 * in ImGui's y-down pixels, to DrawImage or DrawText. Sprite textures come from one shared
 * callback, and an image without a texture is filled with flat colour. DrawOffscreen sends the
 * same calls through a temporary ImGui context and counts the vertices.
 */
#include "engine/ui/UiRenderer.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RtlText.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The local static is built on first use, so a provider may be set from another file's static
// initialiser. It starts empty, and callers test it first because calling an empty std::function
// throws.
std::function<void*(const Sprite&)>& Provider() {
    static std::function<void*(const Sprite&)> p;
    return p;
}

// The fade multiplies alpha before the clamp. Each channel is then rounded to the nearest step:
// 0.5 gives 127.5 and so 128, and a value above 1 stops at 255 instead of spilling into the
// neighbouring channel.
ImU32 ToColor(const Color& c, float alpha) {
    auto ch = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) { return ImVec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

void DrawImage(ImDrawList* dl, const UiImage& img, const ImVec2 c[4], ImU32 col) {
    // c: bottom-left, top-left, top-right, bottom-right (on screen, y down).
    void* tex = (img.sprite && Provider()) ? Provider()(*img.sprite) : nullptr;
    const float f = img.type == ImageType::Filled ? img.fillAmount() : 1.f;
    if (f <= 0.f) return;
    if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360 && f < 1.f) {
        // The slice is a fan of triangles around the middle of the diagonal. The radii are half
        // the bottom and left edge lengths, so a wide rectangle gives an ellipse.
        const ImVec2 centre = Lerp(c[0], c[2], 0.5f);
        const float rx = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y) * 0.5f;
        const float ry = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) * 0.5f;
        const int segments = std::max(2, int(64 * f));
        // With y down, -PI/2 points to the top of the screen and growing angles turn clockwise. A
        // clockwise fill of 0.25 sweeps from the top to the right in 16 segments.
        const float start = -Mathf::PI / 2.f;
        const float sweep = (img.fillClockwise ? 1.f : -1.f) * f * 2.f * Mathf::PI;
        for (int i = 0; i < segments; ++i) {
            const float a0 = start + sweep * float(i) / segments, a1 = start + sweep * float(i + 1) / segments;
            dl->AddTriangleFilled(centre, ImVec2(centre.x + std::cos(a0) * rx, centre.y + std::sin(a0) * ry),
                                  ImVec2(centre.x + std::cos(a1) * rx, centre.y + std::sin(a1) * ry), col);
        }
        return;
    }
    // A partial fill moves two corners and their texture coordinates by the same share, so the
    // sprite is cut off, not squeezed.
    ImVec2 q[4] = {c[0], c[1], c[2], c[3]};
    ImVec2 uv[4] = {ImVec2(0, 1), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1)};
    if (img.type == ImageType::Filled && f < 1.f) {
        if (img.fillMethod == FillMethod::Horizontal) {
            if (img.fillOrigin == 0) {
                // Origin 0 keeps the left edge: for x from 100 to 300 and f = 0.25 the right edge
                // lands on 150 and samples u = 0.25. Any other origin keeps the right edge, here
                // drawing 250 to 300 from u = 0.75.
                q[2] = Lerp(c[1], c[2], f);
                q[3] = Lerp(c[0], c[3], f);
                uv[2] = ImVec2(f, 0);
                uv[3] = ImVec2(f, 1);
            } else {
                q[0] = Lerp(c[3], c[0], f);
                q[1] = Lerp(c[2], c[1], f);
                uv[0] = ImVec2(1 - f, 1);
                uv[1] = ImVec2(1 - f, 0);
            }
        } else {
            if (img.fillOrigin == 0) {
                // Origin 0 keeps the bottom edge. v grows downwards, so a fill of 0.25 begins at v
                // = 0.75.
                q[1] = Lerp(c[0], c[1], f);
                q[2] = Lerp(c[3], c[2], f);
                uv[1] = ImVec2(0, 1 - f);
                uv[2] = ImVec2(1, 1 - f);
            } else {
                q[0] = Lerp(c[1], c[0], f);
                q[3] = Lerp(c[2], c[3], f);
                uv[0] = ImVec2(0, f);
                uv[3] = ImVec2(1, f);
            }
        }
    }
    if (tex) dl->AddImageQuad(tex, q[0], q[1], q[2], q[3], uv[0], uv[1], uv[2], uv[3], col);
    else dl->AddQuadFilled(q[0], q[1], q[2], q[3], col);
}

struct Piece {
    std::string text;
    ImU32 color;
    int sprite = -1;
    float width = 0.f;
};

// Breaks the runs into lines before drawing, because alignment needs the finished line widths and
// the line count.
void DrawText(ImDrawList* dl, const Text& text, const ImVec2 c[4], float scale, float alpha) {
    ImFont* font = ImGui::GetFont();
    if (!font) return;
    const float size = std::max(1.f, text.fontSize * scale);
    const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxWidth = right - left;
    const Color base = Mul(text.color, text.tint);
    auto measure = [&](const std::string& s) { return font->CalcTextSizeA(size, FLT_MAX, 0.f, s.c_str(), s.c_str() + s.size()).x; };

    // Words and sprites into lines, wrapping at the rectangle's width.
    std::vector<std::vector<TextRun>> lines(1);
    std::vector<float> widths(1, 0.f);
    auto push = [&](const TextRun& r, float w) {
        // A line still at width 0 takes whatever comes, so a word wider than the rectangle
        // overflows without an empty line before it. At a width of 100, pieces of 60 and 50 make
        // 110, and the second starts a new line.
        if (text.wordWrap && widths.back() > 0.f && widths.back() + w > maxWidth) {
            lines.emplace_back();
            widths.push_back(0.f);
        }
        lines.back().push_back(r);
        widths.back() += w;
    };
    for (const auto& run : text.runs()) {
        if (run.spriteIndex >= 0) {
            push(run, size);
            continue;
        }
        size_t i = 0;
        // The <= gives a text ending in a newline one more round with an empty rest, which leaves
        // through the break.
        while (i <= run.text.size()) {
            const size_t nl = run.text.find('\n', i);
            const std::string line = run.text.substr(i, nl == std::string::npos ? std::string::npos : nl - i);
            size_t w = 0;
            while (w < line.size()) {
                size_t end = line.find(' ', w);
                // The space stays with the word before it, so it counts in the width used for
                // wrapping and alignment.
                end = end == std::string::npos ? line.size() : end + 1;
                TextRun piece{line.substr(w, end - w), run.color, -1};
                push(piece, measure(piece.text));
                w = end;
            }
            if (nl == std::string::npos) break;
            lines.emplace_back();
            widths.push_back(0.f);
            i = nl + 1;
        }
    }
    const int a = static_cast<int>(text.alignment);
    // The value is read as row * 3 + column: 5 is row 1, column 2, which gives hx = 1 (right) and
    // vy = 0.5 (middle).
    const float hx = float(a % 3) * 0.5f, vy = float(a / 3) * 0.5f;
    const float lineHeight = size * 1.15f;
    float y = top + (bottom - top - lineHeight * float(lines.size())) * vy;
    for (size_t li = 0; li < lines.size(); ++li) {
        // Lines are broken in reading order and reordered one by one afterwards, so the first
        // words stay on the first line.
        std::vector<TextRun> line = text.isRightToLeft() ? RtlText::VisualRuns(lines[li]) : lines[li];
        float x = left + (maxWidth - widths[li]) * hx;
        for (const auto& r : line) {
            if (r.spriteIndex >= 0) {
                Sprite* s = text.spriteSheet ? text.spriteSheet->Get(r.spriteIndex) : nullptr;
                void* tex = (s && Provider()) ? Provider()(*s) : nullptr;
                if (tex) dl->AddImage(tex, ImVec2(x, y), ImVec2(x + size, y + size), ImVec2(0, 0), ImVec2(1, 1), ToColor(Color::White(), alpha * base.a));
                // The square's width is used up even without a texture, which keeps what follows
                // where the wrapping measured it.
                x += size;
                continue;
            }
            // A run's own colour replaces the text's colour but not the tint, so tinting still
            // reaches tagged text.
            const Color col = r.color ? Mul(Color{r.color->x, r.color->y, r.color->z, r.color->w}, text.tint) : base;
            dl->AddText(font, size, ImVec2(x, y), ToColor(col, alpha), r.text.c_str(), r.text.c_str() + r.text.size());
            const float advance = measure(r.text);
            if (text.underline) {
                const float under = y + size * 1.05f;
                dl->AddLine(ImVec2(x, under), ImVec2(x + advance, under), ToColor(col, alpha), std::max(1.f, size / 16.f));
            }
            x += advance;
        }
        y += lineHeight;
    }
}

}  // namespace

void UiRenderer::SetSpriteTextureProvider(std::function<void*(const Sprite&)> provider) { Provider() = std::move(provider); }

void UiRenderer::Draw(ImDrawList* dl) {
    UiSystem* ui = UiSystem::Current();
    if (!dl || !ui) return;
    ui->Layout();
    const float h = float(Screen::height());
    // The control with the keyboard and gamepad focus gets a ring, drawn right over it.
    const RectTransform* focus = nullptr;
    if (EventSystem* events = EventSystem::Current(); events && events->showsFocus())
        if (GameObject* go = events->currentSelectedGameObject(); go && go->activeInHierarchy())
            if (auto* s = go->GetComponent<Selectable>(); s && s->IsInteractable()) focus = s->rectTransform();
    for (const auto& item : ui->drawList()) {
        if (!item.onScreen || item.alpha <= 0.f) continue;
        glm::vec2 s[4];
        item.rect->GetScreenCorners(s);
        ImVec2 c[4];
        for (int i = 0; i < 4; ++i) c[i] = ImVec2(s[i].x, h - s[i].y);
        // The clip's top is its largest y: with h = 600, y from 100 to 300 becomes 300 to 500. The
        // pop below must stay under the same condition.
        if (item.clipped) dl->PushClipRect(ImVec2(item.clip.x, h - item.clip.w), ImVec2(item.clip.z, h - item.clip.y), true);
        if (auto* img = dynamic_cast<const UiImage*>(item.graphic)) {
            DrawImage(dl, *img, c, ToColor(Mul(img->color, img->tint), item.alpha));
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            // The length of the first column is the pixels per unit along the element's x axis,
            // whatever its turn.
            const glm::mat3& m = item.rect->localToScreen();
            DrawText(dl, *text, c, std::hypot(m[0][0], m[0][1]), item.alpha);
        }
        if (item.rect == focus) {
            const ImVec2 ring[4] = {c[0], c[1], c[2], c[3]};
            dl->AddPolyline(ring, 4, ToColor(Color{1.f, 0.85f, 0.2f, 1.f}, item.alpha), ImDrawFlags_Closed, 4.f);
            // Cleared so that an element with several graphics gets one ring.
            focus = nullptr;
        }
        if (item.clipped) dl->PopClipRect();
    }
}

}  // namespace engine

namespace engine {

void UiRenderer::DrawWorldCanvases(ImDrawList* dl, const glm::mat4& viewProjection) {
    UiSystem* ui = UiSystem::Current();
    if (!dl || !ui) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    for (const auto& item : ui->drawList()) {
        if (item.onScreen || !item.root || item.alpha <= 0.f) continue;
        const glm::mat4 toClip = viewProjection * item.root->transform()->localToWorldMatrix();
        glm::vec2 plane[4];
        item.rect->GetScreenCorners(plane);  // canvas-plane units on a world-space canvas
        ImVec2 c[4];
        bool visible = true;
        for (int i = 0; i < 4 && visible; ++i) {
            const glm::vec4 clip = toClip * glm::vec4(plane[i], 0.f, 1.f);
            // Dividing by a negative w would mirror the point and a tiny w would throw it far
            // away, so one such corner drops the whole element.
            if (clip.w <= 1e-5f) {
                visible = false;  // behind the camera
                break;
            }
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            // On an 800 by 600 screen, (0, 1) becomes (400, 0), the middle of the top edge.
            c[i] = ImVec2((ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h);
        }
        if (!visible) continue;
        if (auto* img = dynamic_cast<const UiImage*>(item.graphic)) {
            DrawImage(dl, *img, c, ToColor(Mul(img->color, img->tint), item.alpha));
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            // Pixels per unit along the projected bottom edge: 200 units seen 100 pixels wide give
            // 0.5, so a font size of 24 is drawn at 12.
            const float unitWidth = item.rect->size().x > 0.f ? std::hypot(c[3].x - c[0].x, c[3].y - c[0].y) / item.rect->size().x : 1.f;
            DrawText(dl, *text, c, unitWidth, item.alpha);
        }
    }
}

int UiRenderer::DrawOffscreen(const glm::mat4* worldViewProjection) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(Screen::width()), float(Screen::height()));
    io.DeltaTime = 1.f / 60.f;
    io.IniFilename = nullptr;  // a check must not leave a settings file behind
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // NewFrame needs a built font atlas, and asking for the pixels builds it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const int before = dl->VtxBuffer.Size;
    // World canvases go first so that the screen-space ones cover them.
    if (worldViewProjection) DrawWorldCanvases(dl, *worldViewProjection);
    Draw(dl);
    // Read before the context is destroyed, because the draw list goes with it.
    const int vertices = dl->VtxBuffer.Size - before;
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    return vertices;
}

}  // namespace engine
