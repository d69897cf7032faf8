/*
 * Keeps the list of ad adapter classes that AdsManager creates its adapters from, and translates
 * between a class and its registered name.
 */
#include "game/services/lurvan/ads/AdsAdapterRegistry.h"

#include <algorithm>

namespace lurvan {
namespace {
// Built on first use, because registrars in other source files run during static initialization,
// in no fixed order between files.
std::vector<AdsAdapterRegistry::Entry>& Storage() {
    static std::vector<AdsAdapterRegistry::Entry> entries;
    return entries;
}
}  // namespace

const std::vector<AdsAdapterRegistry::Entry>& AdsAdapterRegistry::Entries() { return Storage(); }

void AdsAdapterRegistry::Add(Entry entry) {
    auto& entries = Storage();
    // The first registration of a type wins; a repeat is dropped even under another name.
    bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.Type == entry.Type; });
    if (!known) entries.push_back(std::move(entry));
}

std::string AdsAdapterRegistry::NameOf(std::type_index type) {
    for (const Entry& e : Storage())
        if (e.Type == type) return e.ClassName;
    return {};
}

// Needs the full registered name: "MyAdapter" doesn't find "ns::MyAdapter".
std::optional<std::type_index> AdsAdapterRegistry::TypeOf(std::string_view className) {
    for (const Entry& e : Storage())
        if (e.ClassName == className) return e.Type;
    return std::nullopt;
}

}  // namespace lurvan
