#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ClipPlayer.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/GrabbedObject.h"
#include "game/player/IOpenable.h"
#include "game/player/ITrashable.h"
#include "game/store/ProductType.h"

class GeneralProduct;

// A delivery box: carried, opened and closed, trashed when empty. Product boxes and furniture
// boxes derive from it.
class CardboxGeneral : public GrabbedObject, public IOpenable, public ITrashable {
    ENGINE_COMPONENT(CardboxGeneral)
public:
    bool closed = true;
    engine::Ref<engine::ClipPlayer> Animation;  // clips "Open" and "Close"
    std::vector<engine::Ref<engine::Transform>> spots;
    engine::Ref<engine::GameObject> Lid;  // the flaps the clips show: shown while closed

    static constexpr float kTrashSeconds = 0.2f;

    static void Reflect(engine::TypeBuilder<CardboxGeneral>& t);

    virtual void Init(GeneralProduct* product, int number) {}
    virtual ProductType GetProductType() { return ProductType::StoreProduct; }
    virtual GeneralProduct* GetProductData() { return nullptr; }
    virtual int GetProductsNumber() { return 0; }
    void Close() override;
    void Open() override;
    bool IsOpened() override { return !closed; }
    // How far the box's origin (the middle of the box) sits above its bottom, in world units; 0
    // for a box without a box collider.
    float BaseHeight() const;
    virtual bool HasProducts() { return false; }

    bool CanBeTrashed() override;
    void TrashIt(engine::Transform* trashPoint) override;

    // On its way out (trashed, taken by the chute, unpacked): no longer a loose box, offers
    // nothing, and is never saved.
    bool IsRemoved() const { return removed; }
    void MarkRemoved();

    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    CardboxGeneral* AsCardbox() override { return removed ? nullptr : this; }
    void OnInteractionAction(InteractionSystem* sourceContext) override;

protected:
    bool removed = false;
};
