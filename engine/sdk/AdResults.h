#pragma once
#include <string_view>

namespace engine {

// How advertising calls end when they do not simply succeed, and how a shown advert ended.
enum class AdInitError { Unknown, InternalError, InvalidArgument };
enum class AdLoadError { Unknown, NotInitialized, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError { Unknown, NotInitialized, NotReady, AlreadyShowing, VideoPlayerError, InvalidArgument, InternalError };
enum class AdShowCompletion { Completed, Skipped, Unknown };

std::string_view ToString(AdInitError error);
std::string_view ToString(AdLoadError error);
std::string_view ToString(AdShowError error);
std::string_view ToString(AdShowCompletion state);

}  // namespace engine
