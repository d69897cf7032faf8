/*
 * Tests the UI from the outside: one test loads a whole screen from JSON and operates it by touch,
 * the others check fallbacks for missing pictures and the canvas scale. UiFixture supplies the
 * world, canvas, input and event system that they share. In the big test, control passes from a
 * touch through the raycast to the button, whose authored onClick shows the panel; only then can
 * the controls inside it be used. The steps therefore build on one another and can't be reordered.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/input/OnScreenStick.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RtlText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/views/AnimatedView.h"

using namespace engine;

namespace {
// A screen as a designer authors it: a settings button that opens a hidden panel holding a
// slider, two grouped toggles, a grid and a right-to-left label.
const char* kScene = R"({"objects": [
  {"name": "HUD", "id": "hud", "components": [
     {"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
   "children": [
     {"name": "Settings Button", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                             "anchoredPosition": [-10, -10], "sizeDelta": [80, 80]}},
        {"type": "UiImage", "fields": {"color": [0.2, 0.6, 1, 1]}},
        {"type": "Button", "fields": {"onClick": [{"target": "#panel", "component": "AnimatedView", "method": "Show"}]}}]},
     {"name": "Panel", "id": "panel", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}},
        {"type": "UiImage", "fields": {}},
        {"type": "AnimatedView", "fields": {"startHidden": true, "showDuration": 0.2}},
        {"type": "ToggleGroup", "fields": {}}],
      "children": [
        {"name": "Sensitivity", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, 150], "sizeDelta": [400, 30]}},
           {"type": "UiImage", "fields": {}},
           {"type": "Slider", "fields": {"minValue": 0.3, "maxValue": 2, "value": 5}}]},
        {"name": "Music", "id": "music", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [-100, 80], "sizeDelta": [60, 60]}},
           {"type": "UiImage", "fields": {}},
           {"type": "Toggle", "fields": {"isOn": true, "group": "#panel"}}]},
        {"name": "Sound", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [100, 80], "sizeDelta": [60, 60]}},
           {"type": "UiImage", "fields": {}},
           {"type": "Toggle", "fields": {"group": "#panel"}}]},
        {"name": "Grid", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [330, 200]}},
           {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 50], "spacing": [10, 10],
                                                  "padding": {"left": 5, "top": 5}}}],
         "children": [
           {"name": "Cell0", "components": [{"type": "RectTransform", "fields": {}}, {"type": "UiImage", "fields": {}}]},
           {"name": "Cell1", "components": [{"type": "RectTransform", "fields": {}}, {"type": "UiImage", "fields": {}}]},
           {"name": "Cell2", "components": [{"type": "RectTransform", "fields": {}}, {"type": "UiImage", "fields": {}}]},
           {"name": "Cell3", "components": [{"type": "RectTransform", "fields": {}}, {"type": "UiImage", "fields": {}}]}]},
        {"name": "Title", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, 180], "sizeDelta": [500, 40]}},
           {"type": "RtlText", "fields": {"text": "<color=#ffcc00>\u05D0\u05D1</color> 25", "fontSize": 30, "raycastTarget": false}}]}
      ]}
   ]}
]})";
}  // namespace

TEST_F(UiFixture, AnAuthoredScreenLoadsAndPlays) {
    auto result = SceneLoader::LoadText(world, kScene, "settings.scene.json");
    // Stops the test on failure, since the code below uses the loaded objects through pointers
    // without checking each one.
    ASSERT_TRUE(result.ok) << result.error;
    Step();
    GameObject* panel = GameObject::Find("HUD/Panel");
    ASSERT_NE(panel, nullptr);
    auto* view = panel->GetComponent<AnimatedView>();
    EXPECT_TRUE(view->IsHidden());

    // The button sits in the top-right corner: its centre is 50 pixels in from each edge.
    auto hits = events().RaycastAll({1280 - 50, 720 - 50});
    // Must hold before hits[0] is read. The first hit is the one that receives the touch.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Settings Button");
    // Presses the button's centre: 10 pixels of offset plus half of its size of 80 gives 50 from
    // each edge, so 1230 and 670. The press and the release go in separate frames so that each is
    // seen as its own event.
    input().touchscreen().Down(0, {1230, 670});
    Step();
    input().touchscreen().Up(0, {1230, 670});
    Step();
    // The click has only begun the show animation at this point, so the view is showing but not
    // yet fully visible.
    EXPECT_TRUE(view->IsShowing());
    // 0.3 s is longer than the authored showDuration of 0.2, so the animation is certain to have
    // ended.
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(view->IsVisible());

    auto* slider = GameObject::Find("HUD/Panel/Sensitivity")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 2.f);  // authored out of range: clamped

    auto* music = GameObject::Find("HUD/Panel/Music")->GetComponent<Toggle>();
    auto* sound = GameObject::Find("HUD/Panel/Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(music->isOn());
    // Tap measures from the centre of the screen, unlike the touches above, which count from the
    // corner. These are the anchoredPosition values of the Sound toggle, whose panel is centred.
    Tap({100, 80});
    EXPECT_TRUE(sound->isOn());
    // The tap was on Sound only; Music goes off because both toggles name the same group.
    EXPECT_FALSE(music->isOn());

    // Grid: three 100-wide cells fit in 330 - 5 padding; the fourth starts the second row.
    Canvas::ForceUpdateCanvases();
    auto pos = [](const char* path) { return GameObject::Find(path)->GetComponent<RectTransform>()->anchoredPosition(); };
    // Positions are cell centres measured from the grid's top-left corner, with y going down as
    // negative. Padding 5 plus half a cell gives x = 5 + 50 and y = -(5 + 25).
    EXPECT_EQ(pos("HUD/Panel/Grid/Cell0"), glm::vec2(55, -30));
    // Two columns further on, each 100 wide plus 10 of spacing: 55 + 220 = 275.
    EXPECT_EQ(pos("HUD/Panel/Grid/Cell2"), glm::vec2(275, -30));
    // Back in the first column and one row down: -30 - (50 + 10) = -90.
    EXPECT_EQ(pos("HUD/Panel/Grid/Cell3"), glm::vec2(55, -90));

    auto* title = GameObject::Find("HUD/Panel/Title")->GetComponent<RtlText>();
    // In display order the two letters are reversed and the number moves to their left, but its
    // digits keep their own order. The colour tag is gone from the text.
    EXPECT_EQ(title->displayText(), "25 \u05D1\u05D0");
    // The tag's colour survives the reordering as a run; its red part ff becomes 1.
    EXPECT_EQ(title->runs()[0].color->x, 1.f);
}

TEST_F(UiFixture, MissingInlineSpritesAndPicturesLogOnce) {
    LogCapture cap;
    auto* go = Element("Price", {0, 0}, {200, 40});
    auto* text = go->AddComponent<Text>();
    text->SetText("<sprite index=1> 250");
    // The text differs but the missing sprite index is the same, so the warning is tied to the
    // index and not to the text.
    text->SetText("<sprite index=1> 300");
    EXPECT_EQ(cap.Count("no inline sprite 1"), 1);
    // The three bytes are the UTF-8 form of U+FFFC, the object replacement character, which holds
    // the sprite's place in the text.
    EXPECT_EQ(text->displayText(), "\xEF\xBF\xBC 300");

    // Nothing here adds a UiImage, so this relies on Element having created the object with one.
    auto* image = go->GetComponent<UiImage>();
    image->SetSprite("_Sprites/NoSuchPicture");
    // The second request for the same missing path must not log again.
    image->SetSprite("_Sprites/NoSuchPicture");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_TRUE(image->sprite->isPlaceholder()) << "a missing picture shows the placeholder";
    EXPECT_EQ(cap.Count("NoSuchPicture"), 1);
}

TEST_F(UiFixture, ScreenScalingFollowsTheReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale;
    };
    canvas->referenceResolution = {1280, 720};
    // The width ratio is w / 1280 and the height ratio h / 720; match 0 uses the first, and 1 the
    // second. At 0.5 the ratios 2 and 1 are blended as powers: the square root of 2 is 1.414,
    // where a plain average would give 1.5.
    for (Case c : {Case{1280, 720, 0.f, 1.f}, Case{2560, 1440, 0.f, 2.f}, Case{2560, 720, 0.f, 2.f},
                   Case{2560, 720, 1.f, 1.f}, Case{2560, 720, 0.5f, 1.41421356f}}) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->EffectiveScale(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // The screen size is set through a static call and isn't tied to this fixture, so the size
    // used by the other tests is put back.
    Screen::SetSize(1280, 720);
}
