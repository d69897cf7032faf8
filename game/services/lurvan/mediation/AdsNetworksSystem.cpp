/*
 * Sorts the configured ad networks into one group per ad type and asks the group's strategy which
 * network comes next. The constructor builds all groups and summary lists once; later calls only
 * look up a group and pass on the request or the reported result. Requests by type name are
 * resolved to a group first and then follow the path by id. Failed lookups give an empty answer
 * instead of throwing.
 */
#include "game/services/lurvan/mediation/AdsNetworksSystem.h"

#include <algorithm>

#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/mediation/AdsShowBehaviourFactory.h"

namespace lurvan {

AdsNetworksSystem::AdsNetworksSystem(std::vector<AdsNetworkInfo> networks) : allNetworks_(std::move(networks)) {
    for (const AdsNetworkInfo& n : allNetworks_) {
        // Groups follow the order in which type ids first appear, and a group's name comes from
        // the first entry with its id.
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](const AdsNetworksGroup& g) { return g.TypeId == n.TypeId; });
        if (it == groups_.end()) {
            AdsNetworksGroup group;
            group.TypeId = n.TypeId;
            group.TypeName = n.TypeName;
            group.ShowBehaviour = AdsShowBehaviourFactory::Create();
            groups_.push_back(std::move(group));
            // push_back may have moved the vector's storage, so the iterator is taken again before
            // use.
            it = std::prev(groups_.end());
        }
        it->Networks.push_back(n);
    }
    // A second pass, because a strategy must be initialized with its group's complete network
    // list.
    for (AdsNetworksGroup& g : groups_) {
        g.ShowBehaviour->Initialize(g.Networks);
        for (const AdsNetworkInfo& n : g.Networks) g.CachedNetworks.push_back({n.Id, n.NetworkName});
        supportedAdsTypes_.push_back({g.TypeId, g.TypeName});
    }
    for (const AdsNetworkInfo& n : allNetworks_) {
        // A network serving several ad types is listed once here. Entries with type 1, id 7 and
        // type 2, id 7 make two groups but one supported network.
        bool known = std::any_of(supportedAdsNetworks_.begin(), supportedAdsNetworks_.end(),
                                 [&](const SupportedAdsNetwork& s) { return s.NetworkId == n.Id; });
        if (!known) supportedAdsNetworks_.push_back({n.Id, n.NetworkName});
    }
}

AdsNetworksSystem::SupportedAdsNetwork AdsNetworksSystem::NextAdNetworkForType(int adTypeId) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const AdsNetworksGroup& g) { return g.TypeId == adTypeId; });
    if (it != groups_.end()) {
        if (auto network = it->ShowBehaviour->Next()) return {network->Id, network->NetworkName};
    }
    // Reached for an unknown type id and also when the group's strategy has no network to offer.
    Logger::Error("couldn't find ad type by id.");
    return {-1, ""};
}

AdsNetworksSystem::SupportedAdsNetwork AdsNetworksSystem::NextAdNetworkForType(std::string_view adTypeName) {
    AdsNetworksGroup* group = GroupByName(adTypeName);
    if (!group) {
        Logger::Error("couldn't find ad type by name: " + std::string(adTypeName));
        return {-1, ""};
    }
    // The constructor makes a single group per type id, so the lookup by id finds this same group
    // again.
    return NextAdNetworkForType(group->TypeId);
}

std::vector<AdsNetworksSystem::SupportedAdsNetwork> AdsNetworksSystem::GetSupportedAdsNetworksForType(
    std::string_view adTypeName) const {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const AdsNetworksGroup& g) { return g.TypeName == adTypeName; });
    if (it == groups_.end()) {
        Logger::Error("couldn't find ad type by name: " + std::string(adTypeName));
        return {};
    }
    // Returns a copy in configuration order, which the caller may change freely.
    return it->CachedNetworks;
}

// An unknown type or network name is ignored without a log line. The strategy receives the group's
// own entry, the first one with that name.
void AdsNetworksSystem::ReportAdNetworkSuccess(std::string_view adTypeName, std::string_view networkName) {
    AdsNetworksGroup* group = GroupByName(adTypeName);
    if (!group) return;
    auto it = std::find_if(group->Networks.begin(), group->Networks.end(),
                           [&](const AdsNetworkInfo& n) { return n.NetworkName == networkName; });
    if (it != group->Networks.end()) group->ShowBehaviour->ReportNetworkSuccess(*it);
}

void AdsNetworksSystem::ReportAdNetworkFail(std::string_view adTypeName, std::string_view networkName) {
    AdsNetworksGroup* group = GroupByName(adTypeName);
    if (!group) return;
    auto it = std::find_if(group->Networks.begin(), group->Networks.end(),
                           [&](const AdsNetworkInfo& n) { return n.NetworkName == networkName; });
    if (it != group->Networks.end()) group->ShowBehaviour->ReportNetworkFail(*it);
}

// The pointer leads into groups_, so it holds only while that vector is not resized; after the
// constructor these methods leave its size alone.
AdsNetworksSystem::AdsNetworksGroup* AdsNetworksSystem::GroupByName(std::string_view adTypeName) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const AdsNetworksGroup& g) { return g.TypeName == adTypeName; });
    return it == groups_.end() ? nullptr : &*it;
}

}  // namespace lurvan
