#pragma once

// Where a client car is driving.
enum class ClientCarDestination { GasPump = 0, OutOfCity = 1, WashingStation = 2 };
