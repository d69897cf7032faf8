// The scene loader's quick JSON reading against the general parser: whatever the bytes, the quick
// path must either hand them over or make exactly the value the general parser makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/scene/JsonReader.h"

namespace {
using json = nlohmann::json;

bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Same(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    json quick;
    if (!engine::JsonReader::TryParse(text, quick)) return 0;
    json general;
    try {
        general = json::parse(text);
    } catch (const json::exception&) {
        std::abort();  // the quick path read text the general parser refuses
    }
    if (!Same(quick, general)) std::abort();
    return 0;
}
