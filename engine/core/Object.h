#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Shared between an object and every weak handle to it; cleared when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of every scene thing (game objects and components). A copy is a new object with its own
// lifetime: handles to the original never see the copy.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime_; }
    bool IsAlive() const { return lifetime_->alive; }
    std::uint64_t GetInstanceID() const { return id_; }

protected:
    void MarkDestroyed() { lifetime_->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime_;
    std::uint64_t id_;
};

}  // namespace engine
