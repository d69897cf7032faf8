/*
 * Answers each message box request by logging an error and returning; no dialog opens and no
 * button press is reported, so callers must not wait for an answer.
 */
#include "game/monetisation/consent/NativeMessages/NullMessages.h"

#include "engine/core/Log.h"

namespace NativeMessages {
namespace {
void NotSupported() { engine::Log::Error("Native Messages not supported on this platform!"); }
}  // namespace

void NullMessages::ShowDialog(const std::string&, const std::string&, const std::string&, const std::string&) {
    NotSupported();
}
void NullMessages::ShowMessage(const std::string&, const std::string&, const std::string&) { NotSupported(); }
void NullMessages::HideAllPopUps() { NotSupported(); }

}  // namespace NativeMessages
