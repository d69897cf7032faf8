/*
 * Turns the show type from the service metadata into a fresh strategy object owned by the caller.
 * The object comes back without networks, so its Initialize has to run before Next can name one.
 */
#include "game/services/lurvan/mediation/AdsShowBehaviourFactory.h"

#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/core/LurvanSettings.h"
#include "game/services/lurvan/mediation/AdsShowBehaviourRandom.h"
#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriority.h"
#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriorityAndForce.h"
#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriorityAndSpecified.h"

namespace lurvan {

std::unique_ptr<IAdsShowBehaviour> AdsShowBehaviourFactory::Create() {
    // Type 0 has no case of its own: it shares the default branch with values such as 7 or -1.
    int showType = 0;
    if (Lurvan::HasMetadataKey(LurvanSettings::ShowTypeKey)) showType = Lurvan::GetMetadataValue<int>(LurvanSettings::ShowTypeKey, 0);
    switch (showType) {
        case 1: return std::make_unique<AdsShowBehaviourWeightIsPriority>();
        case 2: return std::make_unique<AdsShowBehaviourWeightIsPriorityAndSpecified>();
        case 3: return std::make_unique<AdsShowBehaviourWeightIsPriorityAndForce>();
        default: return std::make_unique<AdsShowBehaviourRandom>();
    }
}

}  // namespace lurvan
