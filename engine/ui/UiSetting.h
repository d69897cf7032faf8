#pragma once
#include <utility>

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A setting of an interface component that the layout reads (a canvas's sorting, a canvas
// group's alpha, a layout group's spacing). It reads and is written like the plain value it
// holds (`group->alpha = 0.5f`), and a write that changes the value counts as a layout change,
// so the interface is laid out again in the next frame without comparing every setting of
// every canvas each frame. Writing the value it already holds is no change.
//
// Only whole values are written: a part of a held vector or record cannot be reached for
// writing (`cellSize.x = 4` does not compile; write `cellSize = {4, cellSize.get().y}`).
template <class T>
class UiSetting {
public:
    UiSetting() = default;
    UiSetting(const T& value) : value_(value) {}  // NOLINT: reads like the plain value
    // A copy (a cloned component) starts with the value, which is no change of anything laid out.
    UiSetting(const UiSetting& other) : value_(other.value_) {}

    UiSetting& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            Transform::NoteLayoutChange();
        }
        return *this;
    }
    UiSetting& operator=(const UiSetting& other) { return *this = other.value_; }

    operator const T&() const { return value_; }  // NOLINT: reads like the plain value
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    template <class U>
    UiSetting& operator+=(const U& d) { return *this = T(value_ + d); }
    template <class U>
    UiSetting& operator-=(const U& d) { return *this = T(value_ - d); }

    friend bool operator==(const UiSetting& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const UiSetting& a, const UiSetting& b) { return a.value_ == b.value_; }

private:
    T value_{};
};

// Authored like the plain value.
template <class T>
struct FieldIO<UiSetting<T>> {
    static constexpr bool kHasReferences = false;
    static void Read(UiSetting<T>& out, const JsonValue& v, LoadContext& ctx) {
        T value = out.get();
        FieldIO<T>::Read(value, v, ctx);
        out = value;
    }
    static void Remap(UiSetting<T>&, const RemapMap&) {}
};

}  // namespace engine
