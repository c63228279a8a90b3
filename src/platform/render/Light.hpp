// Lights: one directional light (the sun of the scene, with a soft shadow map) and point and spot lights
// (colour, intensity, range, cone angle). The renderer uses the brightest directional light and up to
// kMaxPointLights point and spot lights.
#pragma once

#include "platform/Object.hpp"

namespace sb {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour<Light> {
 public:
  static constexpr int kMaxPointLights = 8;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;          // point and spot: where the light has faded to nothing
  float spotAngle = 30;      // spot: full cone angle in degrees
  LightShadows shadows = LightShadows::Soft;  // directional only
  float shadowStrength = 0.6f;                // 0 no darkening .. 1 black

  bool WantsUpdate() const override { return false; }
  // The direction the light shines in (its object's forward).
  Vector3 direction() const;
};

// Light that reaches everything equally, from the sky and the ground (a soft two-colour ambient).
namespace RenderSettings {
Color ambientSkyColor();
Color ambientGroundColor();
void SetAmbient(Color sky, Color ground);
}  // namespace RenderSettings

}  // namespace sb
