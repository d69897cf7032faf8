#pragma once

// An object that writes its own state into the save model. With `force` the file is written
// now; otherwise the change waits for the deferred save or the next file write.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual void SaveData(bool force) = 0;
};
