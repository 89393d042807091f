#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace tr::glsl {

// One draw call covers every instance of a mesh that shares a texture, a shader variant and a light
// set; each instance brings its own model and normal matrices, colour and the rest of its material
// (so that no uniform changes from one draw to the next: llvmpipe pays for every change of
// constants, more than a small draw costs). The renderer puts "#version 330
// core" and the define SHADOW in front. With SHADOW, the point's place in the key light's shadow
// map, taken a little off the surface along its normal (by a constant plus a part of its depth
// along uShadowAxis, for a spot's widening texels) so that a surface does not shadow itself.
inline constexpr const char* LIT_VERTEX_BODY = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;         // locations 3 to 6
layout(location = 7) in mat3 aNormalMatrix;  // locations 7 to 9
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;  // rgb emission, a the highlight's strength
layout(location = 12) in vec3 aSurface;   // xy the texture's scale, z the Phong exponent
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out float vShininess;
#if SHADOW
uniform mat4 uShadowMatrix;
uniform vec2 uShadowBias;
uniform vec4 uShadowAxis;
out vec4 vShadow;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv * aSurface.xy;
  vColor = aColor;
  vEmission = aEmission;
  vShininess = aSurface.z;
#if SHADOW
  float offset = uShadowBias.x + uShadowBias.y * max(dot(uShadowAxis.xyz, world.xyz) + uShadowAxis.w, 0.0);
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * offset, 1.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// The shadow map's depth pass: the casters' instances, depth only.
inline constexpr const char* DEPTH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";
inline constexpr const char* DEPTH_FRAGMENT = R"(#version 330 core
void main() {}
)";

// One triangle over the whole target at the far plane, in a flat colour: a camera's background
// where the stencil test lets it through (drawn without a vertex buffer).
inline constexpr const char* FAR_FILL_VERTEX = R"(#version 330 core
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";
inline constexpr const char* FAR_FILL_FRAGMENT = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor;
}
)";

// Opaque UI's triangles into the depth buffer (in pixels, as the UI draws them), so that the
// cameras shade nothing it will cover.
inline constexpr const char* UI_OCCLUDER_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Phong per pixel, compiled once per variant: the renderer puts "#version 330 core" and the
// defines TEXTURED, UNLIT, SPECULAR, DIRECTIONAL, LOCALS (point and spot lights), LIGHTS (their
// sum, at least 1) and SHADOW in front. With SHADOW, light uShadowSlot is dimmed by its shadow map through
// one filtered comparison: the sampler compares the four nearest texels and blends their results, so edges
// are smooth rather than stair-stepped. (Four such taps cost llvmpipe about half as much again as the whole
// unshadowed frame.) llvmpipe runs every instruction for every pixel (a branch only masks lanes), so the
// loops have fixed bounds the compiler unrolls, a light out of range adds zero instead of branching, and
// whatever is the same for every pixel comes precomputed. Lights come directional, then local:
// a point light is a spot whose cone factor is always 1 (slope 0, offset 1), so that one loop
// and far fewer compiled variants serve both, for a few instructions a point. Light i: uLightPosition.xyz its
// position and .w the slope of a spot's cone ramp; uLightDirection.xyz the unit vector towards the light
// (against the way it shines) and .w the ramp's offset, so that the cone factor is clamp(cos(angle off the
// axis) * slope + offset, 0, 1), smoothed; uLightColor.rgb colour times intensity and .w one over the range
// squared. Unused slots hold lights that add nothing. vShininess is the Phong exponent.
inline constexpr const char* LIT_FRAGMENT_BODY = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in float vShininess;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uLightPosition[LIGHTS];
uniform vec4 uLightDirection[LIGHTS];
uniform vec4 uLightColor[LIGHTS];
out vec4 fragColor;
vec3 highlight;
#if SHADOW
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform int uShadowSlot;
float shadow;
float Lit(int i) { return i == uShadowSlot ? shadow : 1.0; }
#else
float Lit(int i) { return 1.0; }
#endif
// n the normal, r the view direction mirrored about it, l the unit vector to the light.
vec3 Shade(vec3 n, vec3 r, vec3 l, vec3 c) {
  float ndl = dot(n, l);
#if SPECULAR
  float s = max(dot(r, l), 0.0);
  // Schlick's stand-in for pow(s, shininess): much cheaper on software rasterisers.
  highlight += c * (ndl > 0.0 ? s / (vShininess + s * (1.0 - vShininess)) : 0.0);
#endif
  return c * max(ndl, 0.0);
}
vec3 Falloff(int i, vec3 d, out vec3 l) {
  float dist2 = dot(d, d);
  l = d * inversesqrt(dist2 + 1e-12);
  float x = max(1.0 - dist2 * uLightColor[i].w, 0.0);
  return uLightColor[i].rgb * (x * x);
}
void main() {
#if TEXTURED
  vec4 base = vColor * texture(uTexture, vUv);
#else
  vec4 base = vColor;
#endif
  vec3 rgb = base.rgb;
#if !UNLIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#if SPECULAR
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 r = 2.0 * dot(n, v) * n - v;
#else
  vec3 r = vec3(0.0);
#endif
  vec3 diffuse = uAmbient;
  highlight = vec3(0.0);
#if SHADOW
  // Beyond the map's far plane counts as lit, as the border does.
  vec4 p = vec4(vShadow.xy, min(vShadow.z, vShadow.w), vShadow.w);
  shadow = textureProj(uShadowMap, p);
#endif
  for (int i = 0; i < DIRECTIONAL; ++i)
    diffuse += Shade(n, r, uLightDirection[i].xyz, uLightColor[i].rgb * Lit(i));
  for (int i = DIRECTIONAL; i < DIRECTIONAL + LOCALS; ++i) {
    vec3 l;
    vec3 c = Falloff(i, uLightPosition[i].xyz - vWorld, l);
    float cone = clamp(dot(l, uLightDirection[i].xyz) * uLightPosition[i].w + uLightDirection[i].w, 0.0, 1.0);
    diffuse += Shade(n, r, l, c * (cone * cone * (3.0 - 2.0 * cone) * Lit(i)));
  }
  rgb = base.rgb * diffuse + highlight * vEmission.a;
#endif
  fragColor = vec4(rgb + vEmission.rgb, base.a);
}
)";

inline constexpr const char* SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Particles and UI: the texture tints the vertex colour, or gives coverage only (glyphs).
inline constexpr const char* SPRITE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaTexture ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

// UI drawn by its vertex colours alone (no texture, or a white one or a ramp the colours took in):
// a software rasteriser's texture lookup costs more than the rest of such a pixel.
inline constexpr const char* SPRITE_PLAIN_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

}  // namespace tr::glsl
