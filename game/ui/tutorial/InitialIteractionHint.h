#pragma once

// First-checkout hints, by their index in the tutorial's hint list.
enum class InitialIteractionHint {
    TapToScan = 0,
    TapMoney = 1,
    TapCard = 2,
    GiveTheChange = 3,
    EnterPayment = 4,
    SetPriceUseSlider = 5,
    ScanGymBand = 6,
};
