#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

// A reference to one entry of a string table. StringChanged delivers the new text whenever the
// selected locale changes (and when the localization system finishes initialising), so a label
// can keep itself in the player's language. A copy refers to the same entry but has its own,
// empty, StringChanged.
class LocalizedString {
public:
    LocalizedString();
    LocalizedString(std::string table, std::string key);
    LocalizedString(const LocalizedString& other);
    LocalizedString& operator=(const LocalizedString& other);
    ~LocalizedString();

    const std::string& TableReference() const { return table_; }
    const std::string& EntryReference() const { return key_; }
    bool IsEmpty() const { return key_.empty(); }
    // Points at another entry; listeners get its text at once.
    void SetReference(std::string table, std::string key);

    std::string GetLocalizedString() const;

    Event<const std::string&> StringChanged;

private:
    void Refresh();

    std::string table_, key_;
    EventToken token_ = 0;
};

}  // namespace engine
