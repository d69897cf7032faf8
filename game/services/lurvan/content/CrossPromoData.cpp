/*
 * Keeps a promotion's show counter and timestamps in the stored preferences under keys ending in
 * the asset id, so they outlive the object. The accessors read and write those preferences
 * directly, with no copy in memory. Construction compares stored and incoming timestamps and
 * decides whether the counter starts over.
 */
#include "game/services/lurvan/content/CrossPromoData.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/services/lurvan/core/InvariantNumber.h"

namespace lurvan {
namespace {

std::int64_t ReadTimestamp(const std::string& key) {
    std::int64_t value = 0;
    std::string error;
    // A missing key and an unreadable value both give 0, which the constructor takes as never
    // written.
    if (!InvariantNumber::TryParseInt64(engine::PlayerPrefs::GetString(key, "0"), value, error)) return 0;
    return value;
}

}  // namespace

CrossPromoData::CrossPromoData(ContentAsset videoAsset) : VideoAsset(std::move(videoAsset)) {
    std::int64_t storedFile = FileTimestamp();
    std::int64_t storedMeta = MetaTimestamp();
    // Stored stamps of 100 and 100 against an asset's 100 and 120 refill the counter from
    // ShowLimit; equal nonzero stamps leave it alone.
    if (storedFile < VideoAsset.FileTimestamp || storedMeta < VideoAsset.MetaTimestamp || storedFile == 0 ||
        storedMeta == 0) {
        SetShowCounter(VideoAsset.ShowLimit);
        SetFileTimestamp(VideoAsset.FileTimestamp);
        SetMetaTimestamp(VideoAsset.MetaTimestamp);
    }
}

int CrossPromoData::ShowCounter() const { return engine::PlayerPrefs::GetInt("ShowCounter_" + PrefId(), 0); }
void CrossPromoData::SetShowCounter(int value) const { engine::PlayerPrefs::SetInt("ShowCounter_" + PrefId(), value); }
std::int64_t CrossPromoData::FileTimestamp() const { return ReadTimestamp("FileTimestamp_" + PrefId()); }
void CrossPromoData::SetFileTimestamp(std::int64_t value) const {
    engine::PlayerPrefs::SetString("FileTimestamp_" + PrefId(), std::to_string(value));
}
std::int64_t CrossPromoData::MetaTimestamp() const { return ReadTimestamp("MetaTimestamp_" + PrefId()); }
void CrossPromoData::SetMetaTimestamp(std::int64_t value) const {
    engine::PlayerPrefs::SetString("MetaTimestamp_" + PrefId(), std::to_string(value));
}

}  // namespace lurvan
