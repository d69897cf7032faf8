#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

// Base of every record kept in the save model. A record writes its fields by name, in its
// declared order, and reads them back; the save store creates records only from its own fixed
// list of record types, never from a type name it merely finds in a file.
class SaveRecord {
public:
    using Json = nlohmann::ordered_json;

    SaveRecord() = default;
    SaveRecord(const SaveRecord&) = default;
    SaveRecord& operator=(const SaveRecord&) = default;
    virtual ~SaveRecord() = default;

    // The record's type name as written in the file.
    virtual std::string_view RecordType() const = 0;
    virtual void Write(Json& out) const = 0;
    // False when a field holds the wrong kind of value; a missing field keeps its default.
    virtual bool Read(const Json& in) = 0;
    virtual std::unique_ptr<SaveRecord> Clone() const = 0;
};

#define SAVE_RECORD(Type)                                                                     \
public:                                                                                       \
    static constexpr std::string_view kRecordType = #Type;                                    \
    std::string_view RecordType() const override { return kRecordType; }                     \
    std::unique_ptr<SaveRecord> Clone() const override { return std::make_unique<Type>(*this); }
