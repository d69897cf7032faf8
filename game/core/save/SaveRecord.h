#pragma once
#include <memory>
#include <string_view>

#include "game/core/save/SaveFields.h"
#include "game/core/save/SaveReader.h"
#include "game/core/save/SaveWriter.h"

// Base of every record kept in the save model. A record lists its fields once (Fields(), see
// SaveFields.h); SAVE_RECORD writes them by name in that order and reads them back one by one; the save store creates records only from its
// own fixed list of record types, never from a type name it merely finds in a file.
class SaveRecord {
public:
    SaveRecord() = default;
    SaveRecord(const SaveRecord&) = default;
    SaveRecord& operator=(const SaveRecord&) = default;
    virtual ~SaveRecord() = default;

    // The record's type name as written in the file.
    virtual std::string_view RecordType() const = 0;
    // Writes the fields as members of the record's object.
    virtual void Write(SaveWriter& out) const = 0;
    // Reads the value of one field; a name the record does not know is skipped (an older or
    // newer save), a value of the wrong kind fails.
    virtual bool ReadField(std::string_view name, SaveReader& in) = 0;
    virtual std::unique_ptr<SaveRecord> Clone() const = 0;
};

// The field list is read through a template so that it is looked at only once the class is
// complete (its Fields() comes after this macro).
#define SAVE_RECORD(Type)                                                                                  \
public:                                                                                                    \
    static constexpr std::string_view kRecordType = #Type;                                                 \
    std::string_view RecordType() const override { return kRecordType; }                                  \
    std::unique_ptr<SaveRecord> Clone() const override { return std::make_unique<Type>(*this); }           \
    void Write(SaveWriter& out) const override { WriteOwnFields(out, *this); }                            \
    bool ReadField(std::string_view name, SaveReader& in) override { return ReadOwnField(name, in, *this); } \
                                                                                                           \
private:                                                                                                   \
    template <class Self>                                                                                  \
    static void WriteOwnFields(SaveWriter& out, const Self& self) {                                        \
        save_fields::WriteFields(out, self, Self::Fields());                                               \
    }                                                                                                      \
    template <class Self>                                                                                  \
    static bool ReadOwnField(std::string_view name, SaveReader& in, Self& self) {                          \
        return save_fields::ReadField(name, in, self, Self::Fields());                                     \
    }                                                                                                      \
                                                                                                           \
public:
