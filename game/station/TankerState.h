#pragma once

// Where a delivery truck is on its road.
enum class TankerState { MovingToTarget = 0, Tanking = 1, MovingOutCity = 2 };
