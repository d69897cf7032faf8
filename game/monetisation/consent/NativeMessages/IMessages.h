#pragma once
#include <string>

namespace NativeMessages {

// The platform's own message boxes: a yes/no dialog and a plain message.
class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void ShowDialog(const std::string& title, const std::string& message, const std::string& yes,
                            const std::string& no) = 0;
    virtual void ShowMessage(const std::string& title, const std::string& message, const std::string& ok) = 0;
    virtual void HideAllPopUps() = 0;
};

}  // namespace NativeMessages
