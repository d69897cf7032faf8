#pragma once

// Payment error hints, by their index in the tutorial's error list.
enum class ErrorHint { WrongPayment = 0, WrongChange = 1, ToMuchChange = 2, WrongChangeTooMuch = 3 };
