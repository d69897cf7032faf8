#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : lifetime_(std::make_shared<Lifetime>()), id_(NextId()) {}
Object::Object(const Object&) : lifetime_(std::make_shared<Lifetime>()), id_(NextId()) {}
Object::~Object() { lifetime_->alive = false; }

}  // namespace engine
