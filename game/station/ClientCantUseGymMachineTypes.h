#pragma once

// Why a gym-goer would not use the machine it walked to.
enum class ClientCantUseGymMachineTypes { Unknown = 0, GymMachineIsDirty = 1, GymMachineIsBroken = 2, GymMachineIsOccupied = 3 };
