// The computer shop: building the product grid of 200 cards when the shop opens (target: under
// 5 ms) and one frame of the open shop with nothing happening (target: under 0.02 ms).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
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

// The shop screen as the game authors it, on a 1920 x 1080 canvas, shown.
ShopScreen* MakeShop() {
    Log::SetConsoleEnabled(false);
    Screen::SetSize(1920, 1080);
    auto* root = GameObject::Create("UI");
    root->AddComponent<Canvas>()->referenceResolution = {1920, 1080};
    GameObject* prefab = AssetDatabase::LoadPrefab("Prefabs/Interface/ShopScreen");
    auto* shop = Instantiate(prefab, root->transform())->GetComponent<ShopScreen>();
    shop->BaseUIScreen::Show();
    return shop;
}

void ClearGrid(ProductStoreView& view) {
    for (Transform* child : std::vector<Transform*>(view.ProductParent->transform()->children()))
        DestroyImmediate(child->gameObject());
    view.ContentCotainer->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0.f);
}

}  // namespace

static void BM_ShopOpenBuildsAGridOf200(benchmark::State& state) {
    World world;
    ShopScreen* shop = MakeShop();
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

static void BM_ShopOpenIdleFrame(benchmark::State& state) {
    World world;
    ShopScreen* shop = MakeShop();
    Catalogue cat(200);
    shop->ProductStoreView->PopulateWithProducts(cat.list);
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);  // shown and settled
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["objects"] = double(world.RootObjects().size());
}
BENCHMARK(BM_ShopOpenIdleFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the shop, for comparison.
static void BM_EmptyCanvasFrame(benchmark::State& state) {
    World world;
    Screen::SetSize(1920, 1080);
    GameObject::Create("UI")->AddComponent<Canvas>();
    for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(BM_EmptyCanvasFrame)->Unit(benchmark::kMicrosecond);

