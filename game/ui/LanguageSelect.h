#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"

// The language switcher of the settings screen: steps through the available languages.
class LanguageSelect : public engine::Behaviour {
    ENGINE_COMPONENT(LanguageSelect)
public:
    static void Reflect(engine::TypeBuilder<LanguageSelect>& t);

    std::string LanguageName = "SETTINGS_LANGUAGE";
    bool inited = false;
    int selected = 0;

    void Start() override;
    void SetNextLocaleSelected();
    void SetPrevLocaleSelected();

private:
    engine::Routine FindSelected();
    void Select(int index);
};
