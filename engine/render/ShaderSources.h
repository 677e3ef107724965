/*
 * Holds the GLSL text of three programs: instanced meshes, the sky and quads built on the CPU. The
 * mesh and sprite sources need their macros defined before they compile, while the sky is built as
 * it stands. The mesh and sprite vertex shaders hand on view-space z as vDepth, which grows away
 * from the camera, and applyFog turns it into the share of fog colour. Attribute locations are a
 * contract with the C++ side: mesh locations 3 to 10 take the 29 floats AppendInstance writes,
 * sprite locations 0 to 2 the nine floats of a sprite vertex.
 */
#pragma once

// GLSL of the scene renderer (engine-internal). Desktop "#version 330 core", written within what
// GLES 3.0 also accepts so a phone build needs only a different version line.
namespace engine::shaders {

// Variants are chosen when a program is compiled, by lines the renderer puts after "#version":
// FOG_MODE (-1 off, 0 linear, 1 exponential, 2 exponential squared), WATER and UNLIT (0 or 1). A
// software rasteriser runs both sides of a branch on a uniform for every pixel.
#define FLOATFALL_FOG_GLSL                                                                                   \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform float uFogStart;\n"                                                                             \
    "uniform float uFogEnd;\n"                                                                               \
    "uniform float uFogDensity;\n"                                                                           \
    "vec3 applyFog(vec3 color, float depth) {\n"                                                             \
    "#if FOG_MODE < 0\n"                                                                                     \
    "    return color;\n"                                                                                    \
    "#else\n"                                                                                                \
    "    float d = max(depth, 0.0);\n"                                                                       \
    "#if FOG_MODE == 0\n"                                                                                    \
    "    float f = uFogEnd > uFogStart ? clamp((d - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0)\n"         \
    "                                  : (d >= uFogEnd ? 1.0 : 0.0);\n"                                      \
    "#elif FOG_MODE == 1\n"                                                                                  \
    "    float f = 1.0 - exp(-uFogDensity * d);\n"                                                           \
    "#else\n"                                                                                                \
    "    float f = 1.0 - exp(-(uFogDensity * d) * (uFogDensity * d));\n"                                     \
    "#endif\n"                                                                                               \
    "    return mix(color, uFogColor, f);\n"                                                                 \
    "#endif\n"                                                                                               \
    "}\n"

/// Instanced meshes: lit, unlit and water share the vertex layout of GpuMeshes.
inline constexpr const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveSpeed;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out float vDepth;
#if WATER
uniform vec3 uLightDirection;
out float vBandPhase;
out float vDiffuse;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
#if WATER
    {
        // Two crossing swells; the normal follows their slope.
        float t = uTime * uWaveSpeed;
        float a = world.x * 0.55 + t * 2.1;
        float b = world.z * 0.43 - t * 1.7;
        world.y += uWaveHeight * (sin(a) + cos(b)) * 0.5;
        vec2 slope = uWaveHeight * 0.5 * vec2(cos(a) * 0.55, -sin(b) * 0.43);
        normal = normalize(vec3(-slope.x, 1.0, -slope.y));
        // The swells and the bands' sideways sway change over metres, not pixels: worked out per
        // vertex of the grid and interpolated, they spare each pixel of the sea a sine and its
        // light (the normal's length and a dot product). Only the bands' fast phase stays per pixel.
        vBandPhase = world.z * 1.3 + sin(world.x * 0.35) * 1.5;
        vDiffuse = max(dot(normal, -uLightDirection), 0.0);
    }
#endif
    vec4 view = uView * world;
    gl_Position = uProjection * view;
    vNormal = normal;
    vColor = aColor;
    vWorld = world.xyz;
    vDepth = view.z;
}
)";

inline constexpr const char* MeshFragment = "#version 330 core\n"
                                            "in vec3 vNormal;\n"
                                            "in vec4 vColor;\n"
                                            "in vec3 vWorld;\n"
                                            "in float vDepth;\n"
                                            "uniform float uTime;\n"
                                            "uniform float uWaveSpeed;\n"
                                            "uniform vec4 uBandColor;\n"
                                            "uniform vec3 uLightDirection;\n"
                                            "uniform vec3 uLightColor;\n"
                                            "uniform vec3 uAmbient;\n" FLOATFALL_FOG_GLSL R"(
#if WATER
in float vBandPhase;
in float vDiffuse;
#endif
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
#if WATER
    {
        // Thin bright bands that drift across the surface.
        float t = uTime * uWaveSpeed;
        float wave = sin(vBandPhase - t * 2.4);
        float band = smoothstep(0.82, 0.97, wave);
        base = mix(base, uBandColor.rgb, band * uBandColor.a);
    }
#endif
#if UNLIT
    vec3 color = base;
#elif WATER
    vec3 color = base * (uAmbient + uLightColor * vDiffuse);
#else
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 color = base * (uAmbient + uLightColor * diffuse);
#endif
    fragColor = vec4(applyFog(color, vDepth), vColor.a);
}
)";

/// The sky: one triangle over the whole screen at the far plane. The view ray from the near to the
/// far plane is an affine function of the screen position (the inverse projection's w depends on
/// depth alone), so it is made per corner and interpolated exactly instead of per pixel.
inline constexpr const char* SkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Blends from the horizon colour to the top colour by height. In perspective the height is the y
// of the unit view ray, 0 at the horizon and 1 straight up; the clamp gives everything below the
// horizon the horizon colour and keeps pow from a negative base. An orthographic camera's rays are
// all parallel and would give one flat colour, so the screen position is used instead, 0 at the
// bottom and 1 at the top. The power 0.6 lifts low heights: a ray 30 degrees up has height 0.5 and
// gets about 0.66 of the top colour.
inline constexpr const char* SkyFragment = R"(#version 330 core
in vec2 vNdc;
in vec3 vRay;
uniform int uOrthographic;
uniform vec4 uTopColor;
uniform vec4 uHorizonColor;
out vec4 fragColor;
void main() {
    float height;
    if (uOrthographic == 1) {
        height = vNdc.y * 0.5 + 0.5;
    } else {
        height = normalize(vRay).y;
    }
    float t = pow(clamp(height, 0.0, 1.0), 0.6);
    fragColor = vec4(mix(uHorizonColor.rgb, uTopColor.rgb, t), 1.0);
}
)";

/// Camera-facing quads made on the CPU: particles and blob shadows.
inline constexpr const char* SpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    gl_Position = uProjection * view;
    vUv = aUv;
    vColor = aColor;
    vDepth = view.z;
}
)";

// The uv is stretched to -1..1, so r is 0 at the quad's centre, 1 at the middle of an edge and
// about 1.41 at a corner, where the pixel is discarded. With uSoftness 0.5 the spot is solid up to
// r = 0.5 and half faded at 0.75; a vertex alpha of 0.6 then ends as 0.3. uSoftness must stay
// above 0, since smoothstep is undefined for equal edges. Fog tints the colour and leaves alpha
// alone, so a distant black shadow drifts toward the fog colour instead of staying black.
inline constexpr const char* SpriteFragment = "#version 330 core\n"
                                              "in vec2 vUv;\n"
                                              "in vec4 vColor;\n"
                                              "in float vDepth;\n"
                                              "uniform float uSoftness;\n" FLOATFALL_FOG_GLSL R"(
out vec4 fragColor;
void main() {
    // A round spot: solid to (1 - softness) of the radius, then fading out.
    float r = length(vUv * 2.0 - 1.0);
    float alpha = 1.0 - smoothstep(1.0 - uSoftness, 1.0, r);
    if (alpha <= 0.0) discard;
    fragColor = vec4(applyFog(vColor.rgb, vDepth), vColor.a * alpha);
}
)";

#undef FLOATFALL_FOG_GLSL

} // namespace engine::shaders
