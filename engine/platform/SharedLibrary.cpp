/*
 * Opens a library with dlopen, looks up its functions with dlsym and keeps the reason for the
 * latest failure as text.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : name_(soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : name_ + " could not be loaded";
    }
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    // Drops any older message, so the dlerror below describes this lookup.
    dlerror();
    void* fn = dlsym(handle_, symbol);
    if (!fn) {
        const char* why = dlerror();
        error_ = why ? why : name_ + " has no " + symbol;
    }
    return fn;
}

}  // namespace engine
