#include "engine/core/Tags.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
    // A deque keeps every name in place as more are added, so references handed out stay good.
    std::deque<std::string> names{"Untagged"};
    std::unordered_map<std::string_view, std::uint32_t> ids{{names.front(), Tags::kUntagged}};
};
Table& TheTable() {
    static auto* table = new Table();
    return *table;
}
}  // namespace

std::uint32_t Tags::Intern(std::string_view name) {
    Table& t = TheTable();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& Tags::Name(std::uint32_t id) {
    const Table& t = TheTable();
    return id < t.names.size() ? t.names[id] : t.names.front();
}

}  // namespace engine
