#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace tr::glsl {

// One draw call covers every instance of a mesh that shares a material and a light set; each
// instance brings its own model and normal matrices and colour.
inline constexpr const char* LIT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;         // locations 3 to 6
layout(location = 7) in mat3 aNormalMatrix;  // locations 7 to 9
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Blinn-Phong per pixel, compiled once per variant: the renderer puts "#version 330 core" and
// the defines TEXTURED, UNLIT, DIRECTIONAL, POINTS, SPOTS and LIGHTS (their sum, at least 1) in
// front. Fixed loop bounds let the compiler unroll and drop what a variant does not use, which
// llvmpipe would otherwise run for every pixel. Lights come directional, then point, then spot.
// Light i: uLightPosition.xyz its position, uLightDirection.xyz the way it travels and .w the
// cosine of a spot's half angle, uLightColor.rgb colour times intensity and .w one over the range
// squared. Unused slots hold lights that add nothing.
inline constexpr const char* LIT_FRAGMENT_BODY = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uLightPosition[LIGHTS];
uniform vec4 uLightDirection[LIGHTS];
uniform vec4 uLightColor[LIGHTS];
out vec4 fragColor;
vec3 highlight;
vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 c) {
  float ndl = max(dot(n, l), 0.0);
  // Schlick's stand-in for pow(s, shininess): much cheaper on software rasterisers.
  float s = max(dot(n, normalize(l + v)), 0.0) * step(0.0, ndl - 1e-4);
  highlight += c * (s / (uShininess - uShininess * s + s)) * uSpecular;
  return c * ndl;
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
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 diffuse = uAmbient;
  highlight = vec3(0.0);
  for (int i = 0; i < DIRECTIONAL; ++i)
    diffuse += Shade(n, v, -uLightDirection[i].xyz, uLightColor[i].rgb);
  for (int i = DIRECTIONAL; i < DIRECTIONAL + POINTS; ++i) {
    vec3 d = uLightPosition[i].xyz - vWorld;
    float dist2 = dot(d, d);
    float x = max(1.0 - dist2 * uLightColor[i].w, 0.0);
    if (x > 0.0) diffuse += Shade(n, v, d * inversesqrt(max(dist2, 1e-8)), uLightColor[i].rgb * (x * x));
  }
  for (int i = DIRECTIONAL + POINTS; i < DIRECTIONAL + POINTS + SPOTS; ++i) {
    vec3 d = uLightPosition[i].xyz - vWorld;
    float dist2 = dot(d, d);
    float x = max(1.0 - dist2 * uLightColor[i].w, 0.0);
    if (x > 0.0) {
      vec3 l = d * inversesqrt(max(dist2, 1e-8));
      float outer = uLightDirection[i].w;
      float cone = smoothstep(outer, mix(outer, 1.0, 0.15), dot(l, -uLightDirection[i].xyz));
      diffuse += Shade(n, v, l, uLightColor[i].rgb * (x * x * cone));
    }
  }
  rgb = base.rgb * diffuse + highlight;
#endif
  fragColor = vec4(rgb + uEmission, base.a);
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

}  // namespace tr::glsl
