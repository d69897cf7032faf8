// Feeds arbitrary bytes to the save reader: an unreadable slot must be reported, never crash, and
// whatever reads back must write and read again to the same model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/save/SaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SaveStore store;
    if (!store.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string text = store.ToText();
    SaveStore again;
    if (!again.LoadFromText(text) || again.ToText() != text) std::abort();
    return 0;
}
