#pragma once
#include <functional>

// Called once when a person's navigation move arrives.
using OnMoveDone = std::function<void()>;
