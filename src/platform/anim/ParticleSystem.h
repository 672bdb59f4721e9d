#pragma once
// Burst particle effects (bubble bursts, combo stars). Particles live in world space and are
// drawn as sprites through the draw list.
//
//   auto* ps = fx->AddComponent<eng::ParticleSystem>();
//   ps->sprite = eng::LoadSprite("sprites/particle", 100);
//   ps->emitCount = 12;
//   ps->startLifetime = {0.4f, 0.6f};
//   ps->colorOverLifetime = eng::Gradient{eng::Color(1, 1, 1, 1), eng::Color(1, 0, 0, 0)};
//   ps->Play();
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace eng {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single value is a range
  constexpr FloatRange(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
  float time = 0;  // seconds after Play
  int count = 10;
};

struct Particle {
  Vec2 position;  // world
  Vec2 velocity;  // world units per second
  float age = 0;
  float lifetime = 1;
  float startSize = 0.2f;  // world units across
  Color startColor;
  float life01() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() { wantsRender_ = true; }

  // Emission: the bursts if any are given, else one burst of emitCount at Play.
  int emitCount = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 500;
  bool playOnAwake = false;  // plays whenever the object is enabled
  bool useUnscaledTime = false;

  // Each particle draws its start values from these ranges.
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{1.0f, 2.0f};
  FloatRange startSize{0.2f, 0.3f};
  Color startColor = Color::White();
  Vec2 gravity{0, 0};        // world units per second squared
  float shapeRadius = 0;     // particles start inside this circle, moving in a random direction

  // Multipliers over a particle's life (0..1): empty curve = 1; gradient multiplies startColor.
  AnimationCurve sizeOverLifetime;
  Gradient colorOverLifetime;
  void SetSizeOverLifetime(float startMultiplier, float endMultiplier) {
    sizeOverLifetime = AnimationCurve::Line(0, startMultiplier, 1, endMultiplier);
  }

  SpritePtr sprite;  // none: a plain square of the particle's colour
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Starts the bursts from the beginning; particles already alive live on.
  void Play();
  // Stops emitting; alive particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;  // world units across

  void Tick();  // one frame of simulation; called by the animation system after Update

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Render(RenderContext& ctx) override;

 private:
  void Simulate(float dt);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float playTime_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace eng
