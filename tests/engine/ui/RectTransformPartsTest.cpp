#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
using namespace engine;

// A game-side component with nothing to do with the interface.
class PlainPart : public Behaviour {
    ENGINE_COMPONENT(PlainPart)
public:
    static void Reflect(TypeBuilder<PlainPart>&) {}
};
ENGINE_REGISTER_COMPONENT(PlainPart);

struct RectParts : UiFixture {
    struct Made {
        GameObject* object;
        UiImage* image;
        Text* label;
        Button* button;
        CanvasGroup* group;
        RectMask* mask;
        VerticalLayoutGroup* layout;
    };
    // An element with one part of every kind, a second graphic and an unrelated component
    // between them, made in the given order.
    Made MakeElement() {
        Made m{};
        m.object = Element("Element", {0.f, 0.f}, {200.f, 100.f});
        m.image = m.object->GetComponent<UiImage>();
        m.object->AddComponent<PlainPart>();
        m.button = m.object->AddComponent<Button>();
        m.group = m.object->AddComponent<CanvasGroup>();
        m.label = m.object->AddComponent<Text>();
        m.mask = m.object->AddComponent<RectMask>();
        m.layout = m.object->AddComponent<VerticalLayoutGroup>();
        return m;
    }
    static void ExpectParts(const Made& m, const char* which) {
        SCOPED_TRACE(which);
        const RectTransform::Parts& p = RectTransform::Of(m.object)->parts();
        ASSERT_EQ(p.graphics.size(), 2u);
        EXPECT_EQ(p.graphics[0], m.image);
        EXPECT_EQ(p.graphics[1], m.label);
        ASSERT_EQ(p.selectables.size(), 1u);
        EXPECT_EQ(p.selectables[0], m.button);
        EXPECT_EQ(p.group, m.group);
        EXPECT_EQ(p.groupCount, 1);
        EXPECT_EQ(p.canvas, nullptr);
        EXPECT_EQ(p.mask, m.mask);
        EXPECT_EQ(p.layout, m.layout);
        // A control without a target takes the first graphic on its object.
        EXPECT_EQ(m.button->targetGraphic.Get(), m.image);
    }
    static Made Find(GameObject* g) {
        return {g, g->GetComponent<UiImage>(), g->GetComponent<Text>(), g->GetComponent<Button>(),
                g->GetComponent<CanvasGroup>(), g->GetComponent<RectMask>(), g->GetComponent<VerticalLayoutGroup>()};
    }
};

// Each kind of part is known by what its component is, whether the element was made here, copied
// from a live one or copied again from the copy.
TEST_F(RectParts, EveryKindIsFoundOnElementsAndTheirCopies) {
    Made original = MakeElement();
    Step();
    ExpectParts(original, "made");
    Made copy = Find(Instantiate(original.object, canvasObject->transform()));
    Made again = Find(Instantiate(copy.object, canvasObject->transform()));
    Step();
    ExpectParts(copy, "copy");
    ExpectParts(again, "copy of the copy");
    const RectTransform::Parts& canvasParts = RectTransform::Of(canvasObject)->parts();
    EXPECT_EQ(canvasParts.canvas, canvas);
    EXPECT_TRUE(canvasParts.graphics.empty());
    EXPECT_TRUE(canvasParts.selectables.empty());
}

// A part taken away or added later is seen in the next list, and more than the inline places hold
// are kept in order.
TEST_F(RectParts, PartsAddedAndRemovedAreSeen) {
    Made m = MakeElement();
    Step();
    DestroyImmediate(m.image);
    DestroyImmediate(m.group);
    const RectTransform::Parts& p = RectTransform::Of(m.object)->parts();
    ASSERT_EQ(p.graphics.size(), 1u);
    EXPECT_EQ(p.graphics[0], m.label);
    EXPECT_EQ(p.group, nullptr);
    EXPECT_EQ(p.groupCount, 0);
    Text* second = m.object->AddComponent<Text>();
    UiImage* third = m.object->AddComponent<UiImage>();
    Button* another = m.object->AddComponent<Button>();
    const RectTransform::Parts& q = RectTransform::Of(m.object)->parts();
    ASSERT_EQ(q.graphics.size(), 3u);
    EXPECT_EQ(q.graphics[0], m.label);
    EXPECT_EQ(q.graphics[1], second);
    EXPECT_EQ(q.graphics[2], third);
    ASSERT_EQ(q.selectables.size(), 2u);
    EXPECT_EQ(q.selectables[0], m.button);
    EXPECT_EQ(q.selectables[1], another);
}

}  // namespace
