#include "engine/scene/AssetPack.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/JsonDocument.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'A', 'S', 'S', 'E', 'T', 'P', 'A', 'K'};
constexpr char kCookedMagic[8] = {'C', 'O', 'O', 'K', 'E', 'D', '\0', '\0'};
constexpr std::size_t kCookedHeaderSize = 48, kCookedEntrySize = 32;
// No more files than a listing holds, no more bytes than a file can have here.
constexpr std::uint64_t kMostFiles = 1000000;

std::size_t Align8(std::size_t n) { return (n + 7) & ~std::size_t(7); }

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint64_t U64(const unsigned char* p) { return std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32; }
void Put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, std::size_t at, std::uint64_t v) {
    Put32(out, at, std::uint32_t(v));
    Put32(out, at + 4, std::uint32_t(v >> 32));
}

std::uint64_t Word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// A plain relative path: no empty, "." or ".." part, no NUL.
bool PlainPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, (slash == std::string_view::npos ? path.size() : slash) - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool ReadWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char piece[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(piece, std::size_t(n));
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}
}  // namespace

namespace {
// The CRC-32C step of one 8-byte word, as the processor's crc32 instruction takes it: the word's
// bytes in memory order, the polynomial reflected.
std::uint32_t CrcWordPortable(std::uint32_t crc, std::uint64_t word) {
    std::uint64_t c = crc ^ word;
    for (int bit = 0; bit < 64; ++bit) c = (c >> 1) ^ (0x82F63B78u & (0 - (c & 1)));
    return std::uint32_t(c);
}
std::uint32_t CrcBytePortable(std::uint32_t crc, unsigned char byte) {
    std::uint32_t c = crc ^ byte;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0x82F63B78u & (0 - (c & 1)));
    return c;
}

// The sum from its four lanes' CRCs: each lane's value goes through its own bijection, so a
// change in any one lane changes the sum.
std::uint64_t FinishChecksum(const std::uint32_t lane[4], std::uint64_t size) {
    auto mix = [](std::uint64_t v) {
        v ^= v >> 31;
        v *= 0x9E3779B185EBCA87ull;
        v ^= v >> 29;
        v *= 0xC2B2AE3D27D4EB4Full;
        return v ^ (v >> 32);
    };
    return mix(std::uint64_t(lane[0]) | std::uint64_t(lane[1]) << 32) ^
           mix((std::uint64_t(lane[2]) | std::uint64_t(lane[3]) << 32) ^ 0x165667B19E3779F9ull) ^
           (size * 0x27D4EB2F165667C5ull);
}

// The lanes' starting values from the seed (a sum it continues): each half of the seed starts
// two lanes, so another seed starts other CRCs.
void StartLanes(std::uint32_t lane[4], std::uint64_t seed) {
    lane[0] = std::uint32_t(seed) ^ 0x85EBCA77u;
    lane[1] = std::uint32_t(seed >> 32) ^ 0xC2B2AE63u;
    lane[2] = std::uint32_t(seed) ^ 0x27D4EB2Fu;
    lane[3] = std::uint32_t(seed >> 32) ^ 0x165667C5u;
}

std::uint64_t ChecksumWith(std::uint32_t (*word)(std::uint32_t, std::uint64_t),
                           std::uint32_t (*byte)(std::uint32_t, unsigned char), const unsigned char* p, std::size_t size,
                           std::uint64_t seed) {
    std::uint32_t lane[4];
    StartLanes(lane, seed);
    std::size_t n = size;
    while (n >= 32) {
        lane[0] = word(lane[0], Word(p));
        lane[1] = word(lane[1], Word(p + 8));
        lane[2] = word(lane[2], Word(p + 16));
        lane[3] = word(lane[3], Word(p + 24));
        p += 32;
        n -= 32;
    }
    for (int i = 0; n >= 8; ++i, p += 8, n -= 8) lane[i] = word(lane[i], Word(p));
    for (; n > 0; ++p, --n) lane[3] = byte(lane[3], *p);
    return FinishChecksum(lane, size);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("sse4.2")]] std::uint32_t CrcWordFast(std::uint32_t crc, std::uint64_t word) {
    return std::uint32_t(__builtin_ia32_crc32di(crc, word));
}
[[gnu::target("sse4.2")]] std::uint32_t CrcByteFast(std::uint32_t crc, unsigned char byte) {
    return __builtin_ia32_crc32qi(crc, byte);
}
// The whole loop compiled for the instruction, so each word is one crc32 and the four lanes
// run side by side.
[[gnu::target("sse4.2")]] std::uint64_t ChecksumFast(const unsigned char* p, std::size_t size, std::uint64_t seed) {
    std::uint32_t lane[4];
    StartLanes(lane, seed);
    std::size_t n = size;
    // Two rounds of the four lanes a pass: the loop's own steps take a third of the instructions
    // of one round.
    for (; n >= 64; p += 64, n -= 64) {
        lane[0] = CrcWordFast(lane[0], Word(p));
        lane[1] = CrcWordFast(lane[1], Word(p + 8));
        lane[2] = CrcWordFast(lane[2], Word(p + 16));
        lane[3] = CrcWordFast(lane[3], Word(p + 24));
        lane[0] = CrcWordFast(lane[0], Word(p + 32));
        lane[1] = CrcWordFast(lane[1], Word(p + 40));
        lane[2] = CrcWordFast(lane[2], Word(p + 48));
        lane[3] = CrcWordFast(lane[3], Word(p + 56));
    }
    while (n >= 32) {
        lane[0] = CrcWordFast(lane[0], Word(p));
        lane[1] = CrcWordFast(lane[1], Word(p + 8));
        lane[2] = CrcWordFast(lane[2], Word(p + 16));
        lane[3] = CrcWordFast(lane[3], Word(p + 24));
        p += 32;
        n -= 32;
    }
    for (int i = 0; n >= 8; ++i, p += 8, n -= 8) lane[i] = CrcWordFast(lane[i], Word(p));
    for (; n > 0; ++p, --n) lane[3] = CrcByteFast(lane[3], *p);
    return FinishChecksum(lane, size);
}
bool HasCrcInstruction() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.2"));
    return has;
}
#endif
}  // namespace

std::uint64_t AssetPack::Checksum(const void* data, std::size_t size, std::uint64_t seed) {
    // Four CRC-32C lanes, each taking every fourth 8-byte word (the bytes after the last whole
    // word go to the last lane): a CRC sees every change of up to 32 bits in a row, so any
    // changed byte changes its lane and the sum; the size is in the sum, so a cut or added byte
    // changes it too. With the processor's crc32 instruction the 1.2 MB a start reads check in
    // some 150,000 instructions.
    const auto* p = static_cast<const unsigned char*>(data);
#if defined(__x86_64__) || defined(__i386__)
    if (HasCrcInstruction()) return ChecksumFast(p, size, seed);
#endif
    return ChecksumWith(CrcWordPortable, CrcBytePortable, p, size, seed);
}

std::uint64_t AssetPack::PortableChecksum(const void* data, std::size_t size, std::uint64_t seed) {
    return ChecksumWith(CrcWordPortable, CrcBytePortable, static_cast<const unsigned char*>(data), size, seed);
}

bool AssetPack::ListFolder(const std::string& root, std::vector<std::string>& files, std::size_t most) {
    files.clear();
    std::vector<std::string> pending = {""};
    while (!pending.empty()) {
        std::string dir = std::move(pending.back());
        pending.pop_back();
        std::string full = dir.empty() ? root : root + "/" + dir;
        DIR* d = ::opendir(full.c_str());
        if (!d) {
            if (dir.empty()) return false;  // no assets folder: nothing to list
            continue;
        }
        while (dirent* e = ::readdir(d)) {
            std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string rel = dir.empty() ? std::string(name) : dir + "/" + std::string(name);
            unsigned char type = e->d_type;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                // What the name leads to; a linked folder is not walked (it may lead back up),
                // its files are found by queries.
                struct stat st {};
                if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
                if (S_ISREG(st.st_mode)) type = DT_REG;
                else if (S_ISDIR(st.st_mode) && e->d_type == DT_UNKNOWN) type = DT_DIR;
                else continue;
            }
            if (type == DT_DIR) pending.push_back(std::move(rel));
            else if (type == DT_REG) files.push_back(std::move(rel));
        }
        ::closedir(d);
        if (files.size() > most) {
            files.clear();
            return false;
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

std::string AssetPack::NormalRoot(const std::string& root) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(root), ec);
    if (ec) p = fs::path(root);
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::vector<std::string> AssetPack::StartFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::vector<std::string>& seeds) {
    std::unordered_map<std::string_view, std::size_t> byPath;
    for (std::size_t i = 0; i < files.size(); ++i) byPath.emplace(files[i].first, i);
    std::vector<std::string> out;
    std::unordered_set<std::size_t> taken;
    std::vector<std::size_t> pending;  // JSON files taken whose references are still to be followed
    auto take = [&](std::size_t i) {
        if (!taken.insert(i).second) return;
        out.push_back(files[i].first);
        if (EndsWith(files[i].first, ".json")) pending.push_back(i);
    };
    // What a text names: a file by its path from the root or from the naming file's folder, as
    // written or with one of the extensions the loaders try.
    static const char* const kExtensions[] = {"", ".json", ".scene.json", ".prefab.json", ".asset.json", ".wav", ".png"};
    std::string candidate;
    auto named = [&](std::string_view folder, std::string_view text) -> std::size_t {
        if (text.empty() || text.size() > 400) return kNone;
        for (int from = 0; from < 2; ++from) {
            if (from == 1 && folder.empty()) break;
            for (const char* ext : kExtensions) {
                candidate.clear();
                if (from == 1) candidate.append(folder).append("/");
                candidate.append(text).append(ext);
                if (from == 1) candidate = fs::path(candidate).lexically_normal().generic_string();
                if (auto it = byPath.find(candidate); it != byPath.end()) return it->second;
            }
        }
        return kNone;
    };
    for (const std::string& seed : seeds) {
        if (!seed.empty() && seed.back() == '/') {
            for (std::size_t i = 0; i < files.size(); ++i)
                if (files[i].first.compare(0, seed.size(), seed) == 0) take(i);
        } else if (auto it = byPath.find(seed); it != byPath.end()) {
            take(it->second);
        }
        // Follow the references of what the seed brought in, each file once, depth first: the
        // order the loads meet them.
        while (!pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            std::unique_ptr<JsonDocument> doc;
            try {
                doc = JsonDocument::Read(files[i].second);
            } catch (const std::exception&) {
                continue;
            }
            const std::string& path = files[i].first;
            const std::string_view folder(path.data(), path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
            std::vector<const JsonValue*> open = {&doc->Root()};
            std::vector<std::size_t> found;
            while (!open.empty()) {
                const JsonValue* v = open.back();
                open.pop_back();
                if (v->IsString()) {
                    if (const std::size_t at = named(folder, v->String()); at != kNone) found.push_back(at);
                    continue;
                }
                for (std::size_t k = v->Size(); k-- > 0;)
                    open.push_back(v->IsArray() ? &v->Items()[k] : &v->Members()[k].value);
            }
            // Pending is a stack: the first reference is followed first.
            std::vector<std::size_t> fresh;
            for (std::size_t at : found)
                if (!taken.count(at)) {
                    take(at);
                    if (!pending.empty() && pending.back() == at) {
                        pending.pop_back();
                        fresh.push_back(at);
                    }
                }
            pending.insert(pending.end(), fresh.rbegin(), fresh.rend());
        }
    }
    return out;
}

std::string AssetPack::Make(const std::string& root, std::vector<std::pair<std::string, std::string>> files,
                            const std::vector<std::string>& start) {
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string rootText = NormalRoot(root);
    std::size_t namesSize = 0, dataSize = 0;
    for (auto& [path, bytes] : files) {
        namesSize += path.size();
        dataSize += bytes.size();
    }
    // Each JSON file that reads, cooked; one that does not keeps only its text.
    std::vector<std::pair<std::size_t, std::string>> cooked;
    std::vector<std::size_t> cookedOf(files.size(), kNone);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!EndsWith(files[i].first, ".json")) continue;
        try {
            std::string record = JsonDocument::Cook(JsonDocument::Read(files[i].second)->Root());
            cookedOf[i] = cooked.size();
            cooked.emplace_back(i, std::move(record));
        } catch (const std::exception&) {
        }
    }
    // Where the start's files go: their cooked forms last of the cooked documents and their
    // texts first of the data, in the order the start reads them, so what a start reads past
    // the table is one run of the file (but for the texts of the few cooked files read as
    // text, the settings: a page or two).
    std::vector<std::size_t> startOrder(files.size(), kNone);
    std::vector<bool> startText(files.size(), false);
    {
        std::unordered_map<std::string_view, std::size_t> byPath;
        for (std::size_t i = 0; i < files.size(); ++i) byPath.emplace(files[i].first, i);
        std::size_t rank = 0;
        for (const std::string& path : start)
            if (auto it = byPath.find(path); it != byPath.end() && startOrder[it->second] == kNone)
                startOrder[it->second] = rank++;
        for (std::size_t i = 0; i < files.size(); ++i) startText[i] = startOrder[i] != kNone && cookedOf[i] == kNone;
    }
    auto startFirst = [&](std::size_t a, std::size_t b) {
        // The start's files in their order, then the others in path order.
        if (startOrder[a] != startOrder[b]) return startOrder[a] < startOrder[b];
        return a < b;
    };
    const std::size_t tableStart = Align8(kHeaderSize + rootText.size());
    const std::size_t namesStart = tableStart + kEntrySize * files.size();
    const std::size_t cookedStart = Align8(namesStart + namesSize);
    const std::size_t recordsStart = kCookedHeaderSize + kCookedEntrySize * cooked.size();
    std::size_t cookedSize = recordsStart;
    for (auto& [file, record] : cooked) cookedSize += Align8(record.size());
    const std::size_t dataStart = cookedStart + cookedSize;
    std::string out(dataStart + dataSize, '\0');
    std::memcpy(out.data() + cookedStart, kCookedMagic, sizeof kCookedMagic);
    Put32(out, cookedStart + 8, std::uint32_t(cooked.size()));
    Put64(out, cookedStart + 16, cookedSize);
    // The cooked documents: those the start does not read first, in path order, then the start's.
    std::vector<std::size_t> cookedOrder(cooked.size());
    for (std::size_t k = 0; k < cooked.size(); ++k) cookedOrder[k] = k;
    std::stable_sort(cookedOrder.begin(), cookedOrder.end(), [&](std::size_t x, std::size_t y) {
        const std::size_t a = cooked[x].first, b = cooked[y].first;
        const bool aStart = startOrder[a] != kNone, bStart = startOrder[b] != kNone;
        if (aStart != bStart) return bStart;
        return startFirst(a, b);
    });
    std::size_t recordAt = recordsStart, startCookedAt = cookedSize;
    for (std::size_t k : cookedOrder) {
        const std::string& record = cooked[k].second;
        if (startOrder[cooked[k].first] != kNone) startCookedAt = std::min(startCookedAt, recordAt);
        const std::size_t entry = cookedStart + kCookedHeaderSize + kCookedEntrySize * k;
        Put32(out, entry, std::uint32_t(cooked[k].first));
        Put64(out, entry + 8, recordAt);
        Put64(out, entry + 16, record.size());
        Put64(out, entry + 24, Checksum(record.data(), record.size()));
        std::memcpy(out.data() + cookedStart + recordAt, record.data(), record.size());
        recordAt += Align8(record.size());
    }
    // The data: the start's texts first.
    std::vector<std::size_t> dataOrder(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) dataOrder[i] = i;
    std::stable_sort(dataOrder.begin(), dataOrder.end(), [&](std::size_t a, std::size_t b) {
        if (startText[a] != startText[b]) return bool(startText[a]);
        return startText[a] ? startFirst(a, b) : a < b;
    });
    std::vector<std::size_t> dataAt(files.size());
    std::size_t at = 0, startDataSize = 0;
    for (std::size_t i : dataOrder) {
        dataAt[i] = at;
        at += files[i].second.size();
        if (startText[i]) startDataSize = at;
    }
    // Where the start's run begins and ends, from the file's first byte (none when the start
    // reads nothing past the table).
    std::uint64_t startBegin = 0, startEnd = 0;
    if (startCookedAt < cookedSize || startDataSize > 0) {
        startBegin = startCookedAt < cookedSize ? cookedStart + startCookedAt : dataStart;
        startEnd = dataStart + startDataSize;
    }
    Put64(out, cookedStart + 32, startBegin);
    Put64(out, cookedStart + 40, startEnd);
    {
        std::uint64_t sum = Checksum(out.data() + cookedStart, 24);
        sum = Checksum(out.data() + cookedStart + 32, recordsStart - 32, sum);
        Put64(out, cookedStart + 24, sum);
    }
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    Put32(out, 8, kVersion);
    Put32(out, 12, std::uint32_t(files.size()));
    Put64(out, 16, out.size());
    Put32(out, 24, std::uint32_t(rootText.size()));
    Put32(out, 28, std::uint32_t(namesSize));
    Put64(out, 32, dataSize);
    std::memcpy(out.data() + kHeaderSize, rootText.data(), rootText.size());
    std::size_t nameAt = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& [path, bytes] = files[i];
        const std::size_t entry = tableStart + kEntrySize * i;
        Put32(out, entry, std::uint32_t(nameAt));
        Put32(out, entry + 4, std::uint32_t(path.size()));
        Put64(out, entry + 8, dataAt[i]);
        Put64(out, entry + 16, bytes.size());
        Put64(out, entry + 24, Checksum(bytes.data(), bytes.size()));
        std::memcpy(out.data() + namesStart + nameAt, path.data(), path.size());
        if (!bytes.empty()) std::memcpy(out.data() + dataStart + dataAt[i], bytes.data(), bytes.size());
        nameAt += path.size();
    }
    std::uint64_t sum = Checksum(out.data(), 40);
    sum = Checksum(out.data() + kHeaderSize, cookedStart - kHeaderSize, sum);
    Put64(out, 40, sum);
    return out;
}

AssetPack::StartParts AssetPack::StartOf(const void* bytes, std::size_t size) {
    // Read from the header as it stands, unchecked, and kept inside the file: a hint of what to
    // read in first, nothing is handed out from it.
    const auto* b = static_cast<const unsigned char*>(bytes);
    StartParts whole{size, 0, 0};
    if (size < kHeaderSize || std::memcmp(b, kMagic, sizeof kMagic) != 0 || U32(b + 8) != kVersion) return whole;
    const std::uint64_t count = U32(b + 12), rootSize = U32(b + 24), namesSize = U32(b + 28);
    if (count > kMostFiles || rootSize > size || namesSize > size) return whole;
    const std::uint64_t cookedStart = Align8(Align8(kHeaderSize + rootSize) + kEntrySize * count + namesSize);
    if (cookedStart > size || size - cookedStart < kCookedHeaderSize) return whole;
    const std::uint64_t cookedCount = U32(b + cookedStart + 8);
    if (cookedCount > (size - cookedStart - kCookedHeaderSize) / kCookedEntrySize) return whole;
    StartParts parts;
    parts.tableEnd = cookedStart + kCookedHeaderSize + kCookedEntrySize * cookedCount;
    const std::uint64_t begin = U64(b + cookedStart + 32), end = U64(b + cookedStart + 40);
    if (begin < end && end <= size && begin >= parts.tableEnd) {
        parts.begin = begin;
        parts.end = end;
    }
    return parts;
}

bool AssetPack::Write(const std::string& root, const std::string& file, std::string& error,
                      const std::vector<std::string>& startSeeds) {
    std::vector<std::string> listed;
    if (!ListFolder(root, listed)) {
        error = root + ": the assets folder could not be listed";
        return false;
    }
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(listed.size());
    for (auto& rel : listed) {
        std::string bytes;
        if (!ReadWhole(root + "/" + rel, bytes)) {
            error = root + "/" + rel + ": could not be read";
            return false;
        }
        files.emplace_back(std::move(rel), std::move(bytes));
    }
    const std::vector<std::string> start = StartFiles(files, startSeeds);
    const std::string bytes = Make(root, std::move(files), start);
    const std::string temporary = file + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = temporary + ": could not be written";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temporary, ec);
        error = temporary + ": could not be written";
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = file + ": could not be replaced";
        return false;
    }
    return true;
}

std::unique_ptr<AssetPack> AssetPack::Open(const std::string& file, std::string& error) {
    error.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = file + ": could not be opened (" + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file + ": not a file";
        return nullptr;
    }
    const std::size_t size = std::size_t(std::max<off_t>(st.st_size, 0));
    if (size < kHeaderSize) {
        ::close(fd);
        error = file + ": cut short (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    // One mapping; what the start reads of it is read in at once (below).
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        error = file + ": could not be mapped (" + std::strerror(errno) + ")";
        return nullptr;
    }
    // What the system reads of the file from disk from here on it keeps in 2 MB pieces, and a
    // piece it keeps whole is mapped with one entry instead of 512: reading the pack in then
    // costs a fifth of what it does in 4 kB pieces, and taking it apart at exit next to nothing.
    // Read in at once, small pieces cost the same as when each page is mapped on its first read.
    // Both are hints: where the system refuses them, the pages are read in when first touched.
#if defined(MADV_HUGEPAGE)
    ::madvise(mapped, size, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_READ)
    // Only what a start reads is read in now (the table and the start's run, where the pack
    // names one); the rest is read when a file of it is first asked for.
    const StartParts start = StartOf(mapped, size);
    auto readIn = [&](std::size_t from, std::size_t to) {
        const std::size_t page = 4096;
        from &= ~(page - 1);
        to = std::min(size, (to + page - 1) & ~(page - 1));
        if (from < to) ::madvise(static_cast<char*>(mapped) + from, to - from, MADV_POPULATE_READ);
    };
    if (start.begin < start.end) {
        readIn(0, start.tableEnd);
        readIn(start.begin, start.end);
    } else {
        readIn(0, size);
    }
#endif
    std::unique_ptr<AssetPack> pack(new AssetPack);
    pack->mapped_ = mapped;
    pack->base_ = static_cast<const unsigned char*>(mapped);
    pack->size_ = size;
    std::string why;
    if (!pack->Check(why)) {
        error = file + ": " + why;
        return nullptr;
    }
    return pack;
}

std::unique_ptr<AssetPack> AssetPack::FromBytes(std::string bytes, std::string& error) {
    error.clear();
    std::unique_ptr<AssetPack> pack(new AssetPack);
    pack->owned_ = std::move(bytes);
    pack->base_ = reinterpret_cast<const unsigned char*>(pack->owned_.data());
    pack->size_ = pack->owned_.size();
    if (!pack->Check(error)) return nullptr;
    return pack;
}

AssetPack::~AssetPack() {
    if (mapped_) ::munmap(mapped_, size_);
}

bool AssetPack::Check(std::string& error) {
    const unsigned char* b = base_;
    if (size_ < kHeaderSize) {
        error = "cut short (" + std::to_string(size_) + " bytes)";
        return false;
    }
    if (std::memcmp(b, kMagic, sizeof kMagic) != 0) {
        error = "not an assets pack";
        return false;
    }
    if (const std::uint32_t version = U32(b + 8); version != kVersion) {
        error = "format version " + std::to_string(version) + ", this build reads version " + std::to_string(kVersion);
        return false;
    }
    const std::uint64_t count = U32(b + 12), total = U64(b + 16), rootSize = U32(b + 24), namesSize = U32(b + 28),
                        dataSize = U64(b + 32);
    if (total != size_) {
        error = total > size_ ? "cut short (" + std::to_string(size_) + " of " + std::to_string(total) + " bytes)"
                              : "longer than its header says";
        return false;
    }
    // Every part's size is below the file's, so the sums below cannot wrap.
    if (count > kMostFiles || rootSize > size_ || namesSize > size_ || dataSize > size_) {
        error = "its header is damaged";
        return false;
    }
    const std::uint64_t tableStart = Align8(kHeaderSize + rootSize);
    const std::uint64_t namesStart = tableStart + kEntrySize * count;
    const std::uint64_t cookedStart = Align8(namesStart + namesSize);
    if (cookedStart > size_ || size_ - cookedStart < kCookedHeaderSize ||
        std::memcmp(b + cookedStart, kCookedMagic, sizeof kCookedMagic) != 0) {
        error = "its header is damaged";
        return false;
    }
    const std::uint64_t cookedSize = U64(b + cookedStart + 16);
    if (cookedSize < kCookedHeaderSize || cookedSize > size_ - cookedStart || cookedStart + cookedSize + dataSize != size_) {
        error = "its header is damaged";
        return false;
    }
    const std::uint64_t dataStart = cookedStart + cookedSize;
    std::uint64_t sum = Checksum(b, 40);
    sum = Checksum(b + kHeaderSize, cookedStart - kHeaderSize, sum);
    if (sum != U64(b + 40)) {
        error = "its table is damaged (checksum)";
        return false;
    }
    table_ = b + tableStart;
    names_ = reinterpret_cast<const char*>(b + namesStart);
    namesSize_ = namesSize;
    data_ = b + dataStart;
    dataSize_ = dataSize;
    count_ = count;
    sound_ = std::make_unique<std::atomic<std::uint8_t>[]>(count_);
    root_.assign(reinterpret_cast<const char*>(b + kHeaderSize), rootSize);
    // Each entry in bounds, each path plain and after the one before (the listing's order).
    std::string_view previous;
    for (std::size_t i = 0; i < count_; ++i) {
        const unsigned char* e = table_ + kEntrySize * i;
        const std::uint64_t nameAt = U32(e), nameSize = U32(e + 4), at = U64(e + 8), bytes = U64(e + 16);
        if (nameAt > namesSize_ || nameSize > namesSize_ - nameAt || at > dataSize_ || bytes > dataSize_ - at) {
            error = "its table is damaged (entry " + std::to_string(i) + " out of bounds)";
            return false;
        }
        std::string_view path(names_ + nameAt, nameSize);
        if (!PlainPath(path)) {
            error = "its table is damaged (entry " + std::to_string(i) + " is not a plain path)";
            return false;
        }
        if (i > 0 && !(previous < path)) {
            error = "its table is damaged (entry " + std::to_string(i) + " out of order)";
            return false;
        }
        previous = path;
    }
    if (count_ > 0) {
        slots_.assign(std::bit_ceil(2 * count_), 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < count_; ++i) {
            std::size_t slot = std::hash<std::string_view>{}(Path(i)) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = std::uint32_t(i + 1);
        }
    }
    CheckCooked(b + cookedStart, cookedSize);
    return true;
}

void AssetPack::CheckCooked(const unsigned char* part, std::uint64_t size) {
    const std::uint64_t n = U32(part + 8);
    if (n > (size - kCookedHeaderSize) / kCookedEntrySize) return;
    const unsigned char* index = part + kCookedHeaderSize;
    std::uint64_t sum = Checksum(part, 24);
    sum = Checksum(part + 32, kCookedHeaderSize - 32 + kCookedEntrySize * n, sum);
    if (sum != U64(part + 24)) return;
    const std::uint64_t recordsStart = kCookedHeaderSize + kCookedEntrySize * n;
    for (std::uint64_t k = 0; k < n; ++k) {
        const unsigned char* c = index + kCookedEntrySize * k;
        const std::uint64_t file = U32(c), at = U64(c + 8), bytes = U64(c + 16);
        if (file >= count_ || (k > 0 && file <= U32(c - kCookedEntrySize))) return;
        if (at < recordsStart || at > size || bytes > size - at) return;
    }
    cooked_ = part;
    cookedCount_ = n;
    cookedState_ = std::make_unique<std::atomic<std::uint8_t>[]>(n);
}

std::string_view AssetPack::Path(std::size_t index) const {
    const unsigned char* e = table_ + kEntrySize * index;
    return std::string_view(names_ + U32(e), U32(e + 4));
}

std::size_t AssetPack::Find(std::string_view path) const {
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(path) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = slots_[slot];
        if (at == 0) return kNone;
        if (Path(at - 1) == path) return at - 1;
    }
}

AssetPack::Read AssetPack::File(std::string_view path, std::string_view& bytes) const {
    const std::size_t i = Find(path);
    if (i == kNone) return Read::Missing;
    const unsigned char* e = table_ + kEntrySize * i;
    const std::string_view found(reinterpret_cast<const char*>(data_ + U64(e + 8)), U64(e + 16));
    if (sound_[i].load(std::memory_order_relaxed) == 0) {
        if (Checksum(found.data(), found.size()) != U64(e + 24)) return Read::Damaged;
        sound_[i].store(1, std::memory_order_relaxed);
    }
    bytes = found;
    return Read::Found;
}

std::optional<std::string_view> AssetPack::Cooked(std::string_view path) const {
    if (cookedCount_ == 0) return std::nullopt;
    const std::size_t file = Find(path);
    if (file == kNone) return std::nullopt;
    // The index is in table order.
    const unsigned char* index = cooked_ + kCookedHeaderSize;
    std::size_t lo = 0, hi = cookedCount_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const unsigned char* c = index + kCookedEntrySize * mid;
        const std::size_t at = U32(c);
        if (at < file) {
            lo = mid + 1;
        } else if (file < at) {
            hi = mid;
        } else {
            const std::string_view record(reinterpret_cast<const char*>(cooked_ + U64(c + 8)), U64(c + 16));
            std::uint8_t state = cookedState_[mid].load(std::memory_order_relaxed);
            if (state == 0) {
                state = Checksum(record.data(), record.size()) == U64(c + 24) ? 1 : 2;
                cookedState_[mid].store(state, std::memory_order_relaxed);
            }
            if (state != 1) return std::nullopt;
            return record;
        }
    }
    return std::nullopt;
}

}  // namespace engine
