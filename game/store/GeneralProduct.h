#pragma once

// Not built yet: the catalogue item base. Only what the game core touches is here.
class GeneralProduct {
public:
    virtual ~GeneralProduct() = default;
    int productId = 0;
};
