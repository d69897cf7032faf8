/*
 * Works out from the saved number of enlargements whether a store section is bought or next in
 * line.
 */
#include "game/store/SectionData.h"

#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"

ENGINE_REGISTER_ASSET(SectionData);

void SectionData::Reflect(engine::TypeBuilder<SectionData>& t) {
    t.Field("sectionId", &SectionData::sectionId);
    t.Field("price", &SectionData::price);
    t.Field("requiredStoreLevel", &SectionData::requiredStoreLevel);
}

std::string SectionData::GetName() {
    // Ids count from 0 and the shown number from 1.
    return LocalizationManager::GetLocalizedString("UI_SECTION") + " " + std::to_string(sectionId + 1);
}

namespace {
int Enlargements() {
    DataSaver* saver = DataSaver::Instance;
    return saver ? saver->GetStoreEnlargements() : 0;
}
}  // namespace

bool SectionData::IsUnlocked() { return sectionId < Enlargements(); }

bool SectionData::HasEnoughLevel() {
    DataSaver* saver = DataSaver::Instance;
    return saver && saver->GetStoreLevel() >= requiredStoreLevel;
}

// With 2 enlargements, sections 0 and 1 are bought, section 2 passes here as the next one and
// section 3 does not.
bool SectionData::HasEnoughSection() { return Enlargements() >= sectionId; }
