#pragma once
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/save/SaveReader.h"
#include "game/core/save/SaveWriter.h"
#include "game/store/ProductType.h"

// A record's saved fields, listed once: the same list writes the record and reads it back, so a
// field cannot be written under one name and read under another. A class lists its fields in a
// static Fields() returning a tuple of SaveField; a derived record appends its own to its base's
// with std::tuple_cat.
template <class C, class T, std::size_t N>
struct SaveField {
    const char* text;  // a literal of N - 1 characters
    T C::*member;
    static constexpr std::size_t kLength = N - 1;
    constexpr std::string_view name() const { return {text, kLength}; }
};

// The name's length is part of the field's type, so writing it is a copy of a known size.
template <class C, class T, std::size_t N>
constexpr SaveField<C, T, N> Field(const char (&name)[N], T C::*member) {
    return {name, member};
}

namespace save_fields {

template <class T>
concept HasFields = requires { T::Fields(); };

// One value of each kind a record field can hold.
inline void WriteValue(SaveWriter& w, int v) { w.Int(v); }
inline void WriteValue(SaveWriter& w, float v) { w.Float(v); }
inline void WriteValue(SaveWriter& w, bool v) { w.Bool(v); }
inline void WriteValue(SaveWriter& w, const glm::vec3& v) { w.Vec3(v); }
inline void WriteValue(SaveWriter& w, ProductType v) { w.Int(static_cast<int>(v)); }

inline bool ReadValue(SaveReader& r, int& v) { return r.ReadInt(v); }
inline bool ReadValue(SaveReader& r, float& v) { return r.ReadFloat(v); }
inline bool ReadValue(SaveReader& r, bool& v) { return r.ReadBool(v); }
inline bool ReadValue(SaveReader& r, glm::vec3& v) { return r.ReadVec3(v); }
inline bool ReadValue(SaveReader& r, ProductType& v) {
    int type = 0;
    if (!r.ReadInt(type)) return false;
    if (type != static_cast<int>(ProductType::StoreProduct) && type != static_cast<int>(ProductType::Furniture))
        return r.Fail("unknown product type");
    v = static_cast<ProductType>(type);
    return true;
}

template <class Obj, class Fields>
void WriteFields(SaveWriter& w, const Obj& obj, const Fields& fields);
template <class Obj, class Fields>
bool ReadField(std::string_view name, SaveReader& r, Obj& obj, const Fields& fields);

// A plain nested struct with its own field list, written as an object.
template <HasFields T>
void WriteValue(SaveWriter& w, const T& v) {
    w.BeginObject();
    WriteFields(w, v, T::Fields());
    w.EndObject();
}

template <HasFields T>
bool ReadValue(SaveReader& r, T& v) {
    T read{};
    if (!r.BeginObject()) return false;
    std::string key;
    while (r.NextKey(key))
        if (!ReadField(key, r, read, T::Fields())) return false;
    if (r.Failed()) return false;
    v = read;
    return true;
}

template <class T>
void WriteValue(SaveWriter& w, const std::vector<T>& list) {
    w.BeginArray();
    for (const T& v : list) WriteValue(w, v);
    w.EndArray();
}

template <class T>
bool ReadValue(SaveReader& r, std::vector<T>& list) {
    std::vector<T> read;
    if (!r.BeginArray()) return false;
    while (r.NextElement()) {
        T v{};
        if (!ReadValue(r, v)) return false;
        read.push_back(std::move(v));
    }
    if (r.Failed()) return false;
    list = std::move(read);
    return true;
}

template <class Obj, class Fields>
void WriteFields(SaveWriter& w, const Obj& obj, const Fields& fields) {
    std::apply(
        [&](const auto&... f) {
            ((w.template RawKey<std::remove_cvref_t<decltype(f)>::kLength>(f.text), WriteValue(w, obj.*(f.member))), ...);
        },
        fields);
}

// Reads the field of that name; a name the list does not hold is skipped (a newer or older save).
template <class Obj, class Fields>
bool ReadField(std::string_view name, SaveReader& r, Obj& obj, const Fields& fields) {
    bool matched = false;
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
            ((!matched && f.name() == name ? (matched = true, ok = ReadValue(r, obj.*(f.member))) : false), ...);
        },
        fields);
    return matched ? ok : r.SkipValue();
}

}  // namespace save_fields
