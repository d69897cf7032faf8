#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

// One line of a licence card: an item the licence unlocks, its maker in blue.
class LicenseRowProduct : public engine::Behaviour {
    ENGINE_COMPONENT(LicenseRowProduct)
public:
    static void Reflect(engine::TypeBuilder<LicenseRowProduct>& t);

    engine::Ref<engine::Text> ProductName;

    void SetProduct(const std::string& producer, const std::string& product);
    void SetProduct(const std::string& product);
};
