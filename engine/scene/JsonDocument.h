#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/JsonValue.h"

namespace engine {

// A JSON text read into compact values (JsonValue) that live in a few large blocks: the load of
// the default scene made and freed some 200,000 separate values, strings and map nodes with the
// general parser's values, most of the time of its reading.
//
// Well-formed text is read by a quick reader. Anything else (a syntax error, text after the
// value, a byte order mark, nesting deeper than 512, a whole number beyond 64 bits, a number no
// double holds) is left to the general parser, so a broken file gives exactly its error and what
// it accepts reads as it reads it.
class JsonDocument {
public:
    // The document of `text`; throws what nlohmann::json::parse throws for it.
    static std::unique_ptr<JsonDocument> Read(std::string text);
    // The quick reading alone: null when the text is left to the general parser.
    static std::unique_ptr<JsonDocument> TryRead(std::string text);
    // The document of a text it does not copy (a file's bytes in the assets pack): its texts
    // point into `text`, which must outlive it. Text() is then empty.
    static std::unique_ptr<JsonDocument> ReadBorrowed(std::string_view text);

    // The cooked form of a read document: its values laid out flat, breadth first, with their
    // numbers and texts as the reader left them, the members of each object in their order.
    // The assets pack keeps one beside the text of each JSON file that reads, so the start
    // reads its documents without parsing them (AssetDatabase::CookedDocument). Throws
    // std::length_error for a document too large for the form.
    //
    // Layout (little-endian): a header of 40 bytes ("JSONCOOK", u32 items, u32 members, u32
    // lists and objects, u32 texts' bytes, the root's value record), the items' value records
    // (16 bytes: u8 kind, three zero bytes, u32 count, u64 the number's bits or the text's
    // offset), the members (24 bytes: u32 key offset, u32 key size, value record), the texts.
    // A list's items (an object's members) follow those of the lists (objects) met before it
    // in breadth-first order, so only their counts are kept.
    static std::string Cook(const JsonValue& root);
    // The document of a cooked form, which must outlive it (its texts point into it); null when
    // the bytes do not hold together as one.
    static std::unique_ptr<JsonDocument> ReadCooked(std::string_view cooked);

    const JsonValue& Root() const { return root_; }
    const std::string& Text() const { return text_; }

    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Where values are put while a document is read (the readers' shared half).
    class Builder;

private:
    JsonDocument() = default;
    // Room for `bytes` in the arena, aligned for values; stays where it is.
    void* Allocate(size_t bytes);

    static std::unique_ptr<JsonDocument> ReadInto(std::unique_ptr<JsonDocument> doc);

    std::string text_;
    std::string_view view_;  // what is read: text_, or the borrowed text
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::unique_ptr<char[]> cooked_;  // the values of a document read from its cooked form
    char* free_ = nullptr;
    size_t left_ = 0;
    JsonValue root_;
};

}  // namespace engine
