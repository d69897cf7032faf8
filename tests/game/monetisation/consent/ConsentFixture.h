/*
 * Lets a consent case launch the game repeatedly on one data folder and act on its screen by
 * finger. Each Launch builds a new world and pointer while the stored preferences stay, so a
 * second one behaves like a restart. Helpers that look up scene objects need a Launch first, and
 * answers from StoreConsents must be written before it if the start is to see them. State that
 * outlives a world, such as the consent callback and the link handler, is put back in the
 * destructor.
 */
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "game/core/GameManager.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/monetisation/consent/GDPRUI.h"
#include "support/DataDirScope.h"
#include "support/EnvScope.h"
#include "support/PointerDriver.h"

// The game's default scene on a fresh data folder, started headless; the consent screen is
// driven with a finger like a player's.
struct ConsentFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the environment and the data folder outlast the
    // world that uses them.
    EnvScope env;
    DataDirScope data;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<PointerDriver> pointer;

    ConsentFixture() {
        // A German locale makes the cases start under the Union's age limit of 16 unless they
        // choose another.
        SetLocale("de_DE.UTF-8");
        engine::Screen::SetSize(1280, 720);
        ConsentAutoAnswer::Set(ConsentAutoAnswer::Answer::None);
    }
    ~ConsentFixture() override {
        // The pointer was built on the world and has to go before it.
        pointer.reset();
        world.reset();
        GDPRMain::_onFilledConsentsAction = nullptr;
        ConsentAutoAnswer::Set(ConsentAutoAnswer::Answer::None);
        engine::UrlOpener::SetHandlerForTests({});
        engine::Localization::Reset();
    }

    void SetLocale(const std::string& lang) {
        // These two take precedence over LANG, so a value left in them would hide the language set
        // here.
        env.Set("LC_ALL", std::nullopt);
        env.Set("LC_MESSAGES", std::nullopt);
        env.Set("LANG", lang);
    }
    static void StoreConsents(int analytics, int advertisement, int adult) {
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", analytics);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", advertisement);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", adult);
    }
    // Gives one character per answer, in the order analytics, advertisement, adult, with "-" for a
    // key that is not stored. "---" is a fresh folder and "011" means that only analytics was
    // refused.
    static std::string Stored() {
        auto one = [](const char* key) {
            return engine::PlayerPrefs::HasKey(key) ? std::to_string(engine::PlayerPrefs::GetInt(key)) : std::string("-");
        };
        return one("ANALYTICS_CONSENT") + one("ADVERTISEMENT_CONSENT") + one("APPROPRIATE_AGE");
    }

    // A launch of the game: a new world with the default scene, one frame stepped.
    void Launch() {
        // The old pointer goes before its world, and the old world is gone before the new one is
        // built, so two never exist together.
        pointer.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        pointer = std::make_unique<PointerDriver>(*world);
        // The program starts the localization system before the game waits for it.
        engine::Localization::Reset();
        engine::Localization::Initialize();
        auto r = engine::SceneLoader::Load(*world, "Scenes/Main.scene.json");
        ASSERT_TRUE(r.ok) << r.error;
        Step();
    }

    void Step(int frames = 1) { pointer->Step(frames); }
    void StepSeconds(float s) { pointer->StepSeconds(s); }
    void Tap(engine::GameObject* go) {
        // A failed assertion leaves only this helper; the calling case goes on without the tap.
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is not on screen";
        pointer->Tap(go);
    }
    void Tap(const char* path) { Tap(Find(path)); }
    // By path from a root object, inactive objects included.
    static engine::GameObject* Find(const std::string& path) {
        // "GDPR/GDPRParent/AgePanel" is split into the root "GDPR" and the rest
        // "GDPRParent/AgePanel". A path without a slash is the root itself.
        auto slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    GDPRUI* ui() { return Find("GDPR")->GetComponent<GDPRUI>(); }
    GDPRMain* main() { return Find("GDPR")->GetComponent<GDPRMain>(); }
    GameManager* game() { return GameManager::Instance.Get(); }

    bool ScreenOpen() { return ui()->_gdprParentPanel->activeInHierarchy(); }
    // "age", "terms", "manage" or "none".
    std::string ShownPanel() {
        // The parent is asked first, because a panel's own flag can stay set while the parent is
        // hidden.
        if (!ScreenOpen()) return "none";
        if (ui()->_ageControlPanel->activeSelf()) return "age";
        if (ui()->_gdpr2Panel->activeSelf()) return "manage";
        if (ui()->_gdpr1Panel->activeSelf()) return "terms";
        return "none";
    }
    // Counts since the log was last cleared. Launch does not clear it, so reports of several
    // launches add up.
    int GateReports() const { return log.Count("GDPR DONE!"); }
};
