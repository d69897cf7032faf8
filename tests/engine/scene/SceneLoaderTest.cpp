/*
 * Writes small JSON scenes, prefabs and assets into a temporary folder, loads them through
 * SceneLoader into a World, and checks either the built objects or the exact error. The types
 * declared first are the vocabulary of those files: their Reflect functions and register macros
 * tie the names written in the JSON to C++ members. Each test gets its own folder and World from
 * the fixture, but the asset database is global, so the fixture points it at the folder before a
 * test and restores it afterwards. Files must be written before the load, or before the pack is
 * made, that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/AssetPack.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The scene writes the text on the left of each pair. "Busy" loads as Mood::Busy, while "Angry",
// which is not in the list, has to fail the load.
enum class Mood { Calm, Busy };
ENGINE_REGISTER_ENUM(Mood, {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});

// An element of TestCatalogue::rows, neither asset nor component. It therefore has no register
// macro: the loader reaches it through the field that holds it, and Reflect alone describes it.
struct PriceRow {
    int id = 0;
    float price = 0;
    static void Reflect(engine::TypeBuilder<PriceRow>& t) { t.Field("id", &PriceRow::id).Field("price", &PriceRow::price); }
};

// Files name this class in their "type" key, and fields refer to such a file by its path without
// the ".asset.json" ending, as in "Data/Catalogue".
class TestCatalogue : public engine::Asset {
    ENGINE_ASSET(TestCatalogue)
public:
    std::string title;
    std::vector<PriceRow> rows;
    static void Reflect(engine::TypeBuilder<TestCatalogue>& t) {
        t.Field("title", &TestCatalogue::title).Field("rows", &TestCatalogue::rows);
    }
};
ENGINE_REGISTER_ASSET(TestCatalogue);

class TestShelf : public engine::Behaviour {
    ENGINE_COMPONENT(TestShelf)
public:
    // An int, so the bad scenes can offer it 1.5 and "many" and expect both to be refused.
    // TestCrate has a float field of the same name.
    int capacity = 0;
    static void Reflect(engine::TypeBuilder<TestShelf>& t) { t.Field("capacity", &TestShelf::capacity); }
};
ENGINE_REGISTER_COMPONENT(TestShelf);

// Has no ENGINE_COMPONENT and is not registered, so no scene names it. Its field is reached
// through StoreManager, which inherits the description.
class BaseManager : public engine::Behaviour {
public:
    float speed = 1;
    static void Reflect(engine::TypeBuilder<BaseManager>& t) { t.Field("speed", &BaseManager::speed); }
};

// Holds one field of nearly every kind the loader can fill, plus methods for events to call. The
// defaults differ from the values in the main scene, so a field the loader skipped shows up in the
// checks.
class StoreManager : public BaseManager {
    ENGINE_COMPONENT(StoreManager)
public:
    std::string title;
    Mood mood = Mood::Calm;
    engine::Color tint;
    std::vector<int> levels;
    // The scene names an object, such as "#shelf-a", and the loader has to find the TestShelf on
    // it. An object that exists but carries no TestShelf is an error, not an empty reference.
    engine::Ref<TestShelf> mainShelf;
    // Refers to the object itself, so any object will do. The tests write it both as a path,
    // "/Managers/Door", and as an id, "#a".
    engine::Ref<engine::GameObject> door;
    engine::Ref<engine::GameObject> boxPrefab;
    TestCatalogue* catalogue = nullptr;
    engine::SceneEvent onOpened;
    // Tells three outcomes apart: -1 means no shelf was bound when Awake ran, 0 means the shelf
    // was bound but its own fields were not yet read, and 12 means both were done.
    int shelfCapacityAtAwake = -1;
    // Log of the event calls in the order they arrive. It is not listed in Reflect, so a scene
    // cannot fill it and whatever it holds came from a call.
    std::vector<std::string> heard;

    void Awake() override {
        if (mainShelf) shelfCapacityAtAwake = mainShelf->capacity;
    }
    void Open() { heard.push_back("Open"); }
    void Announce(std::string text) { heard.push_back(text); }
    // Null is a normal input here: an event raised with no argument, or with one of another type,
    // arrives as a null shelf.
    void Stock(TestShelf* shelf) { heard.push_back(shelf ? "shelf " + std::to_string(shelf->capacity) : "no shelf"); }

    static void Reflect(engine::TypeBuilder<StoreManager>& t) {
        // Brings in "speed" from the base, so that the main scene can set it on a StoreManager
        // like one of its own fields.
        t.Inherit<BaseManager>();
        t.Field("title", &StoreManager::title)
            .Field("mood", &StoreManager::mood)
            .Field("tint", &StoreManager::tint)
            .Field("levels", &StoreManager::levels)
            .Field("mainShelf", &StoreManager::mainShelf)
            .Field("door", &StoreManager::door)
            .Field("boxPrefab", &StoreManager::boxPrefab)
            .Field("catalogue", &StoreManager::catalogue)
            .Field("onOpened", &StoreManager::onOpened);
        // An event in a scene names its method as text, so a method has to be listed here to be
        // callable. "Close" is not listed, and the bad scene that names it expects an error.
        t.Method("Open", &StoreManager::Open);
        t.Method("Announce", &StoreManager::Announce);
        t.Method("Stock", &StoreManager::Stock);
    }
};
ENGINE_REGISTER_COMPONENT(StoreManager);

// A second type with a field of the same name as TestShelf's, and an asset and a prefab field.
class TestCrate : public engine::Behaviour {
    ENGINE_COMPONENT(TestCrate)
public:
    // A float where TestShelf::capacity is an int. The packed test writes values such as 3.5 here,
    // so a field looked up for the wrong type would lose the half or be refused.
    float capacity = 0;
    std::string label;
    TestCatalogue* catalogue = nullptr;
    engine::Ref<engine::GameObject> box;
    static void Reflect(engine::TypeBuilder<TestCrate>& t) {
        t.Field("capacity", &TestCrate::capacity)
            .Field("label", &TestCrate::label)
            .Field("catalogue", &TestCrate::catalogue)
            .Field("box", &TestCrate::box);
    }
};
ENGINE_REGISTER_COMPONENT(TestCrate);

// Gives each test an empty folder as asset root, with one prefab and one asset already in it.
// GoogleTest builds a new fixture object per test, so the World starts fresh as well.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.path();
        fs::create_directories(root_ / "_Prefabs");
        fs::create_directories(root_ / "Data");
        // Has to be read before SetRoot replaces it, because TearDown puts this value back for
        // whatever runs next in the process.
        saved_ = engine::AssetDatabase::Root();
        engine::AssetDatabase::SetRoot(root_.string());
        // The database outlives a single test, and tests reuse names such as "_Prefabs/Box".
        // Clearing it keeps a document from an earlier folder from answering for this one.
        engine::AssetDatabase::Clear();
        // The capacity of 3 is what the tests look for in each placement or copy of this prefab.
        Write("_Prefabs/Box.prefab.json",
              R"({"root": {"name": "Box", "components": [{"type": "TestShelf", "fields": {"capacity": 3}}]}})");
        Write("Data/Catalogue.asset.json",
              R"({"type": "TestCatalogue", "fields": {"title": "Groceries", "rows": [{"id": 1, "price": 2.5}]}})");
    }
    void TearDown() override {
        engine::AssetDatabase::Clear();
        engine::AssetDatabase::SetRoot(saved_);
    }
    // Replaces a file that is already there, which the loops over bad scenes rely on. The stream
    // is a temporary, so the text is flushed and the file closed by the end of the statement,
    // before a load can read it. It creates no folders: the parent must exist, or nothing is
    // written and no error is raised.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    TempDir temp_;
    fs::path root_;
    std::string saved_;
    // Declared last, so it is destroyed first, while temp_ still exists.
    engine::World world;
};

TEST_F(SceneLoaderTest, LoadsFieldsReferencesAssetsPrefabsIncludesAndEvents) {
    // Holds the target of "#shelf-a" in a file of its own, so the reference in the main scene has
    // to cross from one file to another.
    Write("Shelves.scene.json", R"({"objects": [
        {"name": "Aisle", "children": [{"name": "Shelf A", "id": "shelf-a",
            "components": [{"type": "TestShelf", "fields": {"capacity": 12}}]}]}]})");
    // The references point in several directions: to an included file, to a child of the same
    // object, to a prefab, to an asset, and from the event back to the component that owns it. One
    // event call names its component and the other leaves the loader to find it from the method.
    Write("Main.scene.json", R"({"include": ["Shelves.scene.json"], "objects": [
        {"name": "Managers", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 6, "components": [
            {"type": "StoreManager", "fields": {
                "speed": 2.5, "title": "Corner shop", "mood": "Busy", "tint": "#FF000080",
                "levels": [1, 2, 3], "mainShelf": "#shelf-a", "door": "/Managers/Door",
                "boxPrefab": {"prefab": "_Prefabs/Box"}, "catalogue": "Data/Catalogue",
                "onOpened": [{"target": "/Managers", "component": "StoreManager", "method": "Open"},
                             {"target": "/Managers", "method": "Announce", "arg": "welcome"}]}}],
         "children": [{"name": "Door"}]},
        {"prefab": "_Prefabs/Box", "name": "Box 1", "position": [0, 1, 0]}]})");

    auto r = engine::SceneLoader::Load(world, "Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    // Aisle from the include, then Managers and Box 1. Shelf A and Door are children and do not
    // count as roots.
    ASSERT_EQ(r.roots.size(), 3u);
    auto* m = engine::GameObject::Find("Managers")->GetComponent<StoreManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->title, "Corner shop");
    EXPECT_EQ(m->mood, Mood::Busy);
    // The last two digits of "#FF000080" are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(m->tint.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(m->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->shelfCapacityAtAwake, 12) << "references are set before anything wakes";
    EXPECT_EQ(m->door->name(), "Door");
    ASSERT_TRUE(m->boxPrefab);
    EXPECT_TRUE(m->boxPrefab->IsDormant()) << "a prefab reference points at the prefab, not a live copy";
    ASSERT_NE(m->catalogue, nullptr);
    EXPECT_EQ(m->catalogue->rows.at(0).price, 2.5f);
    EXPECT_EQ(m->gameObject()->layer(), 6);
    // The rotation is written in degrees. A quarter turn about the y axis has to leave the forward
    // direction along x.
    EXPECT_NEAR(m->transform()->forward().x, 1.f, 1e-5f);
    // Raised without an argument: Open takes none, and Announce gets the "welcome" written in the
    // scene. The log shows that the calls run in their written order.
    m->onOpened.Invoke();
    EXPECT_EQ(m->heard, (std::vector<std::string>{"Open", "welcome"}));

    // The name and position come from the placement and the shelf's capacity from the prefab, so
    // the placed object is found as "Box 1" rather than "Box".
    auto* box = engine::GameObject::Find("Box 1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<TestShelf>()->capacity, 3);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 1.f);

    // A live copy from the prefab reference.
    auto* copy = engine::Instantiate(m->boxPrefab.Get());
    EXPECT_FALSE(copy->IsDormant());
    EXPECT_EQ(copy->GetComponent<TestShelf>()->capacity, 3);
}

// One scene that must fail. The name only labels the trace, and each text in mustMention has to
// occur somewhere in the error, in any order.
struct BadCase {
    const char* name;
    const char* scene;
    std::vector<const char*> mustMention;
};

TEST_F(SceneLoaderTest, BadScenesNameTheFileThePlaceAndAddNothing) {
    // Each case breaks one thing and lists what an author needs in order to find it. For the
    // unknown component, the bad type sits on B below A, so the error has to contain the file, the
    // path "/A/B" and "Nope". The key "postion" is misspelt on purpose: an unknown key must be
    // reported, not ignored.
    const BadCase cases[] = {
        {"malformed json", R"({"objects": [ {"name": "A", } ]})", {"bad.scene.json", "line"}},
        {"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"bad.scene.json", "/A/B", "Nope"}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestShelf", "fields": {"size": 1}}]}]})",
         {"/A", "TestShelf", "size"}},
        {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "TestShelf", "fields": {"capacity": "many"}}]}]})",
         {"/A", "capacity", "number"}},
        {"fractional int", R"({"objects": [{"name": "A", "components": [{"type": "TestShelf", "fields": {"capacity": 1.5}}]}]})",
         {"capacity", "whole"}},
        {"missing reference", R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#nowhere"}}]}]})",
         {"/A", "mainShelf", "#nowhere"}},
        {"reference without the component", R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#a"}}]}]})",
         {"mainShelf", "TestShelf"}},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", {"/B", "x"}},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"mood": "Angry"}}]}]})",
         {"mood", "Angry"}},
        {"missing include", R"({"include": ["gone.scene.json"], "objects": []})", {"gone.scene.json"}},
        {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"catalogue": "Data/Nope"}}]}]})",
         {"catalogue", "Data/Nope"}},
        {"missing prefab", R"({"objects": [{"prefab": "_Prefabs/Gone"}]})", {"_Prefabs/Gone"}},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", {"/A", "40"}},
        {"unknown event method", R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"onOpened": [{"target": "/A", "method": "Close"}]}}]}]})",
         {"onOpened", "Close"}},
        {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", {"/A", "postion"}},
        {"not an object", R"([1, 2])", {"bad.scene.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is used for each case, so the loader has to read the file again on
        // each load. A kept document would produce the previous case's error.
        Write("bad.scene.json", c.scene);
        // Taken before the load because the World is shared by the whole loop. An equal count
        // afterwards shows that a failed load left no half-built objects behind, even when the
        // fault lies deep in the tree.
        int before = world.ObjectCount();
        auto r = engine::SceneLoader::Load(world, "bad.scene.json");
        EXPECT_FALSE(r.ok);
        for (const char* m : c.mustMention) EXPECT_NE(r.error.find(m), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

// Each file includes the other, so following the includes without noticing the repeat would never
// end. The check asks for the file's name and leaves the wording open.
TEST_F(SceneLoaderTest, IncludeCycleIsAnError) {
    Write("a.scene.json", R"({"include": ["b.scene.json"]})");
    Write("b.scene.json", R"({"include": ["a.scene.json"]})");
    auto r = engine::SceneLoader::Load(world, "a.scene.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("a.scene.json"), std::string::npos) << r.error;
}

// A screen kept in its own prefab file and placed by the scene: the scene reaches into it with
// "#id", the prefab refers to the scene around it, and two placements of one prefab keep their
// own ids apart.
TEST_F(SceneLoaderTest, PlacedPrefabsShareReferencesWithTheirScene) {
    fs::create_directories(root_ / "Prefabs");
    // Refers to its surroundings in three ways: Hub finds a shelf inside the prefab by id and a
    // door in the scene by path, and Out finds a shelf by an id that only the scene defines. The
    // prefab therefore cannot be resolved on its own, before it is placed.
    Write("Prefabs/Screen.prefab.json", R"({"root": {"name": "Screen", "id": "screen", "children": [
        {"name": "Shelf", "id": "screen-shelf", "components": [{"type": "TestShelf", "fields": {"capacity": 7}}]},
        {"name": "Hub", "components": [{"type": "StoreManager", "fields": {
            "mainShelf": "#screen-shelf", "door": "/UI/Door", "catalogue": "Data/Catalogue"}}]},
        {"name": "Out", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#scene-shelf"}}]}]}})");
    // Will be placed twice, so "pair-shelf" exists twice in the loaded scene, and each User has to
    // get the shelf of its own placement.
    Write("Prefabs/Pair.prefab.json", R"({"root": {"name": "Pair", "children": [
        {"name": "Own", "id": "pair-shelf", "components": [{"type": "TestShelf", "fields": {"capacity": 1}}]},
        {"name": "User", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#pair-shelf"}}]}]}})");
    // The shelves hold 7, 9 and 1, so a reference bound to the wrong kind of shelf shows in its
    // capacity.
    Write("Main.scene.json", R"({"objects": [
        {"name": "UI", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#screen-shelf"}}],
         "children": [{"name": "Door"}, {"prefab": "Prefabs/Screen", "position": [0, 2, 0]},
                      {"prefab": "Prefabs/Pair", "name": "Left"}, {"prefab": "Prefabs/Pair", "name": "Right"}]},
        {"name": "SceneShelf", "id": "scene-shelf", "components": [{"type": "TestShelf", "fields": {"capacity": 9}}]}]})");
    auto r = engine::SceneLoader::Load(world, "Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    auto* ui = engine::GameObject::Find("UI");
    EXPECT_EQ(ui->GetComponent<StoreManager>()->mainShelf->capacity, 7) << "the scene reaches into the placement";
    auto* screen = ui->transform()->Find("Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->position().y, 2.f);
    auto* hub = screen->Find("Hub")->gameObject()->GetComponent<StoreManager>();
    EXPECT_EQ(hub->mainShelf->capacity, 7);
    EXPECT_EQ(hub->door->name(), "Door");
    EXPECT_EQ(screen->Find("Out")->gameObject()->GetComponent<StoreManager>()->mainShelf->capacity, 9)
        << "the prefab reaches the scene around it";
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        auto* pair = ui->transform()->Find(side);
        ASSERT_NE(pair, nullptr);
        // Compares the objects and not the capacities: both placements hold a shelf of capacity 1,
        // so a User bound to the other side's shelf would pass a check on the number.
        EXPECT_EQ(pair->Find("User")->gameObject()->GetComponent<StoreManager>()->mainShelf->gameObject(),
                  pair->Find("Own")->gameObject()) << "each placement resolves its own ids";
    }
}

TEST_F(SceneLoaderTest, BadPrefabPlacementsNameTheProblem) {
    fs::create_directories(root_ / "Prefabs");
    Write("Prefabs/Pair.prefab.json", R"({"root": {"name": "Pair", "children": [{"name": "Own", "id": "pair-shelf",
        "components": [{"type": "TestShelf"}]}]}})");
    Write("Prefabs/Loop.prefab.json", R"({"root": {"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]}})");
    Write("Prefabs/Broken.prefab.json", R"({"root": {"name": "Broken", "components": [{"type": "Nope"}]}})");
    // The ambiguous case differs from the working one by where User stands. Inside a placement,
    // its own "pair-shelf" wins; here User is outside both A and B, so neither is nearer, and the
    // load must fail rather than pick one. A fault inside a prefab has to name the prefab's file,
    // since that is the one to edit.
    const BadCase cases[] = {
        {"ambiguous id", R"({"objects": [{"prefab": "Prefabs/Pair", "name": "A"}, {"prefab": "Prefabs/Pair", "name": "B"},
            {"name": "User", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#pair-shelf"}}]}]})",
         {"#pair-shelf", "ambiguous", "/User"}},
        {"prefab places itself", R"({"objects": [{"prefab": "Prefabs/Loop"}]})", {"Prefabs/Loop", "itself"}},
        {"error inside the prefab", R"({"objects": [{"prefab": "Prefabs/Broken"}]})", {"Broken.prefab.json", "/Broken", "Nope"}},
        {"prefab not a path", R"({"objects": [{"prefab": 3}]})", {"prefab", "path"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("bad.scene.json", c.scene);
        int before = world.ObjectCount();
        auto r = engine::SceneLoader::Load(world, "bad.scene.json");
        EXPECT_FALSE(r.ok);
        for (const char* m : c.mustMention) EXPECT_NE(r.error.find(m), std::string::npos) << r.error;
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

// A reference is resolved after its file is built, so its place is kept for its error: the whole
// line, word for word, for the scene's own files and for a placed prefab.
TEST_F(SceneLoaderTest, AReferenceThatFailsNamesTheFileObjectComponentAndField) {
    fs::create_directories(root_ / "Prefabs");
    Write("Prefabs/User.prefab.json", R"({"root": {"name": "User", "children": [{"name": "Desk",
        "components": [{"type": "StoreManager", "fields": {"mainShelf": "#nobody"}}]}]}})");
    Write("Prefabs/Good.prefab.json", R"({"root": {"name": "Good", "id": "good",
        "components": [{"type": "StoreManager", "fields": {"door": "#good"}}]}})");
    // The errors are compared as whole strings, so the expected path must be spelt as the loader
    // spells it: the root joined with the file name, then normalised.
    const std::string scene = (root_ / "bad.scene.json").lexically_normal().string();
    // For a fault in a placed prefab, the file is the prefab's but the object path is the one in
    // the scene: Desk is reported as "/Hall/User/Desk", with Hall coming from the scene.
    const std::string prefab = (root_ / "Prefabs/User.prefab.json").lexically_normal().string();
    // In the event case both the target "/Nowhere" and the method "Close" are wrong. The expected
    // error names the target, because a method can only be looked up once its object is found.
    const struct {
        const char* scene;
        std::string error;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#nowhere"}}]}]})",
         scene + ": object /A: component StoreManager: field \"mainShelf\": reference \"#nowhere\" names no object"},
        {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#a"}}]}]})",
         scene + ": object /A: component StoreManager: field \"mainShelf\": object \"A\" has no TestShelf"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "StoreManager", "fields": {
            "onOpened": [{"target": "/Nowhere", "method": "Close"}]}}]}]}]})",
         scene + ": object /A/B: component StoreManager: field \"onOpened\": reference \"/Nowhere\" names no object"},
        {R"({"objects": [{"name": "Hall", "children": [{"prefab": "Prefabs/User"}]}]})",
         prefab + ": object /Hall/User/Desk: component StoreManager: field \"mainShelf\": reference \"#nobody\" names no object"},
        // References that resolve, written before the failing one by other objects, fields and
        // files, leave its place alone.
        {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "StoreManager", "fields": {"door": "#a"}}]},
            {"name": "B", "components": [{"type": "StoreManager", "fields": {"door": "#a", "mainShelf": "#nowhere"}}]}]})",
         scene + ": object /B: component StoreManager: field \"mainShelf\": reference \"#nowhere\" names no object"},
        {R"({"objects": [{"name": "Hall", "children": [{"prefab": "Prefabs/Good"}, {"prefab": "Prefabs/Good", "name": "Two"}]},
            {"name": "C", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#nowhere"}}]}]})",
         scene + ": object /C: component StoreManager: field \"mainShelf\": reference \"#nowhere\" names no object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Write("bad.scene.json", c.scene);
        auto r = engine::SceneLoader::Load(world, "bad.scene.json");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
}

// Many ids, deep trees and long texts: every reference finds its own target among hundreds of
// ids, and a failing one deep in a tree or longer than any usual text names its place whole.
TEST_F(SceneLoaderTest, ManyIdsDeepTreesAndLongReferencesKeepTheirPlaces) {
    // Object i refers to object i + 1, and the last one, O299, wraps round to o0. Nearly all the
    // references therefore point at an object written later in the file, which works only if
    // resolving waits until the ids are known.
    constexpr int kObjects = 300;
    std::string objects;
    for (int i = 0; i < kObjects; ++i) {
        if (i) objects += ", ";
        objects += R"({"name": "O)" + std::to_string(i) + R"(", "id": "o)" + std::to_string(i) +
                   R"(", "components": [{"type": "StoreManager", "fields": {"door": "#o)" + std::to_string((i + 1) % kObjects) +
                   R"("}}]})";
    }
    Write("many.scene.json", R"({"objects": [)" + objects + "]}");
    auto r = engine::SceneLoader::Load(world, "many.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    // The loop below takes root i to be object "O" plus i, so the roots must also come back in the
    // order they were written.
    ASSERT_EQ(r.roots.size(), size_t(kObjects));
    for (int i = 0; i < kObjects; ++i) {
        auto* door = r.roots[size_t(i)]->GetComponent<StoreManager>()->door.Get();
        ASSERT_NE(door, nullptr) << i;
        EXPECT_EQ(door->name(), "O" + std::to_string((i + 1) % kObjects));
    }

    const std::string scene = (root_ / "bad.scene.json").lexically_normal().string();
    std::string deep = R"({"name": "Leaf", "components": [{"type": "StoreManager", "fields": {"mainShelf": "#nowhere"}}]})";
    std::string deepPath = "/Leaf";
    // Builds from the inside out: each pass wraps the text so far in one more parent and puts that
    // parent's name in front of the path. Counting down from 39 makes D0 the outermost, giving
    // "/D0/D1" and so on to "/D39/Leaf", 41 names in all.
    for (int depth = 39; depth >= 0; --depth) {
        deep = R"({"name": "D)" + std::to_string(depth) + R"(", "children": [)" + deep + "]}";
        deepPath = "/D" + std::to_string(depth) + deepPath;
    }
    const std::string longId(20000, 'x');
    const struct {
        std::string scene;
        std::string error;
    } cases[] = {
        {R"({"objects": [)" + deep + "]}",
         scene + ": object " + deepPath + ": component StoreManager: field \"mainShelf\": reference \"#nowhere\" names no object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "StoreManager", "fields": {"door": "#)" + longId + R"("}}]}]})",
         scene + ": object /A: component StoreManager: field \"door\": reference \"#" + longId + "\" names no object"},
    };
    for (const auto& c : cases) {
        // The second scene contains an id of 20000 characters, so only its start goes into the
        // trace.
        SCOPED_TRACE(c.scene.substr(0, 80));
        Write("bad.scene.json", c.scene);
        // The World still holds the 300 objects of the good load, so the count has to be compared
        // with this value and not with zero.
        int before = world.ObjectCount();
        auto bad = engine::SceneLoader::Load(world, "bad.scene.json");
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.error, c.error);
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

// The assets read from a pack of the fixture folder, as the game reads its own: the documents
// are cooked, so a name written many times in one file is the same bytes each time.
TEST_F(SceneLoaderTest, RepeatedNamesInPackedFilesAreReadForTheirOwnTypes) {
    // Forty children that alternate between the two types. Row 2 is a TestShelf with capacity 2,
    // and row 3 is a TestCrate with capacity 3.5 and the label "crate 3". The name "capacity" thus
    // changes its type from one row to the next.
    std::string rows;
    constexpr int kRows = 40;
    for (int i = 0; i < kRows; ++i) {
        if (i) rows += ", ";
        const std::string n = std::to_string(i);
        if (i % 2 == 0)
            rows += R"({"name": "R)" + n + R"(", "components": [{"type": "TestShelf", "fields": {"capacity": )" + n + "}}]}";
        else
            rows += R"({"name": "R)" + n + R"(", "components": [{"type": "TestCrate", "fields": {"capacity": )" + n +
                    R"(.5, "label": "crate )" + n + R"(", "catalogue": "Data/Catalogue", "box": {"prefab": "_Prefabs/Box"}}}]})";
    }
    Write("_Prefabs/Rows.prefab.json", R"({"root": {"name": "Rows", "children": [)" + rows + "]}}");
    // Right adds a component on the placement itself. The prefab's root has none, so a TestCrate
    // found there can only have come from this file.
    Write("Main.scene.json", R"({"objects": [{"prefab": "_Prefabs/Rows", "name": "Left"},
        {"prefab": "_Prefabs/Rows", "name": "Right", "components": [{"type": "TestCrate", "fields": {"capacity": 99}}]}]})");
    // A field of one type is no field of the other, however often the file names it.
    Write("bad.scene.json", R"({"objects": [
        {"name": "C", "components": [{"type": "TestCrate", "fields": {"label": "x"}}]},
        {"name": "D", "components": [{"type": "TestCrate", "fields": {"label": "y"}}]},
        {"name": "S", "components": [{"type": "TestShelf", "fields": {"label": "z"}}]}]})");
    // A second folder, so the pack is not written into the folder it is made from.
    TempDir out;
    const std::string pack = (out.path() / "assets.pack").string();
    std::string error;
    // Packs the files as they are now, so the scenes, the prefab and the fixture's own files all
    // have to be written before this point.
    ASSERT_TRUE(engine::AssetPack::Write(root_.string(), pack, error)) << error;
    engine::AssetDatabase::UsePack(pack);
    engine::AssetDatabase::SetRoot(root_.string());
    // Undoes UsePack on the way out, also when a failed ASSERT returns early. Being declared after
    // "out", it is destroyed before it, and both go before TearDown clears the database.
    struct Unpack {
        ~Unpack() { engine::AssetDatabase::UsePack({}); }
    } unpack;

    // "label" is valid on C and D and wrong on S. An answer remembered from the first two by name
    // alone would let the third through.
    auto bad = engine::SceneLoader::Load(world, "bad.scene.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, (root_ / "bad.scene.json").lexically_normal().string() +
                             ": object /S: component TestShelf: field \"label\": no such field");

    auto r = engine::SceneLoader::Load(world, "Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    // Asking for the same path after the scene has loaded should give the very object the crates
    // point at, so the loop can compare pointers.
    auto* catalogue = engine::AssetDatabase::Load<TestCatalogue>("Data/Catalogue");
    ASSERT_NE(catalogue, nullptr);
    engine::GameObject* box = nullptr;
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        auto* placed = engine::GameObject::Find(side);
        ASSERT_NE(placed, nullptr);
        // An ASSERT, because the loop below indexes the children up to this count.
        ASSERT_EQ(placed->ChildCount(), kRows);
        for (int i = 0; i < kRows; ++i) {
            SCOPED_TRACE(i);
            auto* row = placed->ChildAt(i);
            if (i % 2 == 0) {
                ASSERT_NE(row->GetComponent<TestShelf>(), nullptr);
                EXPECT_EQ(row->GetComponent<TestCrate>(), nullptr);
                EXPECT_EQ(row->GetComponent<TestShelf>()->capacity, i);
                continue;
            }
            auto* crate = row->GetComponent<TestCrate>();
            ASSERT_NE(crate, nullptr);
            EXPECT_EQ(row->GetComponent<TestShelf>(), nullptr);
            EXPECT_FLOAT_EQ(crate->capacity, float(i) + 0.5f);
            EXPECT_EQ(crate->label, "crate " + std::to_string(i));
            EXPECT_EQ(crate->catalogue, catalogue);
            ASSERT_TRUE(crate->box);
            EXPECT_TRUE(crate->box->IsDormant());
            // Keeps the first prefab seen. The variable lives outside both loops, so crates in
            // Left and Right are held to the same object.
            if (!box) box = crate->box.Get();
            EXPECT_EQ(crate->box.Get(), box) << "one prefab, however often it is named";
        }
    }
    auto* own = engine::GameObject::Find("Right")->GetComponent<TestCrate>();
    ASSERT_NE(own, nullptr) << "the placement's own component";
    EXPECT_FLOAT_EQ(own->capacity, 99.f);
}

// Included files read one after the other from the folder: the second may be read into the
// very bytes the first was read into, and its names are still its own.
TEST_F(SceneLoaderTest, IncludedFilesOfTheSameShapeKeepTheirOwnTypes) {
    // "TestShelf" and "TestCrate" have nine letters each and the file names are equally long, so
    // the four texts have the same length with each name at the same place. Only the content tells
    // the types apart, and 4 is a valid capacity for both.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.scene.json", "TestShelf"}, {"b.scene.json", "TestCrate"}, {"c.scene.json", "TestShelf"}, {"d.scene.json", "TestCrate"}};
    std::string includes;
    for (const auto& [file, type] : files) {
        Write(file, R"({"objects": [{"name": "Of )" + file.substr(0, 1) + R"(", "components": [{"type": ")" + type +
                        R"(", "fields": {"capacity": 4}}]}]})");
        includes += (includes.empty() ? "\"" : ", \"") + file + "\"";
    }
    Write("Main.scene.json", R"({"include": [)" + includes + R"(], "objects": []})");
    auto r = engine::SceneLoader::Load(world, "Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    for (const auto& [file, type] : files) {
        SCOPED_TRACE(file);
        auto* g = engine::GameObject::Find("Of " + file.substr(0, 1));
        ASSERT_NE(g, nullptr);
        // Both types are checked on each object, so a wrong component fails twice: the expected
        // one is missing and the other is there.
        EXPECT_EQ(g->GetComponent<TestShelf>() != nullptr, type == "TestShelf");
        EXPECT_EQ(g->GetComponent<TestCrate>() != nullptr, type == "TestCrate");
    }
}

}  // namespace

// A scene event raised from code with a run-time argument hands it to the calls whose method takes
// a component, and leaves the authored arguments of the others alone.
TEST_F(SceneLoaderTest, SceneEventPassesItsRunTimeArgument) {
    // Stock is written without an "arg" and takes a component, so it receives the run-time
    // argument. Announce has its own text and must keep it.
    Write("Main.scene.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "StoreManager", "fields": {
            "onOpened": [{"target": "/Managers", "method": "Stock"},
                         {"target": "/Managers", "method": "Announce", "arg": "welcome"}]}}]},
        {"name": "Shelf B", "components": [{"type": "TestShelf", "fields": {"capacity": 7}}]}]})");
    auto r = engine::SceneLoader::Load(world, "Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    auto* m = engine::GameObject::Find("Managers")->GetComponent<StoreManager>();
    auto* shelf = engine::GameObject::Find("Shelf B")->GetComponent<TestShelf>();
    // Stock receives the shelf and logs "shelf 7", then Announce logs "welcome".
    m->onOpened.Invoke(shelf);
    // An argument of another type reaches the method as none.
    m->onOpened.Invoke(m);
    m->onOpened.Invoke();
    // Three raises of two calls make six entries. The second raise passes a StoreManager, which is
    // not a TestShelf, and the third passes nothing, so both log "no shelf".
    EXPECT_EQ(m->heard, (std::vector<std::string>{"shelf 7", "welcome", "no shelf", "welcome", "no shelf", "welcome"}));
}
