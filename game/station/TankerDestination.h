#pragma once

// Which end of its current path a delivery truck is driving to.
enum class TankerDestination { Target = 0, OutOfCity = 1 };
