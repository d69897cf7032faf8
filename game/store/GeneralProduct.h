#pragma once

// Not built yet: the catalogue item base. Only what the game core and the order lines touch is here.
class GeneralProduct {
public:
    virtual ~GeneralProduct() = default;
    int productId = 0;
    float unitPrice = 0.99f;
    int boxNumber = 12;

    float GetBoxPrice() const { return unitPrice * static_cast<float>(boxNumber); }
};
