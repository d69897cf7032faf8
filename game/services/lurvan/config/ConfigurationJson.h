#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurvan {

// The configuration document as the server writes it: every scalar is a JSON string, numbers
// too. Read() is strict about kinds (a number where text belongs is refused) and loose about
// presence (a missing text reads as empty, a missing table as none).
class ConfigurationJson {
public:
    struct NetworkJson {
        std::string network_id;
        std::string type_id;
        std::string network_iid;
        std::string type_iid;
        std::string weight;
    };
    struct ContentJson {
        std::string name;
        std::string type;
        std::string file;
        std::optional<std::string> validto;
        std::optional<std::string> limit;
        std::string url;
        std::optional<std::string> metats;
        std::optional<std::string> filets;
    };
    struct MetaJson {
        std::string key;
        std::string value;
    };

    std::string app_id;
    std::string config_ts;
    std::string adn_ts;
    std::string cdn_ts;
    std::string meta_ts;
    std::optional<std::vector<NetworkJson>> networks;
    std::optional<std::vector<ContentJson>> content;
    std::optional<std::vector<MetaJson>> meta;

    // False with the reason in `error` when the text is not such a document.
    static bool Read(std::string_view text, ConfigurationJson& out, std::string& error);
    // The document rendered back to indented JSON text, fields in document order.
    std::string ToPrettyText() const;
};

}  // namespace lurvan
