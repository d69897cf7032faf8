#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/AssetPack.h"
#include "engine/scene/JsonDocument.h"
#include "engine/storage/Resources.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::AssetDatabase;
using engine::AssetPack;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> PackPaths(const AssetPack& pack) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pack.FileCount(); ++i) out.emplace_back(pack.Path(i));
    return out;
}

// Every listed file of `root` is in the pack, byte for byte, and the pack holds nothing else.
void ExpectSameAsFolder(const AssetPack& pack, const fs::path& root) {
    std::vector<std::string> listed;
    ASSERT_TRUE(AssetPack::ListFolder(root.string(), listed));
    EXPECT_EQ(PackPaths(pack), listed);
    for (const auto& rel : listed) {
        std::string_view bytes;
        ASSERT_EQ(pack.File(rel, bytes), AssetPack::Read::Found) << rel;
        EXPECT_TRUE(bytes == ReadFile(root / rel)) << rel << " differs from the folder's file";
    }
}

// A small assets folder with what a real one holds: nested folders, an empty file, binary
// bytes, names that sort close together, a linked file and a linked folder.
struct Fixture {
    TempDir dir;
    TempDir outside;
    Fixture() {
        Write(dir / "Scenes/Main.scene.json", R"({"objects": []})");
        Write(dir / "Data/Store/Milk.asset.json", R"({"type": "X", "fields": {}})");
        Write(dir / "Data/Store/Milk.json", "{}");
        Write(dir / "Data/Store-Old/Milk.asset.json", "{}");
        Write(dir / "Data/Empty.asset.json", "");
        Write(dir / "Audio/Beep.wav", std::string("RIFF\0\0\0\0WAVE\xff\x80\n\r", 16) + std::string(70000, '\x7f'));
        Write(dir / "With space/ü.json", "[1]");
        Write(outside / "Linked.json", "linked file");
        Write(outside / "Folder/Inside.json", "in a linked folder");
        fs::create_symlink(outside / "Linked.json", dir / "Data/Linked.json");
        fs::create_directory_symlink(outside / "Folder", dir / "LinkedFolder");
    }
    fs::path root() const { return dir.path(); }
};

TEST(AssetPack, HoldsEveryListedFileOfItsFolderByteForByte) {
    Fixture f;
    TempDir out;
    std::string error;
    ASSERT_TRUE(AssetPack::Write(f.root().string(), (out / "assets.pack").string(), error)) << error;
    EXPECT_FALSE(fs::exists(out / "assets.pack.part"));
    auto pack = AssetPack::Open((out / "assets.pack").string(), error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->Root(), AssetPack::NormalRoot(f.root().string()));
    ExpectSameAsFolder(*pack, f.root());
    // The linked file is listed and packed; the linked folder's files are not (they are found
    // by name in the folder, as without a pack).
    EXPECT_TRUE(pack->Contains("Data/Linked.json"));
    EXPECT_FALSE(pack->Contains("LinkedFolder/Inside.json"));
    for (const char* absent : {"Data", "Data/Store", "Data/Store/Milk", "data/store/milk.json", "", "/Scenes/Main.scene.json"})
        EXPECT_FALSE(pack->Contains(absent)) << absent;
    // A pack from memory reads the same.
    auto again = AssetPack::FromBytes(ReadFile(out / "assets.pack"), error);
    ASSERT_TRUE(again) << error;
    ExpectSameAsFolder(*again, f.root());
}

TEST(AssetPack, ThePackTheBuildMadeMatchesTheAssetsFolder) {
    std::string error;
    auto pack = AssetPack::Open(AssetDatabase::PackFile(), error);
    ASSERT_TRUE(pack) << AssetDatabase::PackFile() << ": " << error;
    EXPECT_EQ(pack->Root(), AssetPack::NormalRoot(SUPERMARKET_ASSETS_DIR));
    // A difference here means an asset changed since the last build: build again.
    ExpectSameAsFolder(*pack, SUPERMARKET_ASSETS_DIR);
}

// The general parser's value of a document, written out: what a loader reads, kind by kind.
std::string Written(const engine::JsonDocument& doc) { return doc.Root().ToJson().dump(); }

TEST(AssetPack, ThePackTheBuildMadeHoldsEveryAuthoredDocumentCooked) {
    std::string error;
    auto pack = AssetPack::Open(AssetDatabase::PackFile(), error);
    ASSERT_TRUE(pack) << AssetDatabase::PackFile() << ": " << error;
    for (size_t i = 0; i < pack->FileCount(); ++i) {
        const std::string path(pack->Path(i));
        if (!path.ends_with(".json")) continue;
        std::string_view text;
        ASSERT_EQ(pack->File(path, text), AssetPack::Read::Found) << path;
        auto cooked = pack->Cooked(path);
        ASSERT_TRUE(cooked) << path << " is not cooked";
        auto doc = engine::JsonDocument::ReadCooked(*cooked);
        ASSERT_TRUE(doc) << path;
        EXPECT_EQ(Written(*doc), Written(*engine::JsonDocument::Read(std::string(text)))) << path;
    }
}

TEST(AssetPack, AnEmptyFolderMakesAnEmptyPackAndAMissingOneNone) {
    TempDir empty;
    std::string error;
    auto pack = AssetPack::FromBytes(AssetPack::Make(empty.path().string(), {}), error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->FileCount(), 0u);
    std::string_view bytes;
    EXPECT_EQ(pack->File("a.json", bytes), AssetPack::Read::Missing);
    EXPECT_FALSE(AssetPack::Write((empty / "missing").string(), (empty / "x.pack").string(), error));
    EXPECT_NE(error.find("could not be listed"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(empty / "x.pack"));
    // No pack file is no error: the folder answers.
    EXPECT_FALSE(AssetPack::Open((empty / "x.pack").string(), error));
    EXPECT_EQ(error, "");
}

// The checksum of the header and table, put back after a deliberate change, so the checks
// behind it are reached.
void Reseal(std::string& bytes) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        return v;
    };
    const size_t tableStart = (AssetPack::kHeaderSize + u32(24) + 7) & ~size_t(7);
    const size_t dataStart = (tableStart + AssetPack::kEntrySize * u32(12) + u32(28) + 7) & ~size_t(7);
    uint64_t sum = AssetPack::Checksum(bytes.data(), 40);
    sum = AssetPack::Checksum(bytes.data() + AssetPack::kHeaderSize, dataStart - AssetPack::kHeaderSize, sum);
    for (int i = 0; i < 8; ++i) bytes[40 + i] = char((sum >> (8 * i)) & 0xFF);
}
void Put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

TEST(AssetPack, ADamagedPackIsRefusedWhole) {
    const std::string root = "/assets";
    // Root "/assets" (7 bytes): the table starts at 56, three entries of 32 bytes.
    const std::string good = AssetPack::Make(root, {{"a.json", "{\"a\": 1}"}, {"b/c.json", "[]"}, {"d.wav", "RIFF"}});
    const size_t table = 56;
    const size_t names = table + 3 * AssetPack::kEntrySize;
    std::string error;
    ASSERT_TRUE(AssetPack::FromBytes(good, error)) << error;

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "cut short"},
        {"shorter than the header", [](std::string& b) { b.resize(47); }, "cut short"},
        {"the last byte missing", [](std::string& b) { b.pop_back(); }, "cut short"},
        {"cut inside the table", [&](std::string& b) { b.resize(table + 10); }, "cut short"},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }, "longer than"},
        {"another file", [](std::string& b) { b.replace(0, 8, "PK\3\4xxxx"); }, "not an assets pack"},
        {"another version", [](std::string& b) { Put32(b, 8, AssetPack::kVersion + 1); }, "format version"},
        {"a byte of the root changed", [](std::string& b) { b[AssetPack::kHeaderSize + 1] ^= 1; }, "checksum"},
        {"a byte of the table changed", [&](std::string& b) { b[table + 32 + 16] ^= 4; }, "checksum"},
        {"a byte of a name changed", [&](std::string& b) { b[names + 2] = 'X'; }, "checksum"},
        {"the file count changed", [](std::string& b) { Put32(b, 12, 2); }, "header is damaged"},
        {"a huge file count", [](std::string& b) { Put32(b, 12, 0xFFFFFFF0u); }, "header is damaged"},
        {"the names' size changed", [](std::string& b) { Put32(b, 28, 3); }, "damaged"},
        {"an entry past the data, resealed",
         [&](std::string& b) {
             Put32(b, table + 8, 9000);
             Reseal(b);
         },
         "out of bounds"},
        {"an entry's size past the data, resealed",
         [&](std::string& b) {
             Put32(b, table + 16, 0xFFFFFFFFu);
             Put32(b, table + 20, 0xFFFFFFFFu);
             Reseal(b);
         },
         "out of bounds"},
        {"a name past the names, resealed",
         [&](std::string& b) {
             Put32(b, table + 4, 400);
             Reseal(b);
         },
         "out of bounds"},
        {"two entries out of order, resealed",
         [&](std::string& b) {
             std::string first = b.substr(table, 32);
             b.replace(table, 32, b.substr(table + 32, 32));
             b.replace(table + 32, 32, first);
             Reseal(b);
         },
         "out of order"},
        {"a name that climbs out, resealed",
         [&](std::string& b) {
             b.replace(names, 6, "../a.j");
             Reseal(b);
         },
         "not a plain path"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        error.clear();
        EXPECT_FALSE(AssetPack::FromBytes(bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AssetPack, AFileWhoseBytesChangedIsRefusedAlone) {
    std::string bytes = AssetPack::Make("/assets", {{"a.json", "{\"a\": 1}"}, {"b.json", "[1, 2, 3]"}});
    bytes[bytes.size() - 2] = '9';  // inside b.json
    std::string error;
    auto pack = AssetPack::FromBytes(bytes, error);
    ASSERT_TRUE(pack) << error;
    // Asked again and again: the sound file keeps its bytes, the damaged one stays refused.
    for (int ask = 0; ask < 3; ++ask) {
        std::string_view read;
        EXPECT_EQ(pack->File("a.json", read), AssetPack::Read::Found) << ask;
        EXPECT_EQ(read, "{\"a\": 1}") << ask;
        read = {};
        EXPECT_EQ(pack->File("b.json", read), AssetPack::Read::Damaged) << ask;
        EXPECT_TRUE(read.empty()) << ask;
    }
}

TEST(AssetPack, TheChecksumSeesEveryByteAndItsPlace) {
    std::string text(1000, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7 + 3);
    const uint64_t whole = AssetPack::Checksum(text.data(), text.size());
    for (size_t at : {size_t(0), size_t(31), size_t(32), size_t(500), size_t(990), size_t(999)}) {
        std::string changed = text;
        changed[at] ^= 0x10;
        EXPECT_NE(AssetPack::Checksum(changed.data(), changed.size()), whole) << at;
    }
    std::string swapped = text;
    std::swap(swapped[8], swapped[16]);
    EXPECT_NE(AssetPack::Checksum(swapped.data(), swapped.size()), whole);
    EXPECT_NE(AssetPack::Checksum(text.data(), text.size() - 1), whole);
    EXPECT_NE(AssetPack::Checksum(std::string(40, '\0').data(), 40), AssetPack::Checksum(std::string(41, '\0').data(), 41));
}

// The sum in the short pieces and odd places a pack's parts have: shorter than one step of the
// lanes, a word or a few bytes past one, empty, and starting anywhere in a word. A machine
// without the processor's CRC instruction computes the same sums.
TEST(AssetPack, TheChecksumSeesEveryByteOfShortAndUnalignedPieces) {
    std::string buffer(200, '\0');
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = char(i * 131 + 17);
    const size_t sizes[] = {0, 1, 7, 8, 9, 15, 24, 31, 32, 33, 39, 40, 63, 64, 65, 100, 129};
    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t size : sizes) {
            SCOPED_TRACE("offset " + std::to_string(offset) + ", size " + std::to_string(size));
            const char* piece = buffer.data() + offset;
            const uint64_t sum = AssetPack::Checksum(piece, size);
            EXPECT_EQ(AssetPack::PortableChecksum(piece, size), sum);
            EXPECT_EQ(AssetPack::PortableChecksum(piece, size, 0x1234567890ABCDEFull),
                      AssetPack::Checksum(piece, size, 0x1234567890ABCDEFull));
            // Each byte, and each of its bits, counts.
            for (size_t at = 0; at < size; ++at) {
                for (int bit : {0, 7}) {
                    std::string changed(piece, size);
                    changed[at] ^= char(1 << bit);
                    ASSERT_NE(AssetPack::Checksum(changed.data(), size), sum) << "byte " << at << " bit " << bit;
                }
            }
            // So does one byte more, and the sum it continues.
            EXPECT_NE(AssetPack::Checksum(piece, size + 1), sum);
            EXPECT_NE(AssetPack::Checksum(piece, size, 1), sum);
            EXPECT_NE(AssetPack::Checksum(piece, size, uint64_t(1) << 40), sum);
        }
    }
    // Zero bytes of every length differ from each other.
    const std::string zeros(70, '\0');
    for (size_t size = 1; size < zeros.size(); ++size)
        EXPECT_NE(AssetPack::Checksum(zeros.data(), size), AssetPack::Checksum(zeros.data(), size - 1)) << size;
}

// A small game's files: a scene that includes another by its folder's path, prefabs, materials
// and a clip named from the scenes (one named twice, one naming a scene back), a broken data
// asset, string tables read by their folder, and files nothing names.
std::vector<std::pair<std::string, std::string>> StartFixture() {
    return {
        {"Scenes/Main.scene.json", R"({"include": ["Store.scene.json"], "objects": [{"prefab": "Prefabs/Box"}]})"},
        {"Scenes/Store.scene.json",
         R"({"again": "Prefabs/Box", "clip": "Audio/Beep", "material": "Materials/Red", "z": ["Data/Broken"]})"},
        {"Scenes/Other.scene.json", R"({"material": "Materials/Green"})"},
        {"Prefabs/Box.prefab.json", R"({"m": "Materials/Blue", "back": "Scenes/Main.scene.json", "name": "Box"})"},
        {"Materials/Red.asset.json", R"({"type": "Material", "fields": {"color": [1, 0, 0]}})"},
        {"Materials/Blue.asset.json", R"({"type": "Material", "fields": {"color": [0, 0, 1]}})"},
        {"Materials/Green.asset.json", R"({"type": "Material", "fields": {"color": [0, 1, 0]}})"},
        {"Data/Broken.asset.json", R"({"type": "Material", "fields": "Materials/Green"})" "}"},
        {"Audio/Beep.wav", std::string("RIFF\0\0\0\0WAVE", 12) + std::string(300, '\x41')},
        {"Audio/Boop.wav", std::string("RIFF\0\0\0\0WAVE", 12) + std::string(300, '\x42')},
        {"Localization/Game.csv", "key,en\nhello,Hello\n"},
        {"Localization/Game/shop.csv", "key,en\nbuy,Buy\n"},
        {"Textures/Unused.png", std::string("\x89PNG", 4) + std::string(100, '\x43')},
    };
}

TEST(AssetPack, TheStartsFilesAreThoseItsSceneNamesAndItsFolders) {
    const auto files = StartFixture();
    const std::vector<std::string> found = AssetPack::StartFiles(files, {"Scenes/Main.scene.json", "Localization/"});
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::string> expected = {
        "Audio/Beep.wav",         "Data/Broken.asset.json",    "Localization/Game.csv",   "Localization/Game/shop.csv",
        "Materials/Blue.asset.json", "Materials/Red.asset.json", "Prefabs/Box.prefab.json", "Scenes/Main.scene.json",
        "Scenes/Store.scene.json",
    };
    EXPECT_EQ(sorted, expected);  // each once, none that nothing names (not even through the broken file)
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "Scenes/Main.scene.json");
    // Each file after the one that names it.
    auto place = [&](const std::string& path) { return std::find(found.begin(), found.end(), path) - found.begin(); };
    EXPECT_LT(place("Scenes/Store.scene.json"), place("Materials/Red.asset.json"));
    EXPECT_LT(place("Prefabs/Box.prefab.json"), place("Materials/Blue.asset.json"));
    // Seeds that name nothing in the files give nothing.
    EXPECT_TRUE(AssetPack::StartFiles(files, {"Scenes/Missing.scene.json", "Nothing/"}).empty());
}

// With the start's files placed together, the pack holds and hands out the same bytes, and its
// header's start run holds exactly what the start reads: every byte changed inside it damages
// only start files, every byte changed past the table and outside it only the others.
TEST(AssetPack, TheStartsFilesLieInOneRunTheHeaderNames) {
    const auto files = StartFixture();
    const std::vector<std::string> start = AssetPack::StartFiles(files, {"Scenes/Main.scene.json", "Localization/"});
    const std::string plain = AssetPack::Make("/assets", files);
    const std::string bytes = AssetPack::Make("/assets", files, start);
    std::string error;
    auto fromPlain = AssetPack::FromBytes(plain, error);
    auto pack = AssetPack::FromBytes(bytes, error);
    ASSERT_TRUE(fromPlain && pack) << error;
    for (const auto& [path, text] : files) {
        SCOPED_TRACE(path);
        std::string_view read;
        ASSERT_EQ(pack->File(path, read), AssetPack::Read::Found);
        EXPECT_TRUE(read == text);
        EXPECT_EQ(pack->Cooked(path), fromPlain->Cooked(path));
    }
    const AssetPack::StartParts none = AssetPack::StartOf(plain.data(), plain.size());
    EXPECT_EQ(none.begin, none.end);
    const AssetPack::StartParts parts = AssetPack::StartOf(bytes.data(), bytes.size());
    EXPECT_EQ(parts.tableEnd, none.tableEnd);
    ASSERT_LT(parts.begin, parts.end);
    ASSERT_LE(parts.end, bytes.size());
    ASSERT_LE(parts.tableEnd, parts.begin);
    // What a start reads of a file, sound: its cooked form when it has one, else its text.
    auto startReads = [&](const AssetPack& p, const std::string& path) {
        if (pack->Cooked(path)) return p.Cooked(path).has_value();
        std::string_view read;
        return p.File(path, read) == AssetPack::Read::Found;
    };
    for (size_t at = parts.tableEnd; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] ^= 0x20;
        auto damaged = AssetPack::FromBytes(changed, error);
        ASSERT_TRUE(damaged) << at << ": " << error;
        const bool inRun = at >= parts.begin && at < parts.end;
        for (const auto& [path, text] : files) {
            const bool isStart = std::find(start.begin(), start.end(), path) != start.end();
            if (isStart != inRun) {
                EXPECT_TRUE(startReads(*damaged, path)) << "byte " << at << " damaged " << path;
            }
        }
    }
    // A header that does not hold together leaves everything to be read.
    std::string cut = bytes.substr(0, 40);
    EXPECT_EQ(AssetPack::StartOf(cut.data(), cut.size()).tableEnd, cut.size());
    std::string other = bytes;
    Put32(other, 8, AssetPack::kVersion - 1);
    EXPECT_EQ(AssetPack::StartOf(other.data(), other.size()).tableEnd, other.size());
}

// The asset database with a pack of a fixture folder.
class PackedAssets : public ::testing::Test {
protected:
    void SetUp() override { saved_ = AssetDatabase::Root(); }
    void TearDown() override {
        AssetDatabase::UsePack({});
        AssetDatabase::SetRoot(saved_);
    }
    // Packs the fixture and points the database at it.
    void UsePackOf(const fs::path& root) {
        std::string error;
        ASSERT_TRUE(AssetPack::Write(root.string(), PackFile(), error)) << error;
        AssetDatabase::UsePack(PackFile());
        AssetDatabase::SetRoot(root.string());
    }
    std::string PackFile() const { return (out_ / "assets.pack").string(); }
    std::string saved_;
    TempDir out_;
};

const std::vector<std::string> kDataExts = {".asset.json", ".json"};

TEST_F(PackedAssets, ThePackAnswersTheListingAndTheReads) {
    Fixture f;
    UsePackOf(f.root());
    // The folder's files gone: what the pack holds is still found and read.
    const std::string milk = ReadFile(f.root() / "Data/Store/Milk.asset.json");
    fs::remove_all(f.root() / "Data/Store");
    fs::remove(f.root() / "Audio/Beep.wav");
    EXPECT_EQ(AssetDatabase::Resolve("Data/Store/Milk", kDataExts), (f.root() / "Data/Store/Milk.asset.json").string());
    std::string text;
    ASSERT_TRUE(AssetDatabase::ReadText((f.root() / "Data/Store/Milk.asset.json").string(), text));
    EXPECT_EQ(text, milk);
    ASSERT_TRUE(AssetDatabase::ReadText((f.root() / "Audio/Beep.wav").string(), text));
    EXPECT_EQ(text.size(), 70016u);
    EXPECT_TRUE(AssetDatabase::IsFile((f.root() / "Audio/Beep.wav").string()));
    auto packed = AssetDatabase::PackedFile((f.root() / "Data/Store/Milk.asset.json").string());
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, milk);
    // The resources of the folder (settings, tables) are served the same way.
    EXPECT_EQ(engine::Resources::Find("Data/Store/Milk.asset.json"), f.root() / "Data/Store/Milk.asset.json");
    EXPECT_EQ(engine::Resources::LoadText("Data/Store/Milk.asset.json"), milk);
    // Not the pack's: a folder, a path outside the assets folder or not plain.
    for (const fs::path& other : {f.root() / "Data", f.root() / "Data/../Data/Empty.asset.json", out_ / "Data/Empty.asset.json"})
        EXPECT_FALSE(AssetDatabase::PackedFile(other.string())) << other;
    EXPECT_FALSE(AssetDatabase::IsFile((f.root() / "Data").string()));
    // What the pack lacks comes from the folder as without one: a file made since, a file in a
    // linked folder; a name neither holds is not found.
    Write(f.root() / "Data/New.json", "new");
    EXPECT_EQ(AssetDatabase::Resolve("Data/New", kDataExts), (f.root() / "Data/New.json").string());
    ASSERT_TRUE(AssetDatabase::ReadText((f.root() / "Data/New.json").string(), text));
    EXPECT_EQ(text, "new");
    EXPECT_EQ(AssetDatabase::Resolve("LinkedFolder/Inside", kDataExts), (f.root() / "LinkedFolder/Inside.json").string());
    EXPECT_EQ(AssetDatabase::Resolve("Data/Missing", kDataExts), std::nullopt);
    EXPECT_FALSE(AssetDatabase::ReadText((f.root() / "Data/Missing.json").string(), text));
}

TEST_F(PackedAssets, AFolderIsListedFromThePackTable) {
    Fixture f;
    // Without a pack of the assets folder there is no listing: the caller reads the folder.
    AssetDatabase::SetRoot(f.root().string());
    EXPECT_EQ(AssetDatabase::PackedFolder("Data"), std::nullopt);
    UsePackOf(f.root());
    fs::remove_all(f.root() / "Data");
    using Files = std::vector<std::string>;
    const std::vector<std::pair<std::string, Files>> cases = {
        {"Data", {"Empty.asset.json", "Linked.json", "Store-Old/Milk.asset.json", "Store/Milk.asset.json", "Store/Milk.json"}},
        {"Data/", {"Empty.asset.json", "Linked.json", "Store-Old/Milk.asset.json", "Store/Milk.asset.json", "Store/Milk.json"}},
        // A name that only begins another folder's is not that folder.
        {"Data/Store", {"Milk.asset.json", "Milk.json"}},
        {"Data/Sto", {}},
        {"With space", {"ü.json"}},
        {"Nowhere", {}},
        // A file is not a folder; a linked folder is not walked.
        {"Scenes/Main.scene.json", {}},
        {"LinkedFolder", {}},
    };
    for (const auto& [folder, files] : cases) {
        auto listed = AssetDatabase::PackedFolder(folder);
        ASSERT_TRUE(listed) << folder;
        EXPECT_EQ(*listed, files) << folder;
    }
}

TEST_F(PackedAssets, NamesResolveAsTheyDoFromTheFolder) {
    Fixture f;
    const std::vector<std::pair<std::string, std::vector<std::string>>> asks = {
        {"Scenes/Main", {".scene.json", ".json"}},
        {"Scenes/Main.scene.json", {".scene.json", ".json"}},
        {"Data/Store/Milk", kDataExts},
        {"Data/Store/Milk", {".json"}},
        {"Data/Store-Old/Milk", kDataExts},
        {"Data/Empty", kDataExts},
        {"Data/Linked", kDataExts},
        {"Audio/Beep", {".wav", ".WAV"}},
        {"With space/ü", kDataExts},
        {"Data/Store", kDataExts},
        {"Data/Store/", kDataExts},
        {"Data//Store/Milk", kDataExts},
        {"./Data/Store/Milk", kDataExts},
        {"Data/Store/../Store/Milk", kDataExts},
        {"LinkedFolder/Inside", kDataExts},
        {"Nothing", kDataExts},
    };
    std::vector<std::optional<std::string>> fromFolder;
    AssetDatabase::UsePack((out_ / "none.pack").string());
    AssetDatabase::SetRoot(f.root().string());
    for (auto& [path, exts] : asks) fromFolder.push_back(AssetDatabase::Resolve(path, exts));
    UsePackOf(f.root());
    for (size_t i = 0; i < asks.size(); ++i)
        EXPECT_EQ(AssetDatabase::Resolve(asks[i].first, asks[i].second), fromFolder[i]) << asks[i].first;
}

TEST_F(PackedAssets, TheFolderAnswersWhenThePackIsMissingForeignOrDamaged) {
    Fixture f;
    TempDir other;
    Write(other / "Data/Store/Milk.asset.json", "from another folder");
    std::string error;
    const std::string damaged = (out_ / "damaged.pack").string();
    {
        std::string bytes = AssetPack::Make(f.root().string(), {{"Data/Store/Milk.asset.json", "from the pack"}});
        bytes[AssetPack::kHeaderSize] ^= 1;
        Write(damaged, bytes);
    }
    const std::string foreign = (out_ / "foreign.pack").string();
    ASSERT_TRUE(AssetPack::Write(other.path().string(), foreign, error)) << error;
    struct Case {
        const char* what;
        std::string pack;
        bool warns;
    };
    const Case cases[] = {
        {"no pack file", (out_ / "none.pack").string(), false},
        {"a pack of another folder", foreign, false},
        {"a damaged pack", damaged, true},
        {"a folder in the pack's place", out_.path().string(), true},
    };
    const std::string milk = ReadFile(f.root() / "Data/Store/Milk.asset.json");
    for (const Case& c : cases) {
        engine::LogCapture log;
        AssetDatabase::UsePack(c.pack);
        AssetDatabase::SetRoot(f.root().string());
        std::string text;
        EXPECT_EQ(AssetDatabase::Resolve("Data/Store/Milk", kDataExts), (f.root() / "Data/Store/Milk.asset.json").string())
            << c.what;
        ASSERT_TRUE(AssetDatabase::ReadText((f.root() / "Data/Store/Milk.asset.json").string(), text)) << c.what;
        EXPECT_EQ(text, milk) << c.what;
        ASSERT_TRUE(AssetDatabase::ReadText((f.root() / "Data/Store/Milk.asset.json").string(), text)) << c.what;
        const auto& lines = log.Lines();
        if (c.warns) {
            // Said once, naming the pack and the way out.
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
            EXPECT_NE(lines[0].text.find(c.pack), std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find("read from their folder"), std::string::npos) << lines[0].text;
        } else {
            EXPECT_TRUE(lines.empty()) << c.what << ": " << lines.front().text;
        }
    }
    // The foreign pack serves its own folder.
    AssetDatabase::UsePack(foreign);
    AssetDatabase::SetRoot(other.path().string());
    fs::remove(other / "Data/Store/Milk.asset.json");
    std::string text;
    ASSERT_TRUE(AssetDatabase::ReadText((other / "Data/Store/Milk.asset.json").string(), text));
    EXPECT_EQ(text, "from another folder");
}

TEST_F(PackedAssets, AFileWhoseBytesAreDamagedIsReadFromTheFolder) {
    TempDir root;
    Write(root / "a.json", "[1]");
    Write(root / "b.json", "[2]");
    std::string bytes = AssetPack::Make(root.path().string(), {{"a.json", "[1]"}, {"b.json", "[2]"}});
    bytes.back() = '7';  // b.json's last byte
    Write(PackFile(), bytes);
    AssetDatabase::UsePack(PackFile());
    AssetDatabase::SetRoot(root.path().string());
    engine::LogCapture log;
    std::string text;
    ASSERT_TRUE(AssetDatabase::ReadText((root / "b.json").string(), text));
    EXPECT_EQ(text, "[2]");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("b.json are damaged"), std::string::npos) << log.Lines()[0].text;
    ASSERT_TRUE(AssetDatabase::ReadText((root / "a.json").string(), text));
    EXPECT_EQ(text, "[1]");
    // Asked again, by any way: the folder answers, and nothing more is said.
    ASSERT_TRUE(AssetDatabase::ReadText((root / "b.json").string(), text));
    EXPECT_EQ(text, "[2]");
    EXPECT_FALSE(AssetDatabase::PackedFile((root / "b.json").string()));
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace

// Where a pack's cooked part begins, and the place of its n-th cooked document.
size_t CookedPart(const std::string& bytes) { return bytes.find(std::string("COOKED\0\0", 8)); }
size_t CookedDocumentAt(const std::string& bytes, size_t n) {
    size_t at = CookedPart(bytes);
    for (size_t i = 0; i <= n; ++i) at = bytes.find("JSONCOOK", at + 1);
    return at;
}

TEST_F(PackedAssets, DocumentsReadFromTheirCookedFormsAsFromTheirTexts) {
    TempDir root;
    const std::pair<const char*, std::string> files[] = {
        {"Data/Good.asset.json", R"({"type": "Nothing", "fields": {"n": [1, -2, 2.5, -0.0, 1e-300], "t": "caf\u00e9", "b": 1, "b": 2}})"},
        {"Data/Broken.asset.json", R"({"type": "Nothing", "fields": })"},
        {"Data/Huge.asset.json", R"({"type": "Nothing", "fields": {"n": 1e400}})"},
        {"Data/Empty.asset.json", ""},
        {"Data/Marked.asset.json", "\xef\xbb\xbf{\"type\": \"Nothing\"}"},
        {"Data/Deep.asset.json", std::string(600, '[') + std::string(600, ']')},
        {"Data/Notes.txt", "[1, 2]"},
    };
    for (auto& [rel, text] : files) Write(root / rel, text);
    // What the loaders say from the folder alone.
    AssetDatabase::UsePack((out_ / "none.pack").string());
    AssetDatabase::SetRoot(root.path().string());
    // What loading a data asset says (anything thrown is caught here, so that a load that threw
    // would be compared too).
    auto loadError = [](const std::string& rel) {
        std::string e;
        try {
            EXPECT_EQ(AssetDatabase::Load(rel, "Nothing", &e), nullptr);
        } catch (const std::exception& thrown) {
            e = std::string("thrown: ") + thrown.what();
        }
        return e;
    };
    std::vector<std::string> fromFolder;
    for (auto& [rel, text] : files) fromFolder.push_back(loadError(rel));
    UsePackOf(root.path());
    for (size_t i = 0; i < std::size(files); ++i) {
        const auto& [rel, text] = files[i];
        SCOPED_TRACE(rel);
        const std::string full = (root / rel).string();
        // A JSON file that reads has its cooked form, read as its text reads; any other file
        // has only its text.
        std::unique_ptr<engine::JsonDocument> read;
        try {
            read = engine::JsonDocument::Read(text);
        } catch (const std::exception&) {
        }
        auto cooked = AssetDatabase::CookedDocument(full);
        EXPECT_EQ(cooked != nullptr, read != nullptr && std::string_view(rel).ends_with(".json"));
        if (cooked && read) {
            EXPECT_EQ(Written(*cooked), Written(*read));
        }
        // The loaders' errors are the folder's, word for word.
        AssetDatabase::Clear();
        EXPECT_EQ(loadError(rel), fromFolder[i]);
    }
}

TEST_F(PackedAssets, ADamagedCookedFormLeavesItsFileToItsText) {
    TempDir root;
    Write(root / "a.json", R"({"n": 1.5, "t": "x"})");
    Write(root / "b.json", "[2]");
    const std::string good = AssetPack::Make(root.path().string(), {{"a.json", R"({"n": 1.5, "t": "x"})"}, {"b.json", "[2]"}});
    ASSERT_NE(CookedDocumentAt(good, 1), std::string::npos);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool aCooked, bCooked;
    };
    const Case cases[] = {
        {"nothing damaged", [](std::string&) {}, true, true},
        // The first member's number: still a document, with another value.
        {"a byte of a's number", [](std::string& b) { b[CookedDocumentAt(b, 0) + 40 + 8 + 8] ^= 0x10; }, false, true},
        {"a byte of b's root", [](std::string& b) { b[CookedDocumentAt(b, 1) + 30] ^= 1; }, true, false},
        {"a byte of the cooked index", [](std::string& b) { b[CookedPart(b) + 32 + 8] ^= 8; }, false, false},
        {"the cooked count", [](std::string& b) { b[CookedPart(b) + 8] = 9; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        std::string error;
        auto pack = AssetPack::FromBytes(bytes, error);
        ASSERT_TRUE(pack) << error;
        EXPECT_EQ(pack->Cooked("a.json").has_value(), c.aCooked);
        EXPECT_EQ(pack->Cooked("b.json").has_value(), c.bCooked);
        EXPECT_EQ(pack->Cooked("a.json").has_value(), c.aCooked) << "asked again";
        // The texts are untouched and read as always.
        ExpectSameAsFolder(*pack, root.path());
        Write(PackFile(), bytes);
        AssetDatabase::UsePack(PackFile());
        AssetDatabase::SetRoot(root.path().string());
        EXPECT_EQ(AssetDatabase::CookedDocument((root / "a.json").string()) != nullptr, c.aCooked);
    }
}
