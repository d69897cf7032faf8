/*
 * Names the two day states; DayStateName answers "Night" for anything but Day.
 */
#pragma once

enum class DayStateType {
    Day = 0,
    Night = 1,
};

inline const char* DayStateName(DayStateType s) { return s == DayStateType::Day ? "Day" : "Night"; }
