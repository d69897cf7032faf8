/*
 * Numbers the advert kinds; SetAdUnitId also accepts these values as plain ints.
 */
#pragma once

namespace lurvan {

enum class AdsUnits : int { Interstitial = 0, Rewarded = 1, Banner = 2 };

}  // namespace lurvan
