/*
 * Adds a gym machine's maker and a lock overlay to the shared product card. Both overrides run the
 * base version first and then cast currentProduct, which gives null for a product of another type.
 */
#include "game/ui/GymMachineEntry.h"

#include "game/station/GymMachineData.h"
#include "game/store/LicenseData.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(GymMachineEntry);

void GymMachineEntry::Reflect(engine::TypeBuilder<GymMachineEntry>& t) {
    t.Inherit<BaseProductEntry>();
    t.Field("ProductProducer", &GymMachineEntry::ProductProducer);
    t.Field("LockedView", &GymMachineEntry::LockedView);
    t.Field("LockedInfo", &GymMachineEntry::LockedInfo);
}

void GymMachineEntry::UpdateCurrentProductData() {
    BaseProductEntry::UpdateCurrentProductData();
    auto* machine = dynamic_cast<GymMachineData*>(currentProduct);
    // Writes an empty string for a product that is no gym machine, so an earlier maker does not
    // linger.
    if (ProductProducer) ProductProducer->SetText(machine ? machine->GetProducerName() : std::string());
}

void GymMachineEntry::ShowLocked(bool locked) {
    BaseProductEntry::ShowLocked(locked);
    if (LockedView) LockedView->SetActive(locked);
    auto* machine = dynamic_cast<GymMachineData*>(currentProduct);
    if (locked && machine && machine->License && LockedInfo) LockedInfo->SetText(ShopText::RequiredLicence(*machine->License));
}
