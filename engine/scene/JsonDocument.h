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
    char* free_ = nullptr;
    size_t left_ = 0;
    JsonValue root_;
};

}  // namespace engine
