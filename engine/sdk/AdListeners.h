/*
 * Declares the result codes of the advertising service, their text forms and the listener
 * interfaces for starting up, loading and showing. A request reports back through one listener,
 * where failures carry a code for the program to branch on and a message for people to read. With
 * the desktop service, a show that fails gets only OnShowFailure, while one that opens gets
 * OnShowStart, a click callback per click, and then OnShowComplete.
 */
#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class AdInitError { Unknown, InternalError, InvalidArgument };
enum class AdLoadError { Unknown, NotInitialized, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError { Unknown, NotInitialized, NotReady, AlreadyShowing, VideoPlayerError, InvalidArgument, InternalError };
enum class AdShowCompletion { Completed, Skipped, Unknown };

std::string_view ToString(AdInitError error);
std::string_view ToString(AdLoadError error);
std::string_view ToString(AdShowError error);
std::string_view ToString(AdShowCompletion state);

// Callbacks of the advertising service. They arrive on the main thread in the frame loop, never
// inside the call that caused them.
class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    // Skipped also arrives here rather than as a failure, so check `state` before granting a
    // reward.
    virtual void OnShowComplete(const std::string& placementId, AdShowCompletion state) = 0;
};

}  // namespace engine
