#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers (bit n = layer n) for queries and collision filtering, and the names of the
// layers. Layer names are project settings, read from a data file (LayerSettings).
struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    // The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine

#include "engine/scene/FieldIO.h"

namespace engine {

// Authored as a number (the bits) or as a list of layer names.
template <>
struct FieldIO<LayerMask> {
    static constexpr bool kHasReferences = false;
    static void Read(LayerMask& out, const nlohmann::json& v, LoadContext&) {
        if (v.is_number_integer()) {
            out.value = static_cast<int>(v.get<long long>());
            return;
        }
        if (v.is_array()) {
            int mask = 0;
            for (auto& item : v) {
                if (!item.is_string()) throw LoadError("expected layer names, found " + JsonTypeName(item));
                int layer = LayerMask::NameToLayer(item.get<std::string>());
                if (layer < 0) throw LoadError("unknown layer \"" + item.get<std::string>() + "\"");
                mask |= 1 << layer;
            }
            out.value = mask;
            return;
        }
        throw LoadError("expected a layer mask (number or list of layer names), found " + JsonTypeName(v));
    }
    static void Remap(LayerMask&, const RemapMap&) {}
};

}  // namespace engine
