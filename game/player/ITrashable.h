#pragma once

namespace engine {
class Transform;
}

// An object the trash bin may destroy; the bin asks whatever touches it.
class ITrashable {
public:
    virtual ~ITrashable() = default;
    virtual bool CanBeTrashed() = 0;
    // `trashPoint` is the bin's drop point.
    virtual void TrashIt(engine::Transform* trashPoint) = 0;
};
