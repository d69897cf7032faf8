/*
 * Ties a table and key to the locale event: each object subscribes on construction, looks its text
 * up afresh when asked, and passes it to its own listeners on a change.
 */
#include "engine/localization/LocalizedString.h"

#include "engine/localization/Localization.h"

namespace engine {

LocalizedString::LocalizedString() : LocalizedString(std::string(), std::string()) {}

LocalizedString::LocalizedString(std::string table, std::string key) : table_(std::move(table)), key_(std::move(key)) {
    // The callback captures this object's address, so copies delegate here to subscribe
    // themselves, and the destructor must unsubscribe.
    token_ = Localization::OnSelectedLocaleChanged.Subscribe([this] { Refresh(); });
}

LocalizedString::LocalizedString(const LocalizedString& other) : LocalizedString(other.table_, other.key_) {}

LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
    // Token and listeners stay this object's own. Unlike SetReference, assignment does not notify
    // them.
    table_ = other.table_;
    key_ = other.key_;
    return *this;
}

LocalizedString::~LocalizedString() { Localization::OnSelectedLocaleChanged.Unsubscribe(token_); }

void LocalizedString::SetReference(std::string table, std::string key) {
    table_ = std::move(table);
    key_ = std::move(key);
    Refresh();
}

std::string LocalizedString::GetLocalizedString() const {
    if (key_.empty()) return {};
    return Localization::GetString(table_, key_);
}

void LocalizedString::Refresh() {
    // Without listeners the lookup is skipped, so it cannot log a missing text nobody asked for.
    if (key_.empty() || StringChanged.Count() == 0) return;
    StringChanged.Invoke(GetLocalizedString());
}

}  // namespace engine
