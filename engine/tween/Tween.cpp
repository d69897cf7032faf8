/*
 * Creates the tweens that game code asks for and holds the classes that carry them out. A factory
 * checks its transform, builds a TweenCore subclass, binds it to the transform and gives it to the
 * current world's TweenSystem, returning a handle. Subclasses that depend on the target's state
 * read it in Startup, not in the constructor, so a tween waiting in a sequence begins from where
 * earlier ones left the object. Apply then writes the value for an eased progress and a loop
 * number.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/EnumRegistry.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

// Negative, NaN and infinite lengths become 0, so LoopDuration is finite and not negative for the
// tweens built here.
double Seconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.0; }

TweenSystem* System() {
    World* world = World::Current();
    if (!world) {
        Log::Error("A tween was started with no world running; it is ignored");
        return nullptr;
    }
    return &world->GetSystem<TweenSystem>();
}

// Shares the core between the system and the returned handle. Without a world the core is dropped
// and the handle is empty. The factories call Bind first, so the system receives a core that
// already knows its target.
template <class Core>
TweenHandle Start(std::shared_ptr<Core> core) {
    TweenSystem* system = System();
    if (!system) return {};
    system->Add(core);
    return TweenHandle(std::move(core));
}

// A tween on a transform is known by the transform and its game object, and dies with them.
void Bind(TweenCore& core, Transform* t) {
    core.target = t;
    core.targetOwner = t->gameObject();
    // The lifetime link is what LinksAlive can test later; the subclasses keep a raw Transform
    // pointer and do not check it themselves.
    core.AddLink(t->GetLifetime());
}

// Covers only the moment of creation; `what` names the kind of tween in the log.
bool Check(Transform* t, const char* what) {
    if (t && t->IsAlive()) return true;
    Log::Error(std::string("A ") + what + " tween was given no transform; it is ignored");
    return false;
}

// One class for five properties. Position and scale kinds use from_ and to_; rotation kinds use
// qFrom_ and delta_.
class TransformTween final : public TweenCore {
public:
    enum class Kind { Position, LocalPosition, Rotation, LocalRotation, Scale };
    TransformTween(Transform* t, Kind kind, glm::vec3 to, glm::quat rotationTo, double seconds)
        : t_(t), kind_(kind), to_(to), qTo_(rotationTo), duration_(seconds) {}

    double LoopDuration() const override { return duration_; }
    void Startup() override {
        switch (kind_) {
            case Kind::Position: from_ = t_->position(); break;
            case Kind::LocalPosition: from_ = t_->localPosition(); break;
            case Kind::Scale: from_ = t_->localScale(); break;
            case Kind::Rotation: qFrom_ = t_->rotation(); break;
            case Kind::LocalRotation: qFrom_ = t_->localRotation(); break;
        }
        // The turn from start to target, measured in the start's own frame, so qFrom_ * delta_
        // gives the target. The vector kinds never read it.
        delta_ = glm::normalize(glm::inverse(qFrom_) * qTo_);
    }
    void Apply(float e, int loop) override {
        // Whole steps from earlier loops plus progress in this one. Nothing is clamped: going from
        // 2 to 4, k = 1.1 gives 4.2 and k = 2.5 gives 7.
        float k = Offset(loop) + e;
        switch (kind_) {
            case Kind::Position: t_->SetPosition(from_ + (to_ - from_) * k); break;
            case Kind::LocalPosition: t_->SetLocalPosition(from_ + (to_ - from_) * k); break;
            case Kind::Scale: t_->SetLocalScale(from_ + (to_ - from_) * k); break;
            case Kind::Rotation: t_->SetRotation(Turn(loop, e)); break;
            case Kind::LocalRotation: t_->SetLocalRotation(Turn(loop, e)); break;
        }
    }

private:
    // Applies the whole turns of earlier loops first, then part of one more: with a delta of 90
    // degrees, an offset of 2 and e = 0.5 the result is 225 degrees from the start. slerp takes
    // the shorter way round, so a 270 degree turn runs 90 degrees the other way.
    glm::quat Turn(int loop, float e) const {
        glm::quat base = qFrom_;
        if (float n = Offset(loop); n > 0.f) base = qFrom_ * glm::pow(delta_, n);
        return glm::normalize(base * glm::slerp(glm::quat(1, 0, 0, 0), delta_, e));
    }

    Transform* t_;
    Kind kind_;
    glm::vec3 from_{0.f}, to_;
    glm::quat qFrom_{1, 0, 0, 0}, qTo_, delta_{1, 0, 0, 0};
    double duration_;
};

// Moves in a straight line in world space and adds the hops to y. At least one hop is made,
// whatever count is passed.
class JumpTween final : public TweenCore {
public:
    JumpTween(Transform* t, glm::vec3 to, float power, int jumps, double seconds)
        : t_(t), to_(to), power_(power), jumps_(std::max(1, jumps)), duration_(seconds) {}
    double LoopDuration() const override { return duration_; }
    void Startup() override { from_ = t_->position(); }
    void Apply(float e, int loop) override {
        glm::vec3 p = from_ + (to_ - from_) * (Offset(loop) + e);
        // Each hop is a parabola: up while slowing, down while speeding up.
        float hop = e * static_cast<float>(jumps_);
        // The fraction within the current hop. With two jumps, e = 0.25 gives f = 0.5, the top,
        // where 4 * f * (1 - f) is 1 and the height equals power_; e = 0.5 gives f = 0, back on
        // the line.
        float f = hop - std::floor(hop);
        // An ease that overshoots would otherwise begin another hop beyond either end.
        if (e >= 1.f || e <= 0.f) f = 0.f;
        p.y += power_ * 4.f * f * (1.f - f);
        t_->SetPosition(p);
    }

private:
    Transform* t_;
    glm::vec3 from_{0.f}, to_;
    float power_;
    int jumps_;
    double duration_;
};

// Shakes a local property around its start value and returns to it. The loop number is ignored, so
// no loop drifts away from the start, whatever the loop type.
class PunchTween final : public TweenCore {
public:
    enum class Kind { Position, Scale, Rotation };
    PunchTween(Transform* t, Kind kind, glm::vec3 punch, double seconds, int vibrato, float elasticity)
        : t_(t), kind_(kind), punch_(punch), duration_(seconds),
          swings_(std::max(2, static_cast<int>(static_cast<double>(vibrato) * seconds))),
          elasticity_(std::clamp(elasticity, 0.f, 1.f)) {}
    double LoopDuration() const override { return duration_; }
    void Startup() override {
        if (kind_ == Kind::Position) from_ = t_->localPosition();
        else if (kind_ == Kind::Scale) from_ = t_->localScale();
        else qFrom_ = t_->localRotation();
    }
    void Apply(float e, int) override {
        glm::vec3 offset = punch_ * Swing(std::clamp(e, 0.f, 1.f));
        if (kind_ == Kind::Position) t_->SetLocalPosition(from_ + offset);
        else if (kind_ == Kind::Scale) t_->SetLocalScale(from_ + offset);
        else t_->SetLocalRotation(qFrom_ * EulerToQuat(offset));
    }

private:
    // Out to the full punch, then back and forth with a shrinking reach, then home.
    float Reach(int i) const {
        // Gives the turning point that ends swing i. With 5 swings and elasticity 1 they are 1,
        // -0.8, 0.6, -0.4 and 0. Elasticity scales only the odd, opposite ones, so at 0 the punch
        // never crosses to the other side.
        if (i < 0) return 0.f;
        if (i == 0) return 1.f;
        if (i >= swings_ - 1) return 0.f;
        float decay = static_cast<float>(swings_ - i) / static_cast<float>(swings_);
        return i % 2 == 1 ? -elasticity_ * decay : decay;
    }
    float Swing(float e) const {
        if (e >= 1.f) return 0.f;
        // Moves evenly between the turning points of the previous and current swing. With 5 swings
        // and elasticity 1, e = 0.3 gives x = 1.5, halfway from 1 to -0.8, which is 0.1.
        float x = e * static_cast<float>(swings_);
        int i = static_cast<int>(x);
        float f = x - static_cast<float>(i);
        return Reach(i - 1) + (Reach(i) - Reach(i - 1)) * f;
    }

    Transform* t_;
    Kind kind_;
    glm::vec3 punch_, from_{0.f};
    glm::quat qFrom_{1, 0, 0, 0};
    double duration_;
    int swings_;
    float elasticity_;
};

// Turns the points into a chain of samples with running distances, then places the target by
// distance travelled. Equal steps of progress therefore cover equal lengths, however unevenly the
// points are spaced.
class PathTween final : public TweenCore {
public:
    PathTween(Transform* t, std::vector<glm::vec3> points, double seconds, PathType type, PathMode mode,
              int resolution, bool orient)
        : t_(t), given_(std::move(points)), duration_(seconds), type_(type), mode_(mode),
          resolution_(std::clamp(resolution, 1, 100)), orient_(orient) {}
    double LoopDuration() const override { return duration_; }

    void Startup() override {
        // The current position is always waypoint 0. The first given point is therefore waypoint
        // 1, unless it coincides with the start and is left out.
        std::vector<glm::vec3> points{t_->position()};
        for (size_t i = 0; i < given_.size(); ++i) {
            // A path that starts where the target already is does not repeat that point.
            if (i == 0 && glm::length(given_[0] - points[0]) < 1e-5f) continue;
            points.push_back(given_[i]);
        }
        const size_t n = points.size();
        samples_.clear();
        waypoints_.clear();
        // Two points or fewer leave no curve to shape, so the points serve as samples directly.
        if (type_ == PathType::Linear || n < 3) {
            samples_ = points;
            for (size_t i = 0; i < n; ++i) waypoints_.push_back(i);
        } else {
            for (size_t i = 0; i + 1 < n; ++i) {
                // The end points stand in for their missing neighbours. At s = 0 the formula below
                // gives exactly p1, so the curve passes through each waypoint.
                const glm::vec3& p0 = points[i == 0 ? 0 : i - 1];
                const glm::vec3& p1 = points[i];
                const glm::vec3& p2 = points[i + 1];
                const glm::vec3& p3 = points[std::min(i + 2, n - 1)];
                waypoints_.push_back(samples_.size());
                // Stops short of s = 1, because the next segment begins with that point; the last
                // point is added after the loop. Three points at resolution 10 give 21 samples,
                // with waypoints at 0, 10 and 20.
                for (int k = 0; k < resolution_; ++k) {
                    float s = static_cast<float>(k) / static_cast<float>(resolution_);
                    samples_.push_back(0.5f * (2.f * p1 + (p2 - p0) * s + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * s * s +
                                               (3.f * p1 - p0 - 3.f * p2 + p3) * s * s * s));
                }
            }
            waypoints_.push_back(samples_.size());
            samples_.push_back(points.back());
        }
        // distance_[i] is the length from the first sample to sample i. It never decreases, which
        // the binary search in At relies on.
        distance_.assign(samples_.size(), 0.f);
        for (size_t i = 1; i < samples_.size(); ++i)
            distance_[i] = distance_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
        start_ = samples_.front();
        end_ = samples_.back();
        lastLoop_ = -1;
    }

    void Apply(float e, int loop) override {
        const float total = distance_.back();
        // Clamped, so an overshooting ease waits at the end of the path instead of leaving it.
        const float d = std::clamp(e, 0.f, 1.f) * total;
        // Moves the whole path on by its start-to-end distance for each step of the loop offset.
        glm::vec3 offset = (end_ - start_) * Offset(loop);
        t_->SetPosition(At(d) + offset);
        if (orient_ && mode_ != PathMode::Ignore && total > 0.f) Face(d, total, Reversed(loop));
        // Last, so the callback sees the target already placed and turned.
        if (onWaypoint) Waypoints(d, loop);
    }

private:
    // Finds the first sample beyond d and interpolates from the one before it. With distances 0, 2
    // and 5, d = 3 lies a third of the way from sample 1 to sample 2.
    glm::vec3 At(float d) const {
        auto it = std::upper_bound(distance_.begin(), distance_.end(), d);
        if (it == distance_.begin()) return samples_.front();
        if (it == distance_.end()) return samples_.back();
        size_t j = static_cast<size_t>(it - distance_.begin());
        float span = distance_[j] - distance_[j - 1];
        float f = span > 0.f ? (d - distance_[j - 1]) / span : 0.f;
        return samples_[j - 1] + (samples_[j] - samples_[j - 1]) * f;
    }
    void Face(float d, float total, bool reversed) {
        float ahead = std::max(total * 0.01f, 1e-4f);
        // Near the end there is nothing ahead to look at, so the direction comes from a point just
        // behind.
        glm::vec3 dir = d + ahead <= total ? At(d + ahead) - At(d) : At(d) - At(std::max(0.f, d - ahead));
        if (reversed) dir = -dir;
        if (mode_ == PathMode::TopDown2D) dir.y = 0.f;
        // With no usable direction, as when a flattened path goes straight up, the target keeps
        // its rotation.
        if (glm::length(dir) < 1e-6f) return;
        if (mode_ == PathMode::Sidescroller2D) {
            float angle = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
            t_->SetRotation(EulerToQuat({0.f, 0.f, angle}));
        } else {
            t_->SetRotation(LookRotation(glm::normalize(dir)));
        }
    }
    // Reports each point the play head passes, in the order it passes them.
    void Waypoints(float d, int loop) {
        const bool reversed = Reversed(loop);
        if (loop != lastLoop_) {
            lastLoop_ = loop;
            // Starts outside the path, so that the point at its very beginning, or at its end when
            // reversed, counts as crossed.
            lastDistance_ = reversed ? distance_.back() + 1.f : -1.f;
        }
        std::vector<int> passed;
        for (size_t i = 0; i < waypoints_.size(); ++i) {
            float w = distance_[waypoints_[i]];
            // Excludes the last position and includes the new one, so no point is reported twice
            // in a row. With points at 0, 2 and 5, a first step to 3 reports 0 and 1, the indices
            // of the first two.
            bool crossed = d >= lastDistance_ ? (w > lastDistance_ && w <= d) : (w < lastDistance_ && w >= d);
            if (crossed) passed.push_back(static_cast<int>(i));
        }
        if (d < lastDistance_) std::reverse(passed.begin(), passed.end());
        // Stored before the callbacks run, so this state is already up to date if one of them
        // leads back here.
        lastDistance_ = d;
        for (int i : passed) {
            onWaypoint(i);
            if (dead) return;
        }
    }

    Transform* t_;
    std::vector<glm::vec3> given_;
    double duration_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    bool orient_;
    std::vector<glm::vec3> samples_;
    std::vector<float> distance_;
    std::vector<size_t> waypoints_;
    glm::vec3 start_{0.f}, end_{0.f};
    int lastLoop_ = -1;
    float lastDistance_ = -1.f;
};

// Needs no Startup, since both ends are given. It has no target either: whatever the setter
// captures must stay alive while the tween can run.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(T from, T to, double seconds, std::function<void(T)> setter)
        : from_(from), to_(to), duration_(seconds), setter_(std::move(setter)) {}
    double LoopDuration() const override { return duration_; }
    void Apply(float e, int loop) override {
        if (setter_) setter_(Mix(from_, to_, Offset(loop) + e));
    }

private:
    static T Mix(const T& a, const T& b, float k) {
        // Colours are mixed channel by channel, alpha included, without clamping, so an
        // overshooting ease can push a channel past its ends.
        if constexpr (std::is_same_v<T, Color>)
            return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
        else
            return a + (b - a) * k;
    }
    T from_, to_;
    double duration_;
    std::function<void(T)> setter_;
};

// Has only a length and writes nothing; its use lies in the completion callback or in filling
// time.
class DelayTween final : public TweenCore {
public:
    explicit DelayTween(double seconds) : duration_(seconds) {}
    double LoopDuration() const override { return duration_; }

private:
    double duration_;
};

TweenHandle TransformTo(Transform* t, TransformTween::Kind kind, glm::vec3 to, glm::quat q, float seconds,
                        const char* what) {
    if (!Check(t, what)) return {};
    auto core = std::make_shared<TransformTween>(t, kind, to, q, Seconds(seconds));
    Bind(*core, t);
    return Start(std::move(core));
}

TweenHandle Punch(Transform* t, PunchTween::Kind kind, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    if (!Check(t, "punch")) return {};
    auto core = std::make_shared<PunchTween>(t, kind, punch, Seconds(seconds), vibrato, elasticity);
    core->ease = Ease::Linear;  // the swings already slow down; an ease would bunch them up
    Bind(*core, t);
    return Start(std::move(core));
}

}  // namespace

TweenHandle Move(Transform* t, glm::vec3 to, float seconds) {
    return TransformTo(t, TransformTween::Kind::Position, to, {}, seconds, "move");
}
TweenHandle LocalMove(Transform* t, glm::vec3 to, float seconds) {
    return TransformTo(t, TransformTween::Kind::LocalPosition, to, {}, seconds, "local move");
}
TweenHandle Rotate(Transform* t, glm::vec3 eulerTo, float seconds) {
    // The angles become an orientation, so whole turns are lost: from 0, a target of 360 degrees
    // does not turn at all.
    return TransformTo(t, TransformTween::Kind::Rotation, {}, EulerToQuat(eulerTo), seconds, "rotate");
}
TweenHandle LocalRotate(Transform* t, glm::vec3 eulerTo, float seconds) {
    return TransformTo(t, TransformTween::Kind::LocalRotation, {}, EulerToQuat(eulerTo), seconds, "local rotate");
}
TweenHandle Scale(Transform* t, glm::vec3 to, float seconds) {
    return TransformTo(t, TransformTween::Kind::Scale, to, {}, seconds, "scale");
}
TweenHandle Scale(Transform* t, float to, float seconds) { return Scale(t, glm::vec3(to), seconds); }

TweenHandle Jump(Transform* t, glm::vec3 to, float power, int jumps, float seconds) {
    if (!Check(t, "jump")) return {};
    auto core = std::make_shared<JumpTween>(t, to, power, jumps, Seconds(seconds));
    Bind(*core, t);
    return Start(std::move(core));
}

TweenHandle PunchPosition(Transform* t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, PunchTween::Kind::Position, punch, seconds, vibrato, elasticity);
}
TweenHandle PunchScale(Transform* t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, PunchTween::Kind::Scale, punch, seconds, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform* t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, PunchTween::Kind::Rotation, punch, seconds, vibrato, elasticity);
}

TweenHandle Path(Transform* t, std::vector<glm::vec3> points, float seconds, PathType type, PathMode mode,
                 int resolution, bool orient) {
    if (!Check(t, "path")) return {};
    auto core = std::make_shared<PathTween>(t, std::move(points), Seconds(seconds), type, mode, resolution, orient);
    Bind(*core, t);
    return Start(std::move(core));
}

TweenHandle Value(float from, float to, float seconds, std::function<void(float)> setter) {
    return Start(std::make_shared<ValueTween<float>>(from, to, Seconds(seconds), std::move(setter)));
}
TweenHandle Value(glm::vec3 from, glm::vec3 to, float seconds, std::function<void(glm::vec3)> setter) {
    return Start(std::make_shared<ValueTween<glm::vec3>>(from, to, Seconds(seconds), std::move(setter)));
}
TweenHandle Value(Color from, Color to, float seconds, std::function<void(Color)> setter) {
    return Start(std::make_shared<ValueTween<Color>>(from, to, Seconds(seconds), std::move(setter)));
}

TweenHandle Delay(float seconds, std::function<void()> done) {
    TweenHandle h = Start(std::make_shared<DelayTween>(Seconds(seconds)));
    if (done) h.OnComplete(std::move(done));
    return h;
}

// The new sequence is empty and already in the system, so it has to be filled before it starts.
// Children come from their own factories, and Insert takes them over by marking them nested.
SequenceHandle Sequence() {
    TweenSystem* system = System();
    if (!system) return {};
    auto core = std::make_shared<SequenceCore>();
    core->ease = Ease::Linear;
    system->Add(core);
    return SequenceHandle(std::move(core));
}

int KillAll(const Object* target, bool complete) {
    World* world = World::Current();
    // FindSystem may give null, and that counts as nothing to kill; no error is logged here for a
    // missing world, unlike when a tween is started.
    auto* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->KillAll(target, complete) : 0;
}

bool IsTweening(const Object* target) {
    World* world = World::Current();
    auto* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system && system->IsTweening(target);
}

// A new enumerator needs its own pair in these tables before it can be found by name.
ENGINE_REGISTER_ENUM(LoopType, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo},
                                {"Incremental", LoopType::Incremental}});
ENGINE_REGISTER_ENUM(PathType, {{"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom}});
ENGINE_REGISTER_ENUM(PathMode, {{"Ignore", PathMode::Ignore}, {"Full3D", PathMode::Full3D},
                                {"TopDown2D", PathMode::TopDown2D}, {"Sidescroller2D", PathMode::Sidescroller2D}});

}  // namespace engine::tween
