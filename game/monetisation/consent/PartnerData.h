#pragma once
#include <string>

#include "engine/scene/TypeRegistry.h"

// A data partner listed on the consent screen, under analytics or under advertising.
struct PartnerData {
    std::string PartnerName;
    std::string PartnerPolicyLink;
    bool IsAnalyticsPartner = false;

    static void Reflect(engine::TypeBuilder<PartnerData>& t) {
        t.Field("PartnerName", &PartnerData::PartnerName);
        t.Field("PartnerPolicyLink", &PartnerData::PartnerPolicyLink);
        t.Field("IsAnalyticsPartner", &PartnerData::IsAnalyticsPartner);
    }
};
