/*
 * Converts the all-text configuration document into typed records in one pass: timestamps first,
 * then ad networks, content and metadata. A bad timestamp or network number is logged and ends the
 * parse with false, so the later tables stay unfilled. A bad number in a content entry is logged
 * too, but the parse goes on and can still return true.
 */
#include "game/services/lurvan/config/ConfigurationParser.h"

#include <fmt/format.h>

#include "game/services/lurvan/core/InvariantNumber.h"
#include "game/services/lurvan/core/Logger.h"

namespace lurvan {

// The match is exact and case-sensitive: "gif" gives Gif, while "GIF" or an empty text gives
// Unknown, and the entry is still kept.
ContentType ConfigurationParser::ParseContentType(std::string_view text) {
    if (text == "image") return ContentType::Image;
    if (text == "gif") return ContentType::Gif;
    if (text == "video") return ContentType::Video;
    return ContentType::Unknown;
}

bool ConfigurationParser::Parse(const ConfigurationJson& document, std::shared_ptr<Configuration>& configuration) {
    configuration = std::make_shared<Configuration>();
    Configuration& c = *configuration;
    c.ApplicationKey = document.app_id;

    std::string error;
    // The chain stops at the first failure, so the logged error belongs to the field that failed
    // and the later timestamps are not attempted.
    if (!InvariantNumber::TryParseInt64(document.config_ts, c.ConfigurationTimestamp, error) ||
        !InvariantNumber::TryParseInt64(document.adn_ts, c.AdsNetworksTimestamp, error) ||
        !InvariantNumber::TryParseInt64(document.cdn_ts, c.ContentTimestamp, error) ||
        !InvariantNumber::TryParseInt64(document.meta_ts, c.MetadataTimestamp, error)) {
        Logger::Error(fmt::format("timestamps parser error: {0}", error));
        return false;
    }

    // A missing table counts as an empty one. The conditional yields a temporary vector, which the
    // const reference keeps alive until the function returns.
    const auto& networks = document.networks ? *document.networks : std::vector<ConfigurationJson::NetworkJson>{};
    // Sized up front, so if the second of three rows fails, the list still has three entries and
    // the third holds only defaults.
    c.AdsNetworks.assign(networks.size(), AdsNetworkInfo{});
    for (std::size_t i = 0; i < networks.size(); ++i) {
        const auto& n = networks[i];
        AdsNetworkInfo& info = c.AdsNetworks[i];
        if (!InvariantNumber::TryParseInt32(n.network_id, info.Id, error) ||
            !InvariantNumber::TryParseInt32(n.type_id, info.TypeId, error) ||
            !InvariantNumber::TryParseDouble(n.weight, info.Weight, error)) {
            Logger::Error(fmt::format("ads network parser error: {0}", error));
            return false;
        }
        info.NetworkName = n.network_iid;
        info.TypeName = n.type_iid;
    }

    if (document.content) {
        c.Content.emplace(document.content->size(), ContentEntry{});
        for (std::size_t i = 0; i < document.content->size(); ++i) {
            const auto& j = (*document.content)[i];
            ContentEntry& e = (*c.Content)[i];
            e.Name = j.name;
            e.Type = ParseContentType(j.type);
            e.FilePath = j.file;
            e.Url = j.url;
            e.ValidTo = 0;
            e.Limit = 0;
            e.MetaTimestamp = 0;
            e.FileTimestamp = 0;
            // A bad number stops this entry's numbers only: the ones after it stay 0.
            std::int64_t validTo = 0, metaTs = 0, fileTs = 0;
            std::int32_t limit = 0;
            // Each number passes through a local, so whatever a failed conversion leaves there
            // never reaches the entry. With validto "100" and limit "x", ValidTo becomes 100 and
            // the other three numbers stay 0.
            bool ok = true;
            if (ok && j.validto) {
                ok = InvariantNumber::TryParseInt64(*j.validto, validTo, error);
                if (ok) e.ValidTo = validTo;
            }
            if (ok && j.limit) {
                ok = InvariantNumber::TryParseInt32(*j.limit, limit, error);
                if (ok) e.Limit = limit;
            }
            if (ok && j.metats) {
                ok = InvariantNumber::TryParseInt64(*j.metats, metaTs, error);
                if (ok) e.MetaTimestamp = metaTs;
            }
            if (ok && j.filets) {
                ok = InvariantNumber::TryParseInt64(*j.filets, fileTs, error);
                if (ok) e.FileTimestamp = fileTs;
            }
            if (!ok) Logger::Error("content parse error: " + error);
        }
    }

    // Set even without a table in the document, unlike Content, so a missing metadata table reads
    // as an empty list.
    c.Metadata.emplace();
    if (document.meta) {
        c.Metadata->reserve(document.meta->size());
        for (const auto& m : *document.meta) c.Metadata->push_back(MetadataEntry{m.key, m.value});
    }
    return true;
}

}  // namespace lurvan
