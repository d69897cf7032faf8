#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {
namespace {
// Objects destroyed while destruction lists still named them, by id, with how many entries
// are left: an entry whose id is here is dropped without reading its object.
std::unordered_map<std::uint64_t, std::uint32_t>& GoneWhileListed() {
    static auto* gone = new std::unordered_map<std::uint64_t, std::uint32_t>();
    return *gone;
}
}  // namespace

void Object::NoteGoneWhileListed() {
    GoneWhileListed()[id_] = listings_;
    ++goneWhileListed_;
}

bool Object::ReleaseListingSlow(Object* object, std::uint64_t id) {
    auto& gone = GoneWhileListed();
    auto it = gone.find(id);
    if (it != gone.end()) {
        if (--it->second == 0) {
            gone.erase(it);
            --goneWhileListed_;
        }
        return false;
    }
    --object->listings_;
    return true;
}

// A lifetime outlives its object while handles hold it; its block goes back to the pool with
// the last of them.
void Object::MakeLifetime() const {
    lifetime_ = std::allocate_shared<Lifetime>(ObjectPool::Allocator<Lifetime>());
    lifetime_->alive = alive_;
}

}  // namespace engine
