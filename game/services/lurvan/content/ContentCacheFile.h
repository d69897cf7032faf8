#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/services/lurvan/content/ContentAsset.h"

namespace lurvan {

// The byte layout of the content cache file. Fixed schema, little-endian:
//   "LVNCACHE", u32 version (1), u32 asset count, then per asset in list order:
//   text Id, i32 Type, text FilePath, u8 has-bytes, [u32 length, bytes], i64 FileTimestamp,
//   i64 MetaTimestamp, text TargetUrl, i32 ShowLimit, i64 ValidTo
//   (text = u32 length + UTF-8 bytes).
// Reading checks every length against what is left and against the cache limits, so a damaged
// or foreign file is refused instead of trusted.
class ContentCacheFile {
public:
    enum class ReadResult { Ok, NotACacheFile, Damaged };

    static std::string Write(const std::vector<ContentAsset>& assets);
    static ReadResult Read(std::string_view bytes, std::vector<ContentAsset>& assets, std::string& error);
};

}  // namespace lurvan
