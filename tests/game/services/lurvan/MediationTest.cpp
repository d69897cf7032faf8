/*
 * Tests how configured ad networks are grouped by ad type and how the next one is chosen. Network
 * rows go straight into an AdsNetworksSystem, while the strategy and its per-network counts come
 * from metadata, which must first be loaded into the static Lurvan facade by StartWithDocument.
 * SdkScope resets that static state around a test, so no strategy leaks into the next one. The
 * weighted picker is tested alone with injected draws, and the facade is asked both before and
 * after a configuration is loaded.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/mediation/AdsNetworksSystem.h"
#include "game/services/lurvan/mediation/RandomWeightedPicker.h"
#include "LurvanTestScope.h"

namespace {

using namespace lurvan;

// The arguments are ordered for short tables, but the struct takes the type id before the network
// name. Type id and type name are separate fields, so a row can pair them freely.
AdsNetworkInfo Net(int id, const char* name, double weight, int typeId = 1, const char* typeName = "interstitial") {
    return AdsNetworkInfo{id, typeId, name, typeName, weight};
}

// Builds the inside of the "meta" array for ConfigWithMeta. Nothing is escaped, so keys and values
// must not contain quotes or backslashes. An empty list gives an empty string and so an empty
// array.
std::string Meta(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out;
    for (const auto& [k, v] : items) out += (out.empty() ? "" : ",") + std::string("{\"key\": \"") + k + "\", \"value\": \"" + v + "\"}";
    return out;
}

TEST(LurvanMediation, GroupsFollowFirstAppearanceAndKeepConfigurationOrder) {
    lurvantest::SdkScope scope;
    // The type ids arrive as 2, 1, 2, 1, so group 2 comes first and holds B and C, and group 1
    // follows with A and B-again. Id 2 occurs under both types, which also tests that the list of
    // networks holds it once.
    AdsNetworksSystem system({Net(2, "B", 1, 2, "video"), Net(1, "A", 1, 1, "interstitial"), Net(3, "C", 1, 2, "other-name"),
                              Net(2, "B-again", 1, 1, "interstitial")});
    ASSERT_EQ(system.Groups().size(), 2u);
    EXPECT_EQ(system.Groups()[0].TypeId, 2);
    EXPECT_EQ(system.Groups()[0].TypeName, "video");
    ASSERT_EQ(system.Groups()[0].Networks.size(), 2u);
    EXPECT_EQ(system.Groups()[0].Networks[1].NetworkName, "C") << "groups are keyed by type id only";
    EXPECT_EQ(system.Groups()[1].TypeId, 1);
    ASSERT_EQ(system.SupportedAdsTypes().size(), 2u);
    EXPECT_EQ(system.SupportedAdsTypes()[0].TypeName, "video");
    // One entry per network id, the first name wins.
    const auto& networks = system.SupportedAdsNetworks();
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(networks[0], (AdsNetworksSystem::SupportedAdsNetwork{2, "B"}));
    EXPECT_EQ(networks[1], (AdsNetworksSystem::SupportedAdsNetwork{1, "A"}));
    EXPECT_EQ(networks[2], (AdsNetworksSystem::SupportedAdsNetwork{3, "C"}));
    auto interstitials = system.GetSupportedAdsNetworksForType("interstitial");
    ASSERT_EQ(interstitials.size(), 2u);
    EXPECT_EQ(interstitials[1].NetworkName, "B-again");

    engine::LogCapture cap;
    EXPECT_TRUE(system.GetSupportedAdsNetworksForType("banner").empty());
    EXPECT_EQ(system.NextAdNetworkForType("banner"), (AdsNetworksSystem::SupportedAdsNetwork{-1, ""}));
    // The list query and the pick by name each log the line once, which makes two.
    EXPECT_EQ(cap.Count("couldn't find ad type by name: banner"), 2);
    EXPECT_EQ(system.NextAdNetworkForType(99), (AdsNetworksSystem::SupportedAdsNetwork{-1, ""}));
    EXPECT_TRUE(cap.Contains("couldn't find ad type by id."));
}

// Each case: the metadata, the interstitial networks, and a script of steps: "N" asks for the next
// network, "F"/"S" report a failure/success of the network answered last. `expected` lists the answers.
struct StrategyCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> meta;
    std::vector<AdsNetworkInfo> networks;
    const char* script;
    // Names separated by spaces, one for each "N"; "-" stands for an empty network name, meaning
    // no network was found.
    const char* expected;
};

TEST(LurvanMediation, ShowStrategiesOverTablesOfNetworkCounts) {
    // In the worked example the lightest network goes first: C has count 2, B has no key and so
    // counts 1, and A has 0 and is skipped, giving C C B and then the same again. With a failure
    // after the first C, the answer moves to B although C had one turn left. In the strategy 3
    // case a failure of the heaviest network wraps round to the lightest.
    const StrategyCase cases[] = {
        {"1: round robin, heaviest first, equal weights in order", {{"show_type", "1"}},
         {Net(1, "five-a", 5), Net(2, "one", 1), Net(3, "five-b", 5)}, "N N N N F N", "five-a five-b one five-a five-b"},
        {"2: worked example", {{"show_type", "2"}, {"C", "2"}, {"A", "0"}},
         {Net(1, "A", 3), Net(2, "B", 2), Net(3, "C", 1)}, "N N N N N N N", "C C B C C B C"},
        {"2: a failure moves on", {{"show_type", "2"}, {"C", "2"}, {"A", "0"}},
         {Net(1, "A", 3), Net(2, "B", 2), Net(3, "C", 1)}, "N F N", "C B"},
        {"2: unreadable count is 0, missing key is 1", {{"show_type", "2"}, {"C", "x"}},
         {Net(1, "A", 3), Net(3, "C", 1)}, "N N N", "A A A"},
        {"2: every count 0 ends with no network", {{"show_type", "2"}, {"A", "0"}, {"B", "0"}, {"C", "-3"}},
         {Net(1, "A", 3), Net(2, "B", 2), Net(3, "C", 1)}, "N N", "- -"},
        {"2: counts 0 then one network left", {{"show_type", "2"}, {"A", "0"}, {"B", "3"}},
         {Net(1, "A", 3), Net(2, "B", 2)}, "N N N N", "B B B B"},
        {"3: lightest until it fails, success starts over", {{"show_type", "3"}},
         {Net(1, "heavy", 3), Net(2, "light", 1)}, "N N F N S N F N F N", "light light heavy light heavy light"},
        {"unknown show_type 7 is random", {{"show_type", "7"}}, {Net(1, "only", 1)}, "N N", "only only"},
        {"negative show_type is random", {{"show_type", "-1"}}, {Net(1, "only", 1)}, "N", "only"},
        {"0: a weight of 0 is never picked", {{"show_type", "0"}}, {Net(1, "zero", 0)}, "N N", "- -"},
    };
    for (const StrategyCase& c : cases) {
        SCOPED_TRACE(c.name);
        lurvantest::SdkScope scope;
        // Only the metadata of this document matters here. The system under test gets its networks
        // from the case, not from the default ones in the document.
        ASSERT_TRUE(lurvantest::StartWithDocument(lurvantest::ConfigWithMeta(Meta(c.meta))));
        AdsNetworksSystem system(c.networks);
        std::istringstream script(c.script);
        std::string step, answers, last;
        while (script >> step) {
            if (step == "N") {
                last = system.NextAdNetworkForType("interstitial").NetworkName;
                answers += (answers.empty() ? "" : " ") + (last.empty() ? std::string("-") : last);
            } else if (step == "F") {
                // The report names the last answer, so a script may use "F" or "S" only after an
                // "N" that found a network.
                system.ReportAdNetworkFail("interstitial", last);
            } else {
                system.ReportAdNetworkSuccess("interstitial", last);
            }
        }
        EXPECT_EQ(answers, c.expected);
    }
}

TEST(LurvanMediation, WeightedPickFollowsTheDrawAcrossTheWeights) {
    std::vector<AdsNetworkInfo> items{Net(1, "a", 1), Net(2, "zero", 0), Net(3, "b", 3)};
    RandomWeightedPicker<AdsNetworkInfo> picker(items);
    EXPECT_DOUBLE_EQ(picker.TotalWeight(), 4.0);
    struct Draw {
        float r;
        const char* name;
    };
    // Weights 1, 0 and 3 laid end to end give "a" the draws from 0 up to but not including 1,
    // "zero" none, and "b" those from 1 up to but not including 4. A draw of exactly 1 therefore
    // falls to "b".
    const Draw draws[] = {{0.f, "a"}, {0.99f, "a"}, {1.f, "b"}, {3.9f, "b"}, {4.f, nullptr}};
    for (const Draw& d : draws) {
        // The injected number is the draw itself on the scale of the total weight, not a fraction
        // between 0 and 1.
        engine::Random::InjectFloats({d.r});
        auto pick = picker.Next();
        if (d.name) {
            ASSERT_TRUE(pick) << d.r;
            EXPECT_EQ(pick->NetworkName, d.name) << d.r;
        } else {
            EXPECT_FALSE(pick) << "a draw at the very top finds nothing";
        }
    }
    // There is no SdkScope in this test to clear the injected numbers, so it does so itself.
    engine::Random::ClearInjected();
}

TEST(LurvanMediation, FacadeAnswersAsEmptyBeforeStartUp) {
    lurvantest::SdkScope scope;
    EXPECT_TRUE(Lurvan::SupportedAdsTypes().empty());
    EXPECT_TRUE(Lurvan::SupportedAdsNetworks().empty());
    EXPECT_TRUE(Lurvan::GetSupportedAdsNetworksForType("interstitial").empty());
    EXPECT_EQ(Lurvan::NextAdNetworkForType("interstitial"), (AdsNetworksSystem::SupportedAdsNetwork{-1, ""}));
    EXPECT_EQ(Lurvan::NextAdNetworkForType(1), (AdsNetworksSystem::SupportedAdsNetwork{-1, ""}));
    EXPECT_FALSE(Lurvan::IsAdTypeSupported("interstitial"));
    // Has no result to check; the call just has to be harmless while no configuration is loaded.
    Lurvan::ReportAdNetworkFail("interstitial", "x");

    ASSERT_TRUE(lurvantest::StartWithDocument(lurvantest::kGoodConfig));
    EXPECT_TRUE(Lurvan::IsAdTypeSupported("interstitial"));
    EXPECT_TRUE(Lurvan::IsAdTypeSupported("video"));
    // Type names are matched with case, so "Video" is not the configured "video".
    EXPECT_FALSE(Lurvan::IsAdTypeSupported("Video"));
    EXPECT_TRUE(Lurvan::IsAdNetworkSupported("AdsNetworkSdk"));
    EXPECT_EQ(Lurvan::NextAdNetworkForType("video").NetworkName, "AdsNetworkSdk");
}

}  // namespace
