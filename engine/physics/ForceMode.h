#pragma once

namespace engine {

// How AddForce is applied: Force and Acceleration act over the next step (Acceleration ignores
// the mass), Impulse and VelocityChange act at once (VelocityChange ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
