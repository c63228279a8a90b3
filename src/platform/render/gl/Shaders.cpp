#include "platform/render/gl/Shaders.hpp"

namespace sb::gl::shaders {

const char* const kLitFeatureNames[kLitFeatureCount] = {"MAIN_TEX",   "BUMP",        "DETAIL", "EMISSION_MAP",
                                                        "ALPHA_TEST", "PREMULTIPLY", "UNLIT",  "ALPHA_TEXTURE",
                                                        "SHADOWS",    "POINT_LIGHTS"};

// The lit pair is compiled per set of features in use (the #define lines the renderer puts in front), so
// each variant does only the work its material needs: the software renderer pays for every instruction. Cheap
// extras (the tiles' rim light, point lights) are uniforms instead: each variant costs a megabyte or two of
// compiled program and time before its first frame.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProj;
uniform sampler2D uShafts;      // the sun's shafts at the corners of a grid over the view (see the shafts shader)
uniform float uShaftIntensity;  // 0 where the renderer takes no shafts
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vEmission;  // one per renderer: nothing to interpolate
out vec3 vShaft;
invariant gl_Position;  // the same depth as the depth pre-pass, to the last bit
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  mat3 m3 = mat3(model);
  // The normals' matrix without an inverse: the cofactors are the inverse's transpose times the determinant,
  // and only the determinant's sign matters once normalised (a mirrored model turns its normals round).
  mat3 cof = mat3(cross(m3[1], m3[2]), cross(m3[2], m3[0]), cross(m3[0], m3[1]));
  vNormal = normalize(cof * aNormal) * (dot(m3[0], cof[0]) < 0.0 ? -1.0 : 1.0);
  vTangent = vec4(m3 * aTangent.xyz, aTangent.w);
  vUv = aUv;
  vColor = aColor * iColor;
  vEmission = iEmission.rgb;
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
  // The shafts where this vertex stands on the screen, read between the grid's corners. They are soft, so
  // gliding them across the triangle shows what a pass adding them over the finished view would, without that
  // pass: the software renderer would fill and blend every pixel of the view once more for it.
  vec2 grid = vec2(textureSize(uShafts, 0) - 1);
  vec2 onView = clamp(gl_Position.xy / max(gl_Position.w, 1e-6) * 0.5 + 0.5, 0.0, 1.0);
  vShaft = textureLod(uShafts, (onView * grid + 0.5) / (grid + 1.0), 0.0).rgb * uShaftIntensity;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec4 vColor;
flat in vec3 vEmission;
in vec3 vShaft;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform sampler2D uDetailTex;
uniform sampler2D uEmissionMap;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;  // the sun's view is orthographic: no divide by w
uniform vec4 uMainST;
uniform vec2 uDetailScale;
uniform float uCutoff;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec4 uPointColor[8];
uniform vec4 uPointDir[8];
uniform float uRim;  // the tiles' rim light; 0 on everything else
out vec4 fragColor;

void main() {
  vec4 albedo = vColor;
  vec2 uv = vUv * uMainST.xy + uMainST.zw;
#if defined(ALPHA_TEXTURE)
  albedo.a *= texture(uMainTex, vUv).r;
#elif defined(MAIN_TEX)
  albedo *= texture(uMainTex, uv);
#endif
#ifdef ALPHA_TEST
  if (albedo.a < uCutoff) discard;
#endif
#ifdef DETAIL
  albedo.rgb *= texture(uDetailTex, vUv * uDetailScale).rgb * 2.0;
#endif
#ifdef UNLIT
  vec3 color = albedo.rgb;
#else
  vec3 n = normalize(vNormal);
#ifdef BUMP
  vec3 t = normalize(vTangent.xyz);
  vec3 b = cross(n, t) * vTangent.w;
  vec3 tn = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
  n = normalize(t * tn.x + b * tn.y + n * tn.z);
#endif
  vec3 v = normalize(uEye - vWorld);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float ndl = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
  // One filtered tap of the shadow map (the sampler blends four texels: a soft edge at little cost).
  // Worked out here from the world position rather than handed down from the vertices: one interpolated
  // value fewer for every triangle the software renderer sets up, on the thread that sets them all up.
  vec3 p = (uLightViewProj * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
  float s = texture(uShadowMap, p);
  float shadow = 1.0 - uShadowStrength * (1.0 - s);
#else
  float shadow = 1.0;
#endif
  vec3 h = normalize(v - uLightDir);
  // A soft highlight; x / (e - e x + x) follows x to the power e closely at a fraction of the cost.
  float x = max(dot(n, h), 0.0), e = 8.0 + 88.0 * uGloss;
  float highlight = x / (e - e * x + x) * uGloss * 0.6;
  vec3 direct = uLightColor * (shadow * ndl);
  vec3 color = albedo.rgb * (ambient + direct) + direct * highlight;
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 L = uPointPos[i].xyz - vWorld;
    float d = length(L);
    L /= max(d, 1e-4);
    float att = clamp(1.0 - d / max(uPointPos[i].w, 1e-4), 0.0, 1.0);
    att *= att;
    if (uPointColor[i].w > -1.5) att *= smoothstep(uPointColor[i].w, uPointDir[i].w, dot(-L, uPointDir[i].xyz));
    color += albedo.rgb * uPointColor[i].rgb * (max(dot(n, L), 0.0) * 0.85 + 0.15) * att;
  }
#endif
  float rim = 1.0 - max(dot(n, v), 0.0);
  color += albedo.rgb * (rim * rim * uRim);
#endif
  vec3 emission = vEmission;
#ifdef EMISSION_MAP
  emission *= texture(uEmissionMap, uv).rgb;
#endif
  color += emission + vShaft;
#ifdef PREMULTIPLY
  color *= albedo.a;
#endif
  fragColor = vec4(color, albedo.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
}
)";

const char* kShadowFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The backdrop is geometry, not a per-pixel picture: a grid carries the gradient and the colour clouds in its
// corner colours (and the sun's shafts, when the view has them), and each star is a point (size above 0) with a
// soft round falloff. Most pixels then cost one interpolated colour, the least a software renderer can spend on
// a pixel.
const char* kBackdropVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;    // normalised device coordinates
layout(location = 1) in vec3 aColor;
layout(location = 2) in float aSize;  // a star's size in pixels; 0 on the gradient
uniform sampler2D uShafts;      // the sun's shafts at the grid's corners: the gradient's corners are the same
uniform float uShaftIntensity;  // 0: the backdrop alone
uniform int uColumns;           // corners in a row of the gradient's grid
out vec3 vColor;
flat out float vStar;
void main() {
  ivec2 corner = min(ivec2(gl_VertexID % uColumns, gl_VertexID / uColumns), textureSize(uShafts, 0) - 1);
  float onGradient = aSize > 0.0 ? 0.0 : 1.0;  // the stars are added over it: they take no shafts again
  vColor = aColor + texelFetch(uShafts, corner, 0).rgb * (uShaftIntensity * onGradient);
  vStar = aSize > 0.0 ? 1.0 : 0.0;
  gl_PointSize = max(aSize, 1.0);
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

const char* kBackdropFragment = R"(#version 330 core
in vec3 vColor;
flat in float vStar;
out vec4 fragColor;
void main() {
  vec2 l = (gl_PointCoord * 2.0 - 1.0) * vStar;  // the gradient's triangles have no point to fall off from
  float c = max(1.0 - dot(l, l), 0.0);
  fragColor = vec4(vColor * (c * c), 1.0);
}
)";

// Light shafts, one program per MODE (a branch on a uniform would cost the software renderer every path at
// every pixel): 0 the sun's glow for the shaft mask (the occluders are drawn over it in black), 1 the corner
// table, 2 the composite. GX and GY, the composite's grid, come with MODE from the renderer.
//
// The shafts are soft, so the composite is a grid of 64 x 36 cells that takes their colour at its corners and
// lets it glide across each cell; no picture is read per pixel. The corner table (65 x 37 texels, worked out
// only when the view or the occluders move) holds the radial blur of the mask at each corner. A cell whose
// four corners would all add less than half a step of colour changes no pixel: it collapses to a point and
// is never filled. A view over the space backdrop needs no composite: the backdrop's gradient grid is the same
// grid and takes the shafts at its corners, and lit renderers read them at their vertices.
const char* kShaftsVertex = R"(
out vec2 vUv;
out vec3 vShaft;
uniform sampler2D uTex;
#if MODE == 2
uniform float uIntensity;
float Peak(vec3 c) { return max(c.r, max(c.g, c.b)); }
#endif
void main() {
#if MODE == 2
  int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
  int cx = cell - (cell / GX) * GX, cy = cell / GX;
  int ox = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int oy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  vec2 p = vec2(float(cx + ox) / float(GX), float(cy + oy) / float(GY));
  vec3 c00 = texelFetch(uTex, ivec2(cx, cy), 0).rgb, c10 = texelFetch(uTex, ivec2(cx + 1, cy), 0).rgb;
  vec3 c01 = texelFetch(uTex, ivec2(cx, cy + 1), 0).rgb, c11 = texelFetch(uTex, ivec2(cx + 1, cy + 1), 0).rgb;
  vShaft = oy == 0 ? (ox == 0 ? c00 : c10) : (ox == 0 ? c01 : c11);
  float peak = max(max(Peak(c00), Peak(c10)), max(Peak(c01), Peak(c11)));
  if (peak * uIntensity < 0.5 / 255.0) p = vec2(float(cx) / float(GX), float(cy) / float(GY));
#else
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vShaft = vec3(0.0);
#endif
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // at the far plane: the backdrop shows only where nothing stands
}
)";

const char* kShaftsFragment = R"(
in vec2 vUv;
in vec3 vShaft;
uniform sampler2D uTex;
uniform vec2 uSun;        // the sun in 0..1 of the view
uniform float uAspect;
uniform vec3 uSunColor;
uniform float uIntensity;
out vec4 fragColor;
void main() {
#if MODE == 0
  vec2 d = (vUv - uSun) * vec2(uAspect, 1.0);
  float glow = exp(-dot(d, d) * 6.0);
  fragColor = vec4(uSunColor * glow, 1.0);
#elif MODE == 1
  // The radial blur of the mask towards the sun, at this texel's grid corner.
  const int N = 16;
  vec2 c = floor(gl_FragCoord.xy) / vec2(float(GX), float(GY));
  vec2 step = (c - uSun) * (0.8 / float(N));
  float w = 1.0;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < N; ++i) {
    sum += textureLod(uTex, c, 0.0).rgb * w;
    w *= 0.92;
    c -= step;
  }
  fragColor = vec4(sum * (1.0 / float(N)), 1.0);
#else
  fragColor = vec4(vShaft * uIntensity, 1.0);
#endif
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // local x, y from the centre; half width, half height
layout(location = 4) in vec2 aParams;  // corner radius, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in vec2 vParams;
uniform sampler2D uTex;
out vec4 fragColor;
// Without branches: the software renderer would run every branch for every pixel anyway.
void main() {
  vec4 t = texture(uTex, vUv);
  float text = step(0.5, vParams.y) * (1.0 - step(1.5, vParams.y));
  float shape = step(1.5, vParams.y);
  float r = vParams.x;
  vec2 q = abs(vShape.xy) - (vShape.zw - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float cover = mix(1.0, clamp(0.5 - d, 0.0, 1.0), shape);
  vec4 picture = mix(t, vec4(1.0, 1.0, 1.0, t.r), text);
  picture = mix(picture, vec4(1.0), shape);
  fragColor = vec4(vColor.rgb * picture.rgb, vColor.a * picture.a * cover);
}
)";

}  // namespace sb::gl::shaders
