#pragma once

// Which sound bank a clip comes from.
enum class ClipType { MUSIC = 0, WALK = 1, PLAYER = 2, GAMEPLAY = 3, UI_EFFECT = 4 };

// Clips of the MUSIC bank.
enum class MusicType { DEFAULT = 0, LEVEL1 = 1 };

// Clips of the PLAYER bank.
enum class PlayerEffect {
    OPEN = 0,
    THROW = 1,
    PUT_ON_SHELF = 2,
    DROP = 3,
    SCAN = 4,
    CASHIER_DRAWER = 5,
    PAYMENT_OK = 6,
    PAYMENT_WRONG = 7,
    BILL = 8,
    COIN = 9,
    PICK_UP = 10,
    TERMINAL_START = 11,
};

// Clips of the GAMEPLAY bank.
enum class GameplayEffect { PUT_ON_CHECKOUT = 0, TUTORIAL_DONE = 1 };

// Clips of the UI_EFFECT bank.
enum class UIClipType { TERMINAL_CLICK = 0, CLICK = 1, SHOW_SHOP = 2, NOTIFICATION = 3, COMPLETED = 4, WRONG = 5 };
