// GLSL sources of the renderer's shaders, one pair per thing drawn. Written to the subset that OpenGL ES 3.0
// also has (the version line is swapped for "#version 300 es" + precision there).
#pragma once

namespace sb::gl::shaders {

// Lit meshes: blocks, tiles, spheres; with flags also the unlit ones, sprites, lines and 3D text.
extern const char* kLitVertex;
extern const char* kLitFragment;
// Depth for the shadow map, and flat colour (occluders of the light-shaft mask).
extern const char* kShadowVertex;
extern const char* kShadowFragment;
// The deep-blue space backdrop with stars, drawn where no geometry stands.
extern const char* kBackdropVertex;
extern const char* kBackdropFragment;
// Light shafts: the sun mask, the corner table with the radial blur, and the composite, by mode.
extern const char* kShaftsVertex;
extern const char* kShaftsFragment;
// The interface: pictures, rounded shapes and text.
extern const char* kUiVertex;
extern const char* kUiFragment;

// Features of the lit shader, each compiled in by a #define when a material needs it.
enum LitFlag {
  kMainTex = 1 << 0,
  kBumpMap = 1 << 1,
  kDetail = 1 << 2,
  kEmissionMap = 1 << 3,
  kAlphaTest = 1 << 4,
  kPremultiply = 1 << 5,
  kUnlit = 1 << 6,
  kAlphaTexture = 1 << 7,  // the picture is a one-channel glyph atlas: its red is coverage
  kReceiveShadows = 1 << 8,
  kPointLights = 1 << 9,
  // Not a variant: the tiles' rim light, which the renderer gives the program as a uniform.
  kTileRim = 1 << 10,
};
constexpr int kLitFeatureCount = 10;
extern const char* const kLitFeatureNames[kLitFeatureCount];

}  // namespace sb::gl::shaders
