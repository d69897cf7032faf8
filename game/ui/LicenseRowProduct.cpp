/*
 * Fills one line of a licence card, either with the name alone or with the maker in blue rich
 * text, a space and the name.
 */
#include "game/ui/LicenseRowProduct.h"

ENGINE_REGISTER_COMPONENT(LicenseRowProduct);

void LicenseRowProduct::Reflect(engine::TypeBuilder<LicenseRowProduct>& t) {
    t.Field("ProductName", &LicenseRowProduct::ProductName);
}

void LicenseRowProduct::SetProduct(const std::string& producer, const std::string& product) {
    if (ProductName) ProductName->SetText("<color=#0B6FFF>" + producer + "</color> " + product);
}

void LicenseRowProduct::SetProduct(const std::string& product) {
    if (ProductName) ProductName->SetText(product);
}
