/*
 * Checks the renderer by the vertex count that an offscreen pass returns, so no pixels are
 * compared. A test builds elements with the shared fixture, changes a property such as fill, alpha
 * or canvas mode, and compares the new count with zero or an earlier count. The last test watches
 * which sprites the renderer asks textures for instead.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RtlText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

TEST_F(UiFixture, RendererDrawsWhatIsVisibleOnly) {
    EXPECT_EQ(UiRenderer::DrawOffscreen(), 0);
    auto* panel = Element("Panel", {0, 0}, {200, 100});
    const int quad = UiRenderer::DrawOffscreen();
    EXPECT_GT(quad, 0);

    auto* label = Element("Label", {0, 0}, {200, 100}, panel);
    // Switched off so that this element adds glyphs only; its own quad would loosen the bound
    // below.
    label->GetComponent<UiImage>()->SetEnabled(false);
    label->AddComponent<Text>()->SetText("<color=red>12</color> apples");
    auto* rtl = Element("Rtl", {0, 0}, {200, 100}, panel);
    rtl->GetComponent<UiImage>()->SetEnabled(false);
    rtl->AddComponent<RtlText>()->SetText("\u05D0\u05D1 (3)");
    const int withText = UiRenderer::DrawOffscreen();
    // "12 apples" has 8 characters besides the space and the second text has 5, so 12 glyphs is a
    // floor, not an exact count.
    EXPECT_GE(withText, quad + 4 * 12);  // four vertices a glyph, both texts

    auto* image = panel->GetComponent<UiImage>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.5f);
    EXPECT_GT(UiRenderer::DrawOffscreen(), withText);  // a pie slice of triangles
    image->SetFillAmount(0.f);
    EXPECT_EQ(UiRenderer::DrawOffscreen(), withText - quad);

    panel->AddComponent<CanvasGroup>()->alpha = 0.f;  // faded out: nothing drawn
    EXPECT_EQ(UiRenderer::DrawOffscreen(), 0);
}

TEST_F(UiFixture, WorldSpaceCanvasesDrawThroughTheCamera) {
    auto* board = GameObject::Create("Price Board");
    auto* c = board->AddComponent<Canvas>();
    c->renderMode = CanvasRenderMode::WorldSpace;
    board->GetComponent<RectTransform>()->SetSizeDelta({2, 1});
    Element("Gauge", {0, 0}, {1, 0.5f}, board);
    EXPECT_EQ(UiRenderer::DrawOffscreen(), 0);  // not on the screen pass
    const glm::mat4 camera(1.f);                // clip space = world space
    EXPECT_GT(UiRenderer::DrawOffscreen(&camera), 0);
    board->transform()->SetPosition({0, 0, -5});  // behind this camera (w stays 1, still drawn)
    glm::mat4 behind(1.f);
    // The matrix gives every vertex w = -1, whatever its position.
    behind[3][3] = -1.f;  // w < 0: behind the eye
    EXPECT_EQ(UiRenderer::DrawOffscreen(&behind), 0);
}

// A picture that cannot be read shows the placeholder, whose texture the window draws magenta.
TEST_F(UiFixture, AMissingPictureAsksTheWindowForThePlaceholder) {
    engine::LogCapture quiet;
    auto* image = Element("Icon", {0, 0}, {64, 64})->GetComponent<engine::UiImage>();
    image->SetSprite("_Sprites/NoSuchIcon");
    int placeholders = 0;
    engine::UiRenderer::SetSpriteTextureProvider([&](const engine::Sprite& s) -> void* {
        placeholders += s.isPlaceholder();
        return nullptr;
    });
    Step();
    EXPECT_GT(engine::UiRenderer::DrawOffscreen(), 0);
    // The provider is static and refers to a local counter, so it is removed before that counter
    // goes away.
    engine::UiRenderer::SetSpriteTextureProvider({});
    EXPECT_EQ(placeholders, 1);
}
