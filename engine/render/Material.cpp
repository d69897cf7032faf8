#include "engine/render/Material.h"

#include <deque>
#include <memory>

namespace engine {

ENGINE_REGISTER_ASSET(Material);

namespace {
// Run-time materials are few (one per painted car or tinted lamp) and are referenced by raw
// pointer like authored assets, so they are kept until the program ends.
std::deque<std::unique_ptr<Material>>& Pool() {
    static std::deque<std::unique_ptr<Material>> pool;
    return pool;
}
}  // namespace

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("name", &Material::name);
    t.Field("color", &Material::color);
    t.Field("mainTexture", &Material::mainTexture);
}

Material* Material::Create(std::string name) {
    auto m = std::make_unique<Material>();
    m->name = std::move(name);
    Pool().push_back(std::move(m));
    return Pool().back().get();
}

Material* Material::Instantiate(const Material* original) {
    Material* copy = Create(original ? original->name + " (Instance)" : "Material");
    if (original) {
        copy->color = original->color;
        copy->mainTexture = original->mainTexture;
        copy->assetPath = original->assetPath;
        copy->assetName = original->assetName;
    }
    return copy;
}

void Material::Release(Material* material) {
    if (!material) return;
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (it->get() == material) {
            pool.erase(it);
            return;
        }
}

// How many run-time materials are alive (for the tests of their owners).
std::size_t Material::RunTimeCount() { return Pool().size(); }

}  // namespace engine
