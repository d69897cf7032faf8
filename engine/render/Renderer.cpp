#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Every enabled renderer in the order it was enabled, which is the order they are drawn in. A
// disabled renderer leaves an empty slot (so selling a product or destroying a box costs nothing
// however many renderers the store has); the slots are closed, keeping the order, once they make
// up half of the list.
struct RendererList {
    std::vector<Renderer*> slots;
    size_t live = 0;
};
RendererList& Registry() {
    static RendererList list;
    return list;
}
constexpr size_t kCompactAbove = 64;
}  // namespace

// A copied renderer shares its materials again: its copies are its own to make.
Renderer::Renderer(const Renderer& other) : Behaviour(other), sharedMaterials_(other.sharedMaterials_) {}

void Renderer::Reflect(TypeBuilder<Renderer>& t) { t.Field("sharedMaterials", &Renderer::sharedMaterials_); }

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    sharedMaterials_ = std::move(materials);
    instanced_.assign(sharedMaterials_.size(), false);
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(material);
        instanced_.assign(1, false);
        return;
    }
    sharedMaterials_[0] = material;
    instanced_.resize(sharedMaterials_.size(), false);
    instanced_[0] = false;
}

Material* Renderer::material() {
    if (sharedMaterials_.empty()) SetSharedMaterial(Material::Create());
    instanced_.resize(sharedMaterials_.size(), false);
    if (!instanced_[0]) {
        sharedMaterials_[0] = Material::Instantiate(sharedMaterials_[0]);
        instanced_[0] = true;
    }
    return sharedMaterials_[0];
}

std::vector<Material*> Renderer::materials() {
    instanced_.resize(sharedMaterials_.size(), false);
    for (size_t i = 0; i < sharedMaterials_.size(); ++i)
        if (!instanced_[i]) {
            sharedMaterials_[i] = Material::Instantiate(sharedMaterials_[i]);
            instanced_[i] = true;
        }
    return sharedMaterials_;
}

Renderer::~Renderer() {
    if (registryIndex_ >= 0) Renderer::OnDisable();
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0) return;
    RendererList& list = Registry();
    registryIndex_ = static_cast<long long>(list.slots.size());
    list.slots.push_back(this);
    ++list.live;
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    RendererList& list = Registry();
    list.slots[static_cast<size_t>(registryIndex_)] = nullptr;
    registryIndex_ = -1;
    --list.live;
    if (list.slots.size() <= kCompactAbove || list.live * 2 > list.slots.size()) return;
    size_t kept = 0;
    for (Renderer* r : list.slots)
        if (r) {
            r->registryIndex_ = static_cast<long long>(kept);
            list.slots[kept++] = r;
        }
    list.slots.resize(kept);
}

std::vector<Renderer*> Renderer::Enabled(const World* world) {
    std::vector<Renderer*> out;
    for (Renderer* r : Registry().slots)
        if (r && r->gameObject() && r->gameObject()->world() == world) out.push_back(r);
    return out;
}

}  // namespace engine
