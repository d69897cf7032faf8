#pragma once
#include <string>

namespace engine {

// A system library opened when it is first needed instead of when the program starts. A run that
// never goes online or signs a receipt then never loads the network or crypto libraries, nor the
// dozens of libraries they pull in (about 13 ms of every start). Once opened it stays loaded for
// the rest of the run, since what it made (handles, keys) may live until exit.
class SharedLibrary {
public:
    // Opens `soname` (as the dynamic linker finds it); `error()` tells why when it does not load.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Points `fn` at the library's function `symbol`; false (and `error()` set) when the library
    // did not load or lacks it, so a caller checks every function once, right after opening.
    template <class F>
    bool Bind(F*& fn, const char* symbol) {
        fn = reinterpret_cast<F*>(Find(symbol));
        return fn != nullptr;
    }

private:
    void* Find(const char* symbol);
    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace engine
