/*
 * Serialises the asset list to a byte string and reads it back field by field in the same order,
 * so a change to one side must be mirrored in the other. Reading goes through a cursor whose
 * methods return false on failure, which lets the checks chain with &&. Assets gather in a local
 * list and reach the caller only when the whole input parses; otherwise the caller's list is left
 * empty.
 */
#include "game/services/lurvan/content/ContentCacheFile.h"

#include <cstring>

#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

constexpr char kMagic[8] = {'L', 'V', 'N', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxTextBytes = 64u * 1024u;

template <class T>
void PutInt(std::string& out, T value) {
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form puts the lowest byte first whatever the host's byte order: 258 as
    // a u32 becomes 02 01 00 00, and -1 as an i32 becomes FF FF FF FF.
    U u = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFFu));
}

void PutText(std::string& out, const std::string& text) {
    PutInt<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

struct Reader {
    std::string_view bytes;
    std::size_t pos = 0;
    std::string error;

    // pos must not exceed bytes.size(), or this unsigned subtraction would wrap to a huge count.
    // Callers therefore check the length before they advance pos.
    std::size_t Left() const { return bytes.size() - pos; }
    bool Fail(std::string message) {
        // The first failure wins, so the message names the original cause and the position where
        // it was noticed.
        if (error.empty()) error = std::move(message) + " at byte " + std::to_string(pos);
        return false;
    }
    template <class T>
    bool Int(T& value) {
        if (Left() < sizeof(T)) return Fail("unexpected end of file");
        using U = std::make_unsigned_t<T>;
        U u = 0;
        // Going through unsigned char keeps a byte such as 0x80 from sign-extending into the
        // higher bits.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<U>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += sizeof(T);
        value = static_cast<T>(u);
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t length = 0;
        if (!Int(length)) return false;
        // The length comes from the file, so both bounds are tested before assign allocates or
        // reads anything.
        if (length > kMaxTextBytes) return Fail("text of " + std::to_string(length) + " bytes");
        if (length > Left()) return Fail("text runs past the end of the file");
        text.assign(bytes.substr(pos, length));
        pos += length;
        return true;
    }
};

}  // namespace

std::string ContentCacheFile::Write(const std::vector<ContentAsset>& assets) {
    std::string out(kMagic, sizeof kMagic);
    PutInt<std::uint32_t>(out, kVersion);
    PutInt<std::uint32_t>(out, static_cast<std::uint32_t>(assets.size()));
    for (const ContentAsset& a : assets) {
        PutText(out, a.Id);
        PutInt<std::int32_t>(out, static_cast<std::int32_t>(a.Type));
        PutText(out, a.FilePath);
        // The flag keeps absent bytes apart from empty ones: nullopt writes 0 alone, while an
        // empty vector writes 1 and then a length of 0.
        out.push_back(a.Bytes ? 1 : 0);
        if (a.Bytes) {
            PutInt<std::uint32_t>(out, static_cast<std::uint32_t>(a.Bytes->size()));
            out.append(reinterpret_cast<const char*>(a.Bytes->data()), a.Bytes->size());
        }
        PutInt<std::int64_t>(out, a.FileTimestamp);
        PutInt<std::int64_t>(out, a.MetaTimestamp);
        PutText(out, a.TargetUrl);
        PutInt<std::int32_t>(out, a.ShowLimit);
        PutInt<std::int64_t>(out, a.ValidTo);
    }
    return out;
}

ContentCacheFile::ReadResult ContentCacheFile::Read(std::string_view bytes, std::vector<ContentAsset>& assets,
                                                    std::string& error) {
    assets.clear();
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a content cache file";
        return ReadResult::NotACacheFile;
    }
    // Starts just past the magic, so positions in error messages count from the start of the file.
    Reader r{bytes, sizeof kMagic, {}};
    std::uint32_t version = 0, count = 0;
    std::vector<ContentAsset> list;
    std::size_t totalBytes = 0;
    // The version is settled before the count is read, because the layout that follows depends on
    // it. Capping the count also bounds the loop below.
    bool ok = r.Int(version) && (version == kVersion || r.Fail("unknown version " + std::to_string(version))) &&
              r.Int(count) &&
              (count <= LurvanSettings::MaxCachedAssets || r.Fail("too many assets (" + std::to_string(count) + ")"));
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        ContentAsset a;
        std::int32_t type = 0;
        std::uint8_t hasBytes = 0;
        ok = r.Text(a.Id) && r.Int(type) &&
             ((type >= 0 && type <= 3) || r.Fail("unknown content type " + std::to_string(type))) &&
             r.Text(a.FilePath) && r.Int(hasBytes) && (hasBytes <= 1 || r.Fail("bad byte-array flag"));
        if (ok && hasBytes) {
            std::uint32_t length = 0;
            ok = r.Int(length);
            // The second test adds up the bodies read so far, so assets that each fit the
            // single-asset limit are still refused once their sum passes the cache limit.
            if (ok && (length > LurvanSettings::MaxContentAssetBytes ||
                       totalBytes + length > LurvanSettings::MaxCacheBytes))
                ok = r.Fail("asset of " + std::to_string(length) + " bytes is over the cache limit");
            if (ok && length > r.Left()) ok = r.Fail("asset bytes run past the end of the file");
            if (ok) {
                const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + r.pos);
                a.Bytes.emplace(p, p + length);
                r.pos += length;
                totalBytes += length;
            }
        }
        ok = ok && r.Int(a.FileTimestamp) && r.Int(a.MetaTimestamp) && r.Text(a.TargetUrl) && r.Int(a.ShowLimit) &&
             r.Int(a.ValidTo);
        // The range was checked above; if an earlier read failed, this value is dropped along with
        // the asset.
        a.Type = static_cast<ContentType>(type);
        if (ok) list.push_back(std::move(a));
    }
    // Leftover bytes mean the count and the contents disagree, so the whole file is reported as
    // Damaged.
    if (ok && r.Left() != 0) ok = r.Fail("unexpected data after the last asset");
    if (!ok) {
        error = r.error;
        return ReadResult::Damaged;
    }
    assets = std::move(list);
    return ReadResult::Ok;
}

}  // namespace lurvan
