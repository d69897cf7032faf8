#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads comma-separated text row by row: quoted fields with doubled quotes, commas and line
// breaks inside quotes, LF, CRLF or CR line ends, blank lines skipped, a leading UTF-8 byte-order
// mark ignored. Rows keep however many fields they have. A malformed row (a quote left open, text
// after a closing quote) comes back with an error, and reading goes on at the line after the one
// it started on, so one stray quote costs one row and not the rest of the file.
class CsvReader {
public:
    struct Row {
        std::vector<std::string> fields;
        int line = 0;       // where the row starts, counted from 1
        std::string error;  // empty for a well-formed row
    };

    explicit CsvReader(std::string_view text);
    // The next row; false at the end of the text.
    bool Next(Row& row);

    static std::vector<Row> ReadAll(std::string_view text);

private:
    void SkipToNextLine(size_t from);

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace engine
