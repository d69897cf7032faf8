#pragma once
#include "game/monetisation/consent/NativeMessages/IMessages.h"

namespace NativeMessages {

// Desktop builds have no native message boxes: every request only says so in the log.
class NullMessages : public IMessages {
public:
    void ShowDialog(const std::string& title, const std::string& message, const std::string& yes,
                    const std::string& no) override;
    void ShowMessage(const std::string& title, const std::string& message, const std::string& ok) override;
    void HideAllPopUps() override;
};

}  // namespace NativeMessages
