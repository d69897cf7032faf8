#include "engine/localization/CsvReader.h"

#include <cstring>

namespace engine {

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

void CsvReader::SkipToNextLine(size_t from) {
    size_t end = text_.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
        pos_ = text_.size();
        return;
    }
    pos_ = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
}

namespace {
// Where the first of `a`, `b` or `c` is in [from, end), or end. Looked for with memchr in windows
// of 64 bytes (a field's text is about that long) instead of testing each byte for each of them;
// it never looks further than the window of the find.
const char* FirstOf(const char* from, const char* end, char a, char b, char c) {
    constexpr std::ptrdiff_t kWindow = 64;
    while (from < end) {
        const char* windowEnd = end - from > kWindow ? from + kWindow : end;
        const char* found = windowEnd;
        for (char ch : {a, b, c})
            if (const void* at = std::memchr(from, ch, static_cast<size_t>(found - from))) found = static_cast<const char*>(at);
        if (found != windowEnd) return found;
        from = windowEnd;
    }
    return end;
}
}  // namespace

bool CsvReader::Next(Row& row) {
    row.error.clear();
    // The row's strings are filled in place, so their room is used again from row to row.
    size_t fieldCount = 0;
    auto nextField = [&]() -> std::string& {
        if (fieldCount == row.fields.size()) row.fields.emplace_back();
        std::string& field = row.fields[fieldCount++];
        field.clear();
        return field;
    };
    // Blank lines hold no row.
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }
    if (pos_ >= text_.size()) {
        row.fields.clear();
        return false;
    }

    const size_t start = pos_;
    const int startLine = line_;
    row.line = startLine;
    auto fail = [&](const char* why) {
        row.fields.resize(fieldCount - 1);  // the fields before the broken one, as they were read
        row.error = why;
        SkipToNextLine(start);
        line_ = startLine + 1;
        return true;
    };

    const char* const text = text_.data();
    const char* const textEnd = text + text_.size();
    for (;;) {
        std::string& field = nextField();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            bool closed = false;
            while (pos_ < text_.size()) {
                char ch = text_[pos_];
                if (ch == '"') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        field += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    closed = true;
                    break;
                }
                if (ch == '\r' || ch == '\n') {
                    // Line breaks inside a text read as "\n" whatever the file uses.
                    if (ch == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
                    field += '\n';
                    ++line_;
                    ++pos_;
                    continue;
                }
                // Plain text up to the next quote or line break goes in at once.
                const size_t end = static_cast<size_t>(FirstOf(text + pos_ + 1, textEnd, '"', '\r', '\n') - text);
                field.append(text_, pos_, end - pos_);
                pos_ = end;
            }
            if (!closed) return fail("a quoted field is not closed");
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n')
                return fail("text after the closing quote of a field");
        } else {
            const size_t end = static_cast<size_t>(FirstOf(text + pos_, textEnd, ',', '\r', '\n') - text);
            field.assign(text + pos_, end - pos_);
            pos_ = end;
        }

        if (pos_ >= text_.size()) break;
        char ch = text_[pos_];
        if (ch == ',') {
            ++pos_;
            continue;
        }
        if (ch == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
        break;
    }
    row.fields.resize(fieldCount);
    return true;
}

std::vector<CsvReader::Row> CsvReader::ReadAll(std::string_view text) {
    std::vector<Row> rows;
    CsvReader reader(text);
    Row row;
    while (reader.Next(row)) rows.push_back(row);
    return rows;
}

}  // namespace engine
