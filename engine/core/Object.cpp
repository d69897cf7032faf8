#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}
// A lifetime outlives its object while handles hold it; its block goes back to the pool with
// the last of them.
std::shared_ptr<Lifetime> NewLifetime() { return std::allocate_shared<Lifetime>(ObjectPool::Allocator<Lifetime>()); }
}  // namespace

Object::Object() : lifetime_(NewLifetime()), id_(NextId()) {}
Object::Object(const Object&) : lifetime_(NewLifetime()), id_(NextId()) {}
Object::~Object() { lifetime_->alive = false; }

}  // namespace engine
