/*
 * Simulates simple particles that fly straight at constant velocity. Each one remembers its birth
 * on the emitter's own clock, and its age is worked out from that. Update advances the clock,
 * removes expired particles, moves the rest and then emits new ones through Emit and Spawn. Play
 * and Stop govern only the emission over time, so particles already in the air finish their lives
 * after a stop.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(EmitterShape, {{"Cone", EmitterShape::Cone},
                                    {"Sphere", EmitterShape::Sphere},
                                    {"Box", EmitterShape::Box},
                                    {"MeshRenderer", EmitterShape::MeshRenderer}});
ENGINE_REGISTER_COMPONENT(ParticleEmitter);

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& t) {
    t.Field("playOnAwake", &ParticleEmitter::playOnAwake_);
    t.Field("looping", &ParticleEmitter::looping_);
    t.Field("duration", &ParticleEmitter::duration_);
    t.Field("rateOverTime", &ParticleEmitter::rateOverTime_);
    t.Field("emissionEnabled", &ParticleEmitter::emissionEnabled_);
    t.Field("startLifetime", &ParticleEmitter::startLifetime_);
    t.Field("startSpeed", &ParticleEmitter::startSpeed_);
    t.Field("startSize", &ParticleEmitter::startSize_);
    t.Field("startColor", &ParticleEmitter::startColor_);
    t.Field("maxParticles", &ParticleEmitter::maxParticles_);
    t.Field("shapeType", &ParticleEmitter::shapeType_);
    t.Field("shapeMeshRenderer", &ParticleEmitter::shapeMeshRenderer_);
}

namespace {
// In the order they were enabled, which is the order they are drawn in.
SlotList<ParticleEmitter>& Registry() {
    static SlotList<ParticleEmitter> all;
    return all;
}
}  // namespace

std::vector<ParticleEmitter*> ParticleEmitter::Enabled(const World* world) {
    std::vector<ParticleEmitter*> out;
    Registry().ForEach([&](ParticleEmitter* e) {
        if (e->gameObject()->world() == world) out.push_back(e);
    });
    return out;
}

void ParticleEmitter::OnEnable() {
    Registry().Add(this, enabledPlace_);
    // Automatic play happens on the first enable only; a later enable does not restart a stopped
    // emitter.
    if (playOnAwake_ && !autoPlayed_) Play();
    autoPlayed_ = true;
}

void ParticleEmitter::OnDisable() { Registry().Remove(enabledPlace_); }

float ParticleEmitter::LifeLeft(const Particle& p) const {
    // Guards the division below.
    if (startLifetime_ <= 0.f) return 0.f;
    // The lifetime is the emitter's present setting, not one stored per particle, so changing it
    // affects particles already alive. Born at 3 with a lifetime of 4, a particle has 0.75 left
    // when the clock reads 4.
    return std::clamp(1.f - (clock_ - p.birth) / startLifetime_, 0.f, 1.f);
}

// Where particles start is only for the eye: it draws from the emitter's own generator, so
// particles never shift the game's random sequence.
float ParticleEmitter::Uniform(float min, float max) const {
    std::uniform_real_distribution<float> d(min, max);
    return d(rng_);
}

glm::vec3 ParticleEmitter::OnSphere() const {
    // Draws points in a cube until one falls inside the unit ball, then scales it to length 1.
    // Scaling every cube point instead would favour the corners. The lower bound avoids dividing
    // by a length near zero.
    for (;;) {
        glm::vec3 v(Uniform(-1.f, 1.f), Uniform(-1.f, 1.f), Uniform(-1.f, 1.f));
        const float l = glm::length(v);
        if (l > 0.01f && l <= 1.f) return v / l;
    }
}

ParticleEmitter::Particle ParticleEmitter::Spawn() const {
    const Transform* t = transform();
    Particle p;
    p.birth = clock_;
    glm::vec3 direction = t->forward();
    switch (shapeType_) {
        case EmitterShape::Cone: {
            // Within 25 degrees of the forward axis.
            const float angle = Uniform(0.f, 6.2831853f), radius = std::sqrt(Uniform(0.f, 1.f)) * 0.47f;
            // The offset lies on a disc one unit ahead, so the rim at 0.47 is about 25 degrees off
            // the axis. The square root spreads points evenly over the disc; without it they would
            // crowd towards the middle.
            const glm::vec2 spread(std::cos(angle) * radius, std::sin(angle) * radius);
            direction = glm::normalize(t->forward() + t->right() * spread.x + t->up() * spread.y);
            p.position = t->position();
            break;
        }
        case EmitterShape::Sphere:
            direction = OnSphere();
            // Starts on the surface and flies outward. Only the x scale counts: a scale of 2 gives
            // a radius of 1.
            p.position = t->position() + direction * 0.5f * t->lossyScale().x;
            break;
        case EmitterShape::Box: {
            const glm::vec3 local(Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f));
            // The transform scales and turns the unit box; the direction stays the emitter's
            // forward axis.
            p.position = t->TransformPoint(local);
            break;
        }
        case EmitterShape::MeshRenderer:
            if (const auto* r = shapeMeshRenderer_.Get()) {
                const Bounds b = r->bounds();
                const glm::vec3 f(Uniform(0.f, 1.f), Uniform(0.f, 1.f), Uniform(0.f, 1.f));
                // A random point anywhere in the renderer's world box, not on the surface of its
                // mesh.
                p.position = b.min() + (b.max() - b.min()) * f;
                direction = OnSphere();
            } else {
                p.position = t->position();
            }
            break;
    }
    p.velocity = direction * startSpeed_;
    return p;
}

void ParticleEmitter::Play() {
    // Calling this while playing changes nothing, so the duration is not restarted.
    if (!playing_) {
        playing_ = true;
        playTime_ = 0.f;
    }
}

void ParticleEmitter::Stop() {
    playing_ = false;
    // Drops the fraction of a particle still owed, so the next Play starts from zero.
    pending_ = 0.0;
}

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        // At the limit the rest of the request is dropped, not kept for later.
        if (static_cast<int>(particles_.size()) >= maxParticles_) break;
        particles_.push_back(Spawn());
        ++emittedTotal_;
    }
}

void ParticleEmitter::SetShapeMeshRenderer(engine::MeshRenderer* renderer) {
    shapeMeshRenderer_ = renderer;
    shapeType_ = EmitterShape::MeshRenderer;
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    // Particles are added in order of birth and share one lifetime, so the oldest is in front and
    // removal can stop at the first one still alive.
    clock_ += dt;
    while (!particles_.empty() && clock_ - particles_.front().birth >= startLifetime_) particles_.pop_front();
    // Moving comes before emitting, so a new particle is first shown where it spawned.
    for (auto& particle : particles_) particle.position += particle.velocity * dt;
    if (!playing_) return;
    playTime_ += dt;
    if (emissionEnabled_) {
        // Carries the fraction between steps so low rates still emit: 25 per second over 0.1 s
        // owes 2.5, emits 2 and keeps 0.5, and the next step emits 3.
        pending_ += static_cast<double>(rateOverTime_) * dt;
        int whole = static_cast<int>(std::floor(pending_));
        pending_ -= whole;
        Emit(whole);
    }
    // Tested after emission, so the step that reaches the duration still emits its share.
    if (!looping_ && playTime_ >= duration_) Stop();
}

}  // namespace engine
