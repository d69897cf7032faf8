#pragma once
#include <vector>
#include <deque>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class World;

enum class EmitterShape { Cone, Sphere, Box, MeshRenderer };

// A particle source: while playing with emission on, it emits `rateOverTime` particles a second
// that live `startLifetime` seconds. The shape may be a mesh renderer (the car body being washed).
// Particles start on the shape (a cone opening along the object's forward axis, a sphere, a box
// or the renderer's bounds), fly at `startSpeed` metres a second in world space and are drawn as
// round billboards `startSize` metres across in `startColor`, fading out over their life.
class ParticleEmitter : public Behaviour {
    ENGINE_COMPONENT(ParticleEmitter)
public:
    void Play();
    void Stop();  // stops emitting; living particles fade out
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        float birth = 0.f;
    };
    const std::deque<Particle>& particles() const { return particles_; }
    // 1 at birth down to 0 at the end of its life.
    float LifeLeft(const Particle& p) const;
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float speed) { startSpeed_ = speed; }
    float startSize() const { return startSize_; }
    void SetStartSize(float size) { startSize_ = std::max(size, 0.f); }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    long long emittedTotal() const { return emittedTotal_; }

    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
    float rateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float rate) { rateOverTime_ = std::max(rate, 0.f); }
    EmitterShape shapeType() const { return shapeType_; }
    engine::MeshRenderer* shapeMeshRenderer() const { return shapeMeshRenderer_.Get(); }
    // Emits from the surface of `renderer` from now on.
    void SetShapeMeshRenderer(engine::MeshRenderer* renderer);
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = std::max(seconds, 0.f); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeBuilder<ParticleEmitter>& t);
    // The enabled ones of a world, in the order they were enabled.
    static std::vector<ParticleEmitter*> Enabled(const World* world);

private:
    // Place in the list of enabled particle emitters, so switching one off does not search it.
    SlotList<ParticleEmitter>::Place enabledPlace_;
    bool playOnAwake_ = true;
    bool looping_ = true;
    float duration_ = 5.f;
    float rateOverTime_ = 10.f;
    bool emissionEnabled_ = true;
    float startLifetime_ = 5.f;
    float startSpeed_ = 1.f;
    float startSize_ = 0.1f;
    Color startColor_ = Color::White();
    int maxParticles_ = 1000;
    EmitterShape shapeType_ = EmitterShape::Cone;
    Ref<engine::MeshRenderer> shapeMeshRenderer_;

    bool playing_ = false;
    bool autoPlayed_ = false;
    float playTime_ = 0.f;
    float clock_ = 0.f;
    double pending_ = 0.0;
    long long emittedTotal_ = 0;
    Particle Spawn() const;
    float Uniform(float min, float max) const;
    glm::vec3 OnSphere() const;
    mutable std::minstd_rand rng_{20231u};
    std::deque<Particle> particles_;  // the living ones, oldest first
};

}  // namespace engine
