#pragma once
#include "game/store/GeneralProduct.h"

// Not built yet: a catalogue item. Only what the game core touches is here.
class FurnitureData : public GeneralProduct {};
