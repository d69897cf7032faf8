#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens a web address in the desktop's browser through the system URL opener (xdg-open). The
// address is passed as one argument to the opener, never through a shell, and only http and https
// addresses are opened.
class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;
    // Returns false (with one log line) for an address it refuses or an opener that cannot start.
    static bool Open(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // Tests install a handler that records the address instead of launching anything; an empty
    // handler goes back to the system opener.
    static void SetHandlerForTests(Handler handler);
    // The program that is started ("xdg-open" unless set otherwise).
    static void SetOpenerProgram(std::string program);
};

}  // namespace engine
