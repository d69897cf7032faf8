/*
 * Turns the advertising result codes into fixed upper-case names. The views point at string
 * literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "engine/sdk/AdResults.h"

namespace engine {

std::string_view ToString(AdInitError error) {
    switch (error) {
        case AdInitError::InternalError: return "INTERNAL_ERROR";
        case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
        // Takes Unknown and also any value without a case of its own, so an enumerator added later
        // reads as "UNKNOWN" until it gets a case here.
        default: return "UNKNOWN";
    }
}
std::string_view ToString(AdLoadError error) {
    switch (error) {
        case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
        case AdLoadError::InternalError: return "INTERNAL_ERROR";
        case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdLoadError::NoFill: return "NO_FILL";
        case AdLoadError::Timeout: return "TIMEOUT";
        default: return "UNKNOWN";
    }
}
std::string_view ToString(AdShowError error) {
    switch (error) {
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotReady: return "NOT_READY";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdShowError::InternalError: return "INTERNAL_ERROR";
        default: return "UNKNOWN";
    }
}
std::string_view ToString(AdShowCompletion state) {
    switch (state) {
        case AdShowCompletion::Completed: return "COMPLETED";
        case AdShowCompletion::Skipped: return "SKIPPED";
        // Completed and Skipped are named above, so an unexpected state is never reported as a
        // watched advert.
        default: return "UNKNOWN";
    }
}

}  // namespace engine
