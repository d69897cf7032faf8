/*
 * Holds each renderer's material list and a registry of the enabled renderers. The setters store
 * materials as shared; material() and materials() swap a shared entry for an instantiated copy on
 * first use and flag it in instanced_, so later calls return the same copy. Enabling and disabling
 * keep the registry current, and Enabled() filters it by world.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Every enabled renderer in the order it was enabled, which is the order they are drawn in.
SlotList<Renderer>& Registry() {
    static SlotList<Renderer> list;
    return list;
}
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
    // With the flag cleared, the next material() call copies the new material instead of handing
    // out the shared one.
    instanced_[0] = false;
}

Material* Renderer::material() {
    if (sharedMaterials_.empty()) SetSharedMaterial(Material::Create());
    // The flags can be shorter than the list, since the copy constructor fills only
    // sharedMaterials_; added flags start false, meaning shared.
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
    // A renderer destroyed while still listed would leave a dangling pointer in the registry.
    if (enabledPlace_.listed()) Registry().Remove(enabledPlace_);
}

void Renderer::OnEnable() { Registry().Add(this, enabledPlace_); }

void Renderer::OnDisable() { Registry().Remove(enabledPlace_); }

std::vector<Renderer*> Renderer::Enabled(const World* world) {
    std::vector<Renderer*> out;
    Registry().ForEach([&](Renderer* r) {
        if (r->gameObject() && r->gameObject()->world() == world) out.push_back(r);
    });
    return out;
}

}  // namespace engine
