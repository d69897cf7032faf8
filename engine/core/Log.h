#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Every line goes to the active sinks; with no sink installed it goes to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    // When false the default stderr output is muted (sinks still receive lines).
    static void SetConsoleEnabled(bool enabled);
    static void SetConsoleMinimum(LogLevel level);
    // When on, information lines for stderr are gathered and written together: when a warning or
    // an error comes (after them, in one write), when the gathered text is long, on Flush, when the
    // process exits or is ended by a signal. Texts and their order on stderr stay the same.
    // Switching it off writes what is gathered.
    static void SetConsoleBuffered(bool buffered);
    // Writes the gathered lines now (before writing to stderr directly, or ending the process
    // without its exit handlers).
    static void Flush();
};

// Collects log lines while alive; tests use it to check what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool muteConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int CountLevel(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int token_ = 0;
    bool restoreConsole_ = false;
};

}  // namespace engine
