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
    static void Read(LayerMask& out, const JsonValue& v, LoadContext&) {
        if (v.IsWholeNumber()) {
            out.value = static_cast<int>(v.Number<long long>());
            return;
        }
        if (v.IsArray()) {
            int mask = 0;
            for (const JsonValue& item : v.Items()) {
                if (!item.IsString()) throw LoadError("expected layer names, found " + JsonTypeName(item));
                std::string name(item.String());
                int layer = LayerMask::NameToLayer(name);
                if (layer < 0) throw LoadError("unknown layer \"" + name + "\"");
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
