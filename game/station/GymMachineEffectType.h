#pragma once

// Which state of a gym machine an effect shows.
enum class GymMachineEffectType { Dirty = 0, Broke = 1 };
