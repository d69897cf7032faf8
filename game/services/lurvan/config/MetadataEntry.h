/*
 * One key and value text pair, carried over from the configuration unconverted.
 */
#pragma once
#include <string>

namespace lurvan {

struct MetadataEntry {
    std::string Key;
    std::string Value;
};

}  // namespace lurvan
