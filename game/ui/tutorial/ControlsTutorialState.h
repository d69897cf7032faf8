#pragma once

// The steps of the first-run controls lesson.
enum class ControlsTutorialState { NONE = 0, DRAG = 1, MOVE = 2, DONE = 3 };
