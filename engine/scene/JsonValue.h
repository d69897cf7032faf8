#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonMember;

// One value of a read JSON document (JsonDocument owns them all). Sixteen bytes, no allocation
// of its own: its texts point into the document's text or its arena, its items and members lie
// side by side in the arena. An object's members are kept in key order with each key once (the
// last value of a repeated key), the order the general parser's values iterate in, so a loader
// walking either meets fields, and reports their faults, in the same order.
class JsonValue {
public:
    // The general parser's kinds: a whole number is signed when it was written negative.
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBoolean() const { return kind_ == Kind::Boolean; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
    // A whole number, signed or not.
    bool IsWholeNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsFloat() const { return kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool Boolean() const { return boolean_; }
    // The number converted as the general parser's get<T>() converts it (0 for what is not a
    // number).
    template <class T>
    T Number() const {
        switch (kind_) {
            case Kind::Integer: return static_cast<T>(integer_);
            case Kind::Unsigned: return static_cast<T>(unsigned_);
            case Kind::Float: return static_cast<T>(float_);
            case Kind::Boolean: return static_cast<T>(boolean_);
            default: return T{};
        }
    }
    std::string_view String() const { return {text_, kind_ == Kind::String ? count_ : 0}; }

    // Items of a list, members of an object (empty for other kinds).
    std::span<const JsonValue> Items() const {
        return kind_ == Kind::Array ? std::span<const JsonValue>(items_, count_) : std::span<const JsonValue>();
    }
    std::span<const JsonMember> Members() const;
    // Items of a list or members of an object; 0 for a single value.
    size_t Size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? count_ : 0; }
    const JsonValue& operator[](size_t index) const { return items_[index]; }
    // The member named `key` of an object, or null.
    const JsonValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // The same value as the general parser's (for what is kept past the load, and for error
    // texts that show a value as written back).
    nlohmann::json ToJson() const;
    std::string Dump() const { return ToJson().dump(); }

    static JsonValue MakeNull() { return JsonValue(); }
    static JsonValue MakeBoolean(bool b) {
        JsonValue v(Kind::Boolean);
        v.boolean_ = b;
        return v;
    }
    static JsonValue MakeInteger(std::int64_t i) {
        JsonValue v(Kind::Integer);
        v.integer_ = i;
        return v;
    }
    static JsonValue MakeUnsigned(std::uint64_t u) {
        JsonValue v(Kind::Unsigned);
        v.unsigned_ = u;
        return v;
    }
    static JsonValue MakeFloat(double d) {
        JsonValue v(Kind::Float);
        v.float_ = d;
        return v;
    }
    // `text` must outlive the value (the document's text or arena).
    static JsonValue MakeString(std::string_view text) {
        JsonValue v(Kind::String);
        v.text_ = text.data();
        v.count_ = static_cast<std::uint32_t>(text.size());
        return v;
    }
    static JsonValue MakeArray(const JsonValue* items, size_t count) {
        JsonValue v(Kind::Array);
        v.items_ = items;
        v.count_ = static_cast<std::uint32_t>(count);
        return v;
    }
    static JsonValue MakeObject(const JsonMember* members, size_t count) {
        JsonValue v(Kind::Object);
        v.members_ = members;
        v.count_ = static_cast<std::uint32_t>(count);
        return v;
    }

    JsonValue() = default;

private:
    explicit JsonValue(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Null;
    std::uint32_t count_ = 0;  // items, members or the text's bytes
    union {
        bool boolean_;
        std::int64_t integer_;
        std::uint64_t unsigned_ = 0;
        double float_;
        const char* text_;
        const JsonValue* items_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

inline std::span<const JsonMember> JsonValue::Members() const {
    return kind_ == Kind::Object ? std::span<const JsonMember>(members_, count_) : std::span<const JsonMember>();
}

// "a number", "a text", ... for error texts.
std::string JsonTypeName(const JsonValue& v);

}  // namespace engine
