#pragma once
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/ObjectPool.h"

namespace engine {

class GameObject;
class Component;

// Shared between an object and every weak handle to it; cleared when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of every scene thing (game objects and components). A copy is a new object with its own
// lifetime: handles to the original never see the copy.
class Object {
public:
    // Inline: thousands are made in one frame.
    Object() : id_(nextId_++) {}
    Object(const Object&) : id_(nextId_++) {}
    Object& operator=(const Object&) { return *this; }
    // Inline, with the rare case out of line: tens of thousands go in one frame.
    virtual ~Object() {
        MarkDestroyed();
        if (listings_ > 0) NoteGoneWhileListed();
    }

    // Objects and components live in the object pool (see ObjectPool): made and freed by the
    // thousand, they would otherwise cost the frame most of its time in the heap.
    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    // The aligned delete without a size: clang provides sized global deletes only when asked to.
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    // The block shared with every handle to this object. Most objects never get a handle, so
    // it is made on first request; it reads as dead once the object is destroyed.
    const std::shared_ptr<Lifetime>& GetLifetime() const {
        if (!lifetime_) MakeLifetime();
        return lifetime_;
    }
    bool IsAlive() const { return alive_; }
    std::uint64_t GetInstanceID() const { return id_; }
    // What this is, without a cast (destruction asks it of every object it frees).
    virtual GameObject* AsGameObject() { return nullptr; }
    virtual Component* AsComponent() { return nullptr; }

    // A world's list of objects to destroy later holds plain pointers and ids, no handle: the
    // list notes each entry here, and lets go of it through ReleaseListing, which returns false
    // when the object was destroyed some other way meanwhile (then `object` must not be read:
    // its memory may hold another object by now).
    void NoteListed() { ++listings_; }
    static bool ReleaseListing(Object* object, std::uint64_t id) {
        if (goneWhileListed_) return ReleaseListingSlow(object, id);
        --object->listings_;
        return true;
    }
    // False while every listed object's memory still holds it (none was destroyed while listed),
    // so a list may read ahead through its entries.
    static bool AnyGoneWhileListed() { return goneWhileListed_ != 0; }

protected:
    void MarkDestroyed() {
        alive_ = false;
        if (lifetime_) lifetime_->alive = false;
    }

private:
    void MakeLifetime() const;
    void NoteGoneWhileListed();
    static bool ReleaseListingSlow(Object* object, std::uint64_t id);
    static inline std::uint64_t nextId_ = 1;
    // How many objects destroyed while listed still have entries left.
    static inline std::size_t goneWhileListed_ = 0;
    mutable std::shared_ptr<Lifetime> lifetime_;
    std::uint64_t id_;
    std::uint32_t listings_ = 0;
    // Last, so the flags of the classes below can use the room after it.
    bool alive_ = true;
};

}  // namespace engine
