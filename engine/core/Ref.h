#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component. It reads as empty once its target is destroyed,
// so a component may keep it across frames. T may be an interface implemented by a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // The target as an engine object (for reflection and copying), or null.
    Object* GetObject() const { return (life_ && life_->alive) ? obj_ : nullptr; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
        obj_ = nullptr;
    }
    // True when the handle was set to something that has since been destroyed.
    bool IsDangling() const { return life_ && !life_->alive; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* target) {
        ptr_ = target;
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            obj_ = const_cast<Object*>(static_cast<const Object*>(target));
        } else {
            obj_ = const_cast<Object*>(dynamic_cast<const Object*>(target));
        }
        if (obj_) life_ = obj_->GetLifetime();
        else ptr_ = nullptr;
    }

    std::shared_ptr<Lifetime> life_;
    T* ptr_ = nullptr;
    Object* obj_ = nullptr;
};

}  // namespace engine
