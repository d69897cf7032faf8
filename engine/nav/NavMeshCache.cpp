/*
 * Turns a built navigation mesh into a checked block of bytes and back, so that a later launch can
 * reuse it. Key chains one hash through the source geometry and the settings; Encode puts that key
 * and a checksum ahead of the mesh bytes, and Decode takes them back only if the format, key, size
 * and checksum all agree. Load and Save put a file around the two. Load must be given the key of
 * the current inputs, since that comparison is what turns a stale mesh away.
 */
#include "engine/nav/NavMeshCache.h"

#include <cstring>
#include <utility>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

// The file: this header, then the mesh's bytes.
constexpr char kMagic[8] = {'S', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
struct FileHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t navVersion;  // the layout of the mesh bytes
    std::uint64_t key;
    std::uint64_t size;      // of the mesh bytes that follow
    std::uint64_t checksum;  // of the mesh bytes
};
// 8 + 4 + 4 + 3 * 8 = 40, so there is no padding; the struct is copied to the file as raw memory,
// and another size or field order would misread files already written.
static_assert(sizeof(FileHeader) == 40);

// A mesh file larger than this is not one this program wrote.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Odd multipliers, so a multiplication modulo 2^64 loses no bits. Changing one changes the keys
// and checksums, and files already saved stop matching.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

// r must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= kP2;
    x ^= x >> 29;
    x *= kP3;
    x ^= x >> 32;
    return x;
}
std::uint64_t Round(std::uint64_t acc, std::uint64_t word) { return Rotl(acc + word * kP2, 31) * kP1; }
std::uint64_t Word(const unsigned char* p) {
    std::uint64_t w;
    // Copied rather than read through a cast pointer, because p need not be aligned to 8 bytes.
    std::memcpy(&w, p, 8);
    return w;
}

// A 64-bit hash of bytes, four independent lanes wide so that hashing a store's geometry or a
// whole mesh stays far below the cost of reading them.
std::uint64_t HashBytes(const void* bytes, std::size_t n, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + n;
    std::uint64_t lane[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
    // 45 bytes go as one 32-byte block through the lanes, one 8-byte word in the next loop and a
    // 5-byte tail padded with three zeros.
    for (; end - p >= 32; p += 32)
        for (int i = 0; i < 4; ++i) lane[i] = Round(lane[i], Word(p + 8 * i));
    // The different rotations make the sum depend on which lane held which value. Below 32 bytes
    // the lanes still hold their starting values, so the seed counts even for empty input.
    std::uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
    for (; end - p >= 8; p += 8) h = Mix(h ^ Round(0, Word(p)));
    if (p < end) {
        unsigned char tail[8] = {};
        std::memcpy(tail, p, static_cast<std::size_t>(end - p));
        h = Mix(h ^ Round(0, Word(tail)));
    }
    // The length tells apart inputs that the zero padding makes equal, such as a 3-byte tail and
    // the same tail with a zero byte after it.
    return Mix(h ^ static_cast<std::uint64_t>(n));
}

template <class T>
std::uint64_t HashVector(const std::vector<T>& v, std::uint64_t seed) {
    return HashBytes(v.data(), v.size() * sizeof(T), seed);
}

}  // namespace

std::uint64_t NavMeshCache::Key(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    // The format version fills the low 32 bits and Detour's version the high 32, so neither can
    // cancel the other.
    std::uint64_t h = Mix(kFormatVersion ^ (static_cast<std::uint64_t>(DT_NAVMESH_VERSION) << 32));
    // Each hash seeds the next, so the order of these steps is part of the key.
    h = HashVector(source.Vertices(), h);
    h = HashVector(source.Indices(), h);
    // std::vector<bool> has no data() to hash, so the flags are spread out to one byte each.
    std::vector<unsigned char> walkable(source.Walkable().begin(), source.Walkable().end());
    h = HashVector(walkable, h);
    // Floats are hashed by their bits, so the smallest difference gives another key. A setting
    // that alters the mesh has to be listed here, or a mesh made with its old value would still
    // match.
    const float values[] = {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                            settings.cellSize,    settings.cellHeight,  settings.minRegionArea};
    return HashBytes(values, sizeof(values), h);
}

std::string NavMeshCache::Encode(std::uint64_t key, const NavMesh& mesh) {
    const std::vector<unsigned char>& data = mesh.Data();
    if (data.empty()) return {};
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.format = kFormatVersion;
    header.navVersion = DT_NAVMESH_VERSION;
    header.key = key;
    header.size = data.size();
    // Seeded with the key, so the checksum ties the mesh bytes to the inputs they were built from;
    // Decode must seed it the same way.
    header.checksum = HashVector(data, key);
    std::string out(sizeof(header) + data.size(), '\0');
    std::memcpy(out.data(), &header, sizeof(header));
    std::memcpy(out.data() + sizeof(header), data.data(), data.size());
    return out;
}

bool NavMeshCache::Decode(std::string_view bytes, std::uint64_t key, const NavMeshBuildSettings& settings, NavMesh& mesh,
                          std::string* why) {
    // Cleared before the first check, so a rejected file cannot leave the caller with its previous
    // mesh.
    mesh.Clear();
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    FileHeader header{};
    if (bytes.size() < sizeof(header)) return fail("the file is shorter than its header");
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0) return fail("the file is not a navigation mesh");
    if (header.format != kFormatVersion || header.navVersion != static_cast<std::uint32_t>(DT_NAVMESH_VERSION))
        return fail("the mesh is of another format");
    if (header.key != key) return fail("the mesh was built from other geometry or settings");
    std::string_view payload = bytes.substr(sizeof(header));
    // Must be equal, not just large enough: a 140-byte file has to state a size of 100.
    if (header.size != payload.size()) return fail("the file is cut short or has bytes past its mesh");
    std::vector<unsigned char> data(payload.begin(), payload.end());
    if (HashVector(data, key) != header.checksum) return fail("the mesh's bytes are damaged");
    if (!mesh.Load(std::move(data), settings)) return fail("the bytes do not make a mesh");
    return true;
}

bool NavMeshCache::Load(const std::filesystem::path& file, std::uint64_t key, const NavMeshBuildSettings& settings,
                        NavMesh& mesh, std::string* why) {
    std::string bytes;
    std::string readWhy;
    if (Storage::ReadFileCapped(file, bytes, kMaxFileBytes, &readWhy) != Storage::ReadResult::Ok) {
        // Decode is not reached on this path, so the mesh is emptied here to keep the same result
        // on failure.
        mesh.Clear();
        if (why) *why = readWhy;
        return false;
    }
    return Decode(bytes, key, settings, mesh, why);
}

bool NavMeshCache::Save(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh) {
    std::string bytes = Encode(key, mesh);
    // An empty mesh is not saved, and a file already there stays as it was.
    if (bytes.empty()) return false;
    std::string why;
    // Not flushed to disk: a cache lost to a power cut is only a build at the next launch.
    if (Storage::WriteFileAtomicQuiet(file, bytes, &why, Storage::Durability::Unflushed)) return true;
    // The game goes on with the mesh it built; the next launch builds it again.
    Log::Warning("NavMesh: the mesh is not kept for the next launch: " + why);
    return false;
}

}  // namespace engine
