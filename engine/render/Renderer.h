#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class World;

// Base of everything drawn in the 3D scene: its materials and its world bounds.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::vector<Material*>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<Material*> materials);
    Material* sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front(); }
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made on first use.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every material.
    std::vector<Material*> materials();

    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    // The enabled renderers of a world, in the order they were enabled.
    static std::vector<Renderer*> Enabled(const World* world);

    static void Reflect(TypeBuilder<Renderer>& t);

protected:
    std::vector<Material*> sharedMaterials_;
    std::vector<bool> instanced_;  // which entries are this renderer's own copies

private:
    // Place in the list of enabled renderers, so disabling one does not search the list.
    SlotList<Renderer>::Place enabledPlace_;
};

}  // namespace engine
