#pragma once
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The authored files of one assets folder cooked into a single file by the build (the
// `pack_assets` tool), so a start opens and maps one file instead of listing some forty folders
// and opening, sizing, reading and closing a few hundred small ones.
//
// A pack records the assets folder it was made from and its format version; its table (paths,
// places, sizes) carries a checksum checked when it is opened, and every file's bytes carry their
// own, checked the first time they are handed out (the mapping is read-only and the build replaces
// a pack by renaming a new file over it, so bytes once found sound stay so). A pack that is short,
// of another version or whose table does not check out is refused whole; a file whose bytes do
// not check out is refused alone, each time it is asked for.
//
// Beside the text of each JSON file that reads, the pack keeps the document cooked
// (JsonDocument::Cook), so the start reads its values in place instead of parsing the text. The
// cooked part has its own checksums: an index that does not check out leaves every file to be
// parsed from its text, a cooked document that does not leaves that one file to it. A file that
// does not read as JSON has only its text, and fails at run time as it did from the folder.
//
// Layout (little-endian):
//   header (48 bytes): "ASSETPAK", u32 version, u32 file count, u64 total size, u32 root size,
//                      u32 names size, u64 data size, u64 checksum of the header's first 40
//                      bytes and of everything from byte 48 up to the data
//   the root's text, padded to 8 bytes
//   the table, one entry a file in byte order of the paths (32 bytes each):
//                      u32 name offset, u32 name size, u64 data offset, u64 size, u64 checksum
//   the names (paths relative to the root, '/'-separated), padded to 8 bytes
//   the cooked part: "COOKED\0\0", u32 cooked file count, u32 zero, u64 the part's size, u64
//                      checksum of the part's first 24 bytes and of what follows up to the
//                      documents, u64 where the start's run begins and u64 where it ends (from
//                      the file's first byte; both zero when there is none); the index, one
//                      entry a cooked file in table order (32 bytes): u32 the file's entry, u32
//                      zero, u64 offset in the part, u64 size, u64 checksum; the cooked
//                      documents, each padded to 8 bytes: those the start does not read in path
//                      order, then the start's in the order it reads them
//   the data, each file's bytes one after the other: first the texts of the start's files
//                      that have no cooked form, then the rest in path order
//
// The start's run is thus the start's cooked documents and then its texts: with the header,
// table and index before it, all a start reads of the pack.
class AssetPack {
public:
    static constexpr std::uint32_t kVersion = 3;
    static constexpr std::size_t kHeaderSize = 48;
    static constexpr std::size_t kEntrySize = 32;

    // The regular files of an assets folder, relative to it, in byte order: the listing the
    // asset database answers names from. A linked file counts; a linked folder is not walked (it
    // may lead back up; its files are found by name). False when the folder cannot be listed or
    // holds more than `most` files.
    static bool ListFolder(const std::string& root, std::vector<std::string>& files, std::size_t most = 100000);

    // The assets folder as a pack records and matches it: absolute, normalised, no trailing '/'.
    static std::string NormalRoot(const std::string& root);

    // A pack's bytes for `root` holding `files` (relative path, bytes), in any order; `start`
    // lists the files a start reads, in the order it reads them (StartFiles), placed together.
    static std::string Make(const std::string& root, std::vector<std::pair<std::string, std::string>> files,
                            const std::vector<std::string>& start = {});
    // Packs every listed file of `root` into `file` (written beside it, then renamed into place),
    // the files StartFiles finds from `startSeeds` together.
    static bool Write(const std::string& root, const std::string& file, std::string& error,
                      const std::vector<std::string>& startSeeds = {});

    // The files a start reads, as far as the files say: each seed (a file, or every file under
    // a folder when it ends in '/'), then every file a JSON file taken names in a text (by its
    // path from the root or from the naming file's folder, as written or with an extension the
    // loaders try), and so on, each once, in the order they are met.
    static std::vector<std::string> StartFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::vector<std::string>& seeds);

    // What a start reads of a pack's bytes, from its header: everything from the first byte up
    // to `tableEnd` (header, table, names and the cooked index), and the run [begin, end) of
    // the start's documents and texts (empty when the pack has none). Unchecked, but inside
    // `size`: a hint of what to read in first. A pack whose header does not hold together
    // gives `tableEnd` = `size`.
    struct StartParts {
        std::size_t tableEnd = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    static StartParts StartOf(const void* bytes, std::size_t size);

    // Opens a pack file. Null when there is none (`error` empty) or it cannot be trusted
    // (`error` says why).
    static std::unique_ptr<AssetPack> Open(const std::string& file, std::string& error);
    // A pack from bytes already in memory.
    static std::unique_ptr<AssetPack> FromBytes(std::string bytes, std::string& error);

    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    // The assets folder the pack was made from (as NormalRoot gives it).
    const std::string& Root() const { return root_; }
    std::size_t FileCount() const { return count_; }
    std::string_view Path(std::size_t index) const;
    bool Contains(std::string_view path) const { return Find(path) != kNone; }

    enum class Read { Missing, Found, Damaged };
    // The bytes of the file at `path` (relative to the root), valid while the pack lives.
    Read File(std::string_view path, std::string_view& bytes) const;

    // The cooked document (JsonDocument::ReadCooked) of the JSON file at `path`, when the pack
    // holds a sound one; its bytes are valid while the pack lives. Its text is not checked: the
    // cooked bytes carry their own checksum, checked the first time they are handed out.
    std::optional<std::string_view> Cooked(std::string_view path) const;

    // The checksum the pack keeps of its table and of each file; `seed` continues an earlier
    // sum over more bytes.
    static std::uint64_t Checksum(const void* data, std::size_t size, std::uint64_t seed = 0);
    // The same sum computed without the processor's CRC instruction (what a machine without it
    // runs): always equal to Checksum.
    static std::uint64_t PortableChecksum(const void* data, std::size_t size, std::uint64_t seed = 0);

private:
    AssetPack() = default;
    static constexpr std::size_t kNone = ~std::size_t(0);
    bool Check(std::string& error);
    void CheckCooked(const unsigned char* part, std::uint64_t size);
    std::size_t Find(std::string_view path) const;

    const unsigned char* base_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;  // the file's mapping, when opened from a file
    std::string owned_;       // the bytes, when made from memory
    std::string root_;
    std::size_t count_ = 0;
    const unsigned char* table_ = nullptr;
    const char* names_ = nullptr;
    std::size_t namesSize_ = 0;
    const unsigned char* data_ = nullptr;
    std::size_t dataSize_ = 0;
    // The files by their paths' hashes: each slot a file's index + 1 (0 for none), the count a
    // power of two at least twice the files'. A start looks up some thousands of paths, which
    // share long beginnings ("Prefabs/Interface/...").
    std::vector<std::uint32_t> slots_;
    // Per file: its bytes' checksum found right (1), or not yet looked at (0).
    std::unique_ptr<std::atomic<std::uint8_t>[]> sound_;
    // The cooked part, when its index checks out.
    const unsigned char* cooked_ = nullptr;
    std::size_t cookedCount_ = 0;
    // Per cooked document: sound (1), damaged (2) or not yet looked at (0).
    std::unique_ptr<std::atomic<std::uint8_t>[]> cookedState_;
};

}  // namespace engine
