#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite (or a plain colour when it has none) over the element's rectangle. A filled image
// shows only `fillAmount` of itself: a bar from its origin side, or a ring clockwise from the
// top (progress bars, the long-press ring).
class UiImage : public Graphic {
    ENGINE_COMPONENT(UiImage)
public:
    static void Reflect(TypeBuilder<UiImage>& t);

    Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // bar: 0 left/bottom, 1 right/top
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // By path under assets/; a missing or broken picture logs one line and shows the magenta
    // placeholder.
    void SetSprite(std::string_view path);

    void Awake() override;

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
