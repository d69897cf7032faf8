// The computer shop: opening the product grid of 200 items (target: under 5 ms) and one frame of
// the open shop with nothing happening (target: under 0.02 ms).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "game/store/ProductClassData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductProducerData.h"
#include "game/ui/ProductStoreView.h"
#include "game/ui/ShopScreen.h"

using namespace engine;

namespace {

struct Catalogue {
    ProductClassData kind;
    ProductProducerData maker;
    std::vector<std::unique_ptr<ProductData>> products;
    std::vector<GeneralProduct*> list;
    explicit Catalogue(int n) {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<ProductData>();
            p->productId = i;
            p->productClass = &kind;
            p->productProducer = &maker;
            p->unitPrice = 0.5f + 0.01f * float(i);
            list.push_back(p.get());
            products.push_back(std::move(p));
        }
    }
};

// The shop screen as the game authors it, with the bank page its bank tab shows, on a 1920 x 1080
// canvas, shown.
ShopScreen* MakeShop(World& world, benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Screen::SetSize(1920, 1080);
    static const char* kScene = R"({"objects": [{"name": "UI",
        "components": [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}}],
        "children": [{"prefab": "Prefabs/Interface/ShopScreen"}, {"prefab": "Prefabs/Interface/BankPage"}]}]})";
    auto r = SceneLoader::LoadText(world, kScene, "bench-shop.scene.json");
    if (!r.ok) {
        state.SkipWithError(r.error.c_str());
        return nullptr;
    }
    Transform* t = r.roots.front()->transform()->Find("ShopScreen");
    auto* shop = t ? t->gameObject()->GetComponent<ShopScreen>() : nullptr;
    if (!shop) {
        state.SkipWithError("the scene has no shop screen");
        return nullptr;
    }
    shop->BaseUIScreen::Show();
    return shop;
}

void ClearGrid(ProductStoreView& view) {
    for (Transform* child : std::vector<Transform*>(view.ProductParent->transform()->children()))
        DestroyImmediate(child->gameObject());
    view.ContentCotainer->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0.f);
    view.ResetView();
}

}  // namespace

static void BM_ShopOpenBuildsAGridOf200(benchmark::State& state) {
    World world;
    ShopScreen* shop = MakeShop(world, state);
    if (!shop) return;
    Catalogue cat(200);
    auto& ui = world.GetSystem<UiSystem>();
    world.Step(1.f / 60.f);
    for (auto _ : state) {
        state.PauseTiming();
        ClearGrid(*shop->ProductStoreView);
        world.Step(1.f / 60.f);
        state.ResumeTiming();
        shop->ProductStoreView->PopulateWithProducts(cat.list);
        ui.Layout();
    }
    state.counters["cards"] = double(shop->ProductStoreView->Entries().size());
}
BENCHMARK(BM_ShopOpenBuildsAGridOf200)->Unit(benchmark::kMillisecond);

// Scrolling a freshly opened grid straight to its end: the worst case of making cards on the way,
// the 189 cards not yet made in one go (plus the layout).
static void BM_ShopGridJumpToTheEnd(benchmark::State& state) {
    World world;
    ShopScreen* shop = MakeShop(world, state);
    if (!shop) return;
    Catalogue cat(200);
    auto& ui = world.GetSystem<UiSystem>();
    auto* scroll = shop->ProductStoreView->ContentCotainer->GetComponentInParent<ScrollRect>();
    double before = 0;
    world.Step(1.f / 60.f);
    for (auto _ : state) {
        state.PauseTiming();
        ClearGrid(*shop->ProductStoreView);
        shop->ProductStoreView->ResetView();
        shop->ProductStoreView->PopulateWithProducts(cat.list);
        world.Step(1.f / 60.f);
        before = double(shop->ProductStoreView->Entries().size());
        state.ResumeTiming();
        scroll->SetVerticalNormalizedPosition(0.f);
        ui.Layout();
    }
    state.counters["made_before"] = before;
    state.counters["cards"] = double(shop->ProductStoreView->Entries().size());
}
BENCHMARK(BM_ShopGridJumpToTheEnd)->Unit(benchmark::kMillisecond);

static void IdleFrame(benchmark::State& state, bool scrolledThrough) {
    World world;
    ShopScreen* shop = MakeShop(world, state);
    if (!shop) return;
    Catalogue cat(200);
    shop->ProductStoreView->PopulateWithProducts(cat.list);
    if (scrolledThrough) {
        shop->ProductStoreView->ContentCotainer->GetComponentInParent<ScrollRect>()->SetVerticalNormalizedPosition(0.f);
        shop->ProductStoreView->ResetView();
    }
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);  // shown and settled
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["cards"] = double(shop->ProductStoreView->Entries().size());
}

// The shop as it opens: the top of the grid.
static void BM_ShopOpenIdleFrame(benchmark::State& state) { IdleFrame(state, false); }
BENCHMARK(BM_ShopOpenIdleFrame)->Unit(benchmark::kMicrosecond);

// The same after the player scrolled through the whole grid, so all 200 cards are made.
static void BM_ShopIdleFrameAllCardsMade(benchmark::State& state) { IdleFrame(state, true); }
BENCHMARK(BM_ShopIdleFrameAllCardsMade)->Unit(benchmark::kMicrosecond);

// The same frame without the shop, for comparison.
static void BM_EmptyCanvasFrame(benchmark::State& state) {
    World world;
    Screen::SetSize(1920, 1080);
    GameObject::Create("UI")->AddComponent<Canvas>();
    for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(BM_EmptyCanvasFrame)->Unit(benchmark::kMicrosecond);

