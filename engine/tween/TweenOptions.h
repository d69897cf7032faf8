#pragma once

namespace engine::tween {

// How a tween with several loops repeats: from the start again, back and forth, or onwards from
// where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// The curve through a path's points.
enum class PathType { Linear, CatmullRom };

// How a path tween may turn its target to face along the path: not at all, freely, only about
// the up axis (seen from above), or only about the forward axis (seen from the side).
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

}  // namespace engine::tween
