#pragma once
#include <string>

class LicenseData;

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

// Texts and list sizes the shop's screens share: prices with a "$" in the player's number format.
class ShopText {
public:
    // "$" and the value in the device's number format with at most two decimals ("$2.5", "$2,5").
    static std::string Dollars(float value);
    // "$" and the value with two decimals in the device's culture ("$2.50", "$2,50").
    static std::string Dollars2(float value);
    // The text in capitals (letters of the game's languages).
    static std::string Upper(std::string text);
    // Sets the height of a list's content to hold `rows` rows of the template's height with the
    // spacing of the layout on `rowsParent` (a list grows with what it shows).
    static void FitListHeight(engine::RectTransform* content, engine::GameObject* rowTemplate, engine::Transform* rowsParent, int rows);
    // An integer in the device's culture.
    static std::string Count(int value);
    // The lock line of a card whose item needs a licence: "Required license 2" for licence 1
    // (licences are numbered from 1 for the player).
    static std::string RequiredLicence(const LicenseData& licence);
};
