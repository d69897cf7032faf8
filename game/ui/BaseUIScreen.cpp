/*
 * Passes showing and hiding on to the AnimatedView of the same object; without a view the screen
 * counts as not visible.
 */
#include "game/ui/BaseUIScreen.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(BaseUIScreen);

void BaseUIScreen::Reflect(engine::TypeBuilder<BaseUIScreen>&) {}

void BaseUIScreen::Awake() { view = GetComponent<engine::AnimatedView>(); }

void BaseUIScreen::Show() {
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    // Covers a Show that comes before the view has been cached.
    if (!view) view = GetComponent<engine::AnimatedView>();
    if (view) view->Show();
}

void BaseUIScreen::Hide() {
    if (view) view->Hide();
}

bool BaseUIScreen::IsVisible() const { return view && (view->IsShowing() || view->IsVisible()); }
