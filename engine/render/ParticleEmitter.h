#pragma once
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

enum class EmitterShape { Cone, Sphere, Box, MeshRenderer };

// A particle source: while playing with emission on, it emits `rateOverTime` particles a second
// that live `startLifetime` seconds. The shape may be a mesh renderer (the car body being washed).
class ParticleEmitter : public Behaviour {
    ENGINE_COMPONENT(ParticleEmitter)
public:
    void Play();
    void Stop();  // stops emitting; living particles fade out
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled_; }
    int particleCount() const { return static_cast<int>(births_.size()); }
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
    void Update() override;
    static void Reflect(TypeBuilder<ParticleEmitter>& t);

private:
    bool playOnAwake_ = true;
    bool looping_ = true;
    float duration_ = 5.f;
    float rateOverTime_ = 10.f;
    bool emissionEnabled_ = true;
    float startLifetime_ = 5.f;
    int maxParticles_ = 1000;
    EmitterShape shapeType_ = EmitterShape::Cone;
    Ref<engine::MeshRenderer> shapeMeshRenderer_;

    bool playing_ = false;
    bool autoPlayed_ = false;
    float playTime_ = 0.f;
    float clock_ = 0.f;
    double pending_ = 0.0;
    long long emittedTotal_ = 0;
    std::deque<float> births_;  // birth times of living particles
};

}  // namespace engine
