#include "engine/localization/CsvReader.h"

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

bool CsvReader::Next(Row& row) {
    row.fields.clear();
    row.error.clear();
    // Blank lines hold no row.
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }
    if (pos_ >= text_.size()) return false;

    const size_t start = pos_;
    const int startLine = line_;
    row.line = startLine;
    auto fail = [&](const char* why) {
        row.error = why;
        SkipToNextLine(start);
        line_ = startLine + 1;
        return true;
    };

    for (;;) {
        std::string field;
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
                size_t end = pos_ + 1;
                while (end < text_.size() && text_[end] != '"' && text_[end] != '\r' && text_[end] != '\n') ++end;
                field.append(text_, pos_, end - pos_);
                pos_ = end;
            }
            if (!closed) return fail("a quoted field is not closed");
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n')
                return fail("text after the closing quote of a field");
        } else {
            size_t end = pos_;
            while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n') ++end;
            field.assign(text_.substr(pos_, end - pos_));
            pos_ = end;
        }
        row.fields.push_back(std::move(field));

        if (pos_ >= text_.size()) return true;
        char ch = text_[pos_];
        if (ch == ',') {
            ++pos_;
            continue;
        }
        if (ch == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
        return true;
    }
}

std::vector<CsvReader::Row> CsvReader::ReadAll(std::string_view text) {
    std::vector<Row> rows;
    CsvReader reader(text);
    Row row;
    while (reader.Next(row)) rows.push_back(row);
    return rows;
}

}  // namespace engine
