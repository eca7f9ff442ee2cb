#pragma once

namespace video {

// The screen curvature the CRT program is given through its "CURVE" uniform.
inline constexpr float kCrtCurve = 0.015f;

// One triangle that covers the viewport; texture coordinate (0, 0) is the output's top-left, so
// the picture's first row is at the top.
inline constexpr const char* kVertexShader = R"(#version 150
out vec2 vTexCoord;
void main() {
    float x = gl_VertexID == 1 ? 3.0 : -1.0;
    float y = gl_VertexID == 2 ? 3.0 : -1.0;
    vTexCoord = vec2(x * 0.5 + 0.5, 0.5 - y * 0.5);
    gl_Position = vec4(x, y, 0.0, 1.0);
}
)";

// Pixel-exact blocks with a one-output-pixel blend at their edges.
inline constexpr const char* kSharpFragmentShader = R"(#version 150
uniform sampler2D Source;
uniform vec4 SourceSize;
uniform vec4 OutputSize;
in vec2 vTexCoord;
out vec4 FragColor;
void main() {
    vec2 texel = vTexCoord * SourceSize.xy;
    vec2 scale = max(floor(OutputSize.xy / SourceSize.xy), vec2(1.0));
    vec2 range = 0.5 - 0.5 / scale;
    vec2 d = fract(texel) - 0.5;
    vec2 f = (d - clamp(d, -range, range)) * scale + 0.5;
    FragColor = vec4(texture(Source, (floor(texel) + f) * SourceSize.zw).rgb, 1.0);
}
)";

// CRT look: curvature, sharpened horizontal blur, scanlines, a dimming mask and rounded corners.
inline constexpr const char* kCrtFragmentShader = R"(#version 150
uniform sampler2D Source;
uniform vec4 SourceSize;
uniform vec4 OutputSize;
uniform float CURVE;
in vec2 vTexCoord;
out vec4 FragColor;
const float BLURSCALEX = 0.30;
const float LOWLUMSCAN = 6.0;
const float HILUMSCAN = 8.0;
const float BRIGHTBOOST = 1.25;
const float MASK_DARK = 0.25;
const float MASK_FADE = 0.8;
const float CORNER = 0.3;
void main() {
    vec2 q = vTexCoord * 2.0 - 1.0;
    float a = q.x * q.x;
    float b = q.y * q.y;
    q.x = q.x * (1.0 + 1.3333 * CURVE * b);
    q.y = q.y * (1.0 + CURVE * a);
    vec2 uv = clamp(q * 0.5 + 0.5, 0.0, 1.0);
    vec2 p = uv * SourceSize.xy;
    vec2 i = floor(p) + 0.5;
    vec2 f = p - i;
    vec2 s = (i + 4.0 * f * f * f) * SourceSize.zw;
    s.x = s.x + (uv.x - s.x) * BLURSCALEX;
    float Y = f.y * f.y;
    float YY = Y * Y;
    float m = fract(floor(vTexCoord.x * OutputSize.x * -0.4999)) < 0.5 ? 1.0 - MASK_DARK : 1.0;
    vec3 colour = texture(Source, s).rgb;
    float wA = BRIGHTBOOST - LOWLUMSCAN * (Y - 2.05 * YY);
    float wB = 1.0 - HILUMSCAN * (YY - 2.8 * YY * Y);
    vec2 e = min(uv, 1.0 - uv);
    if (e.y <= (CORNER * 0.0001) / e.x) colour = vec3(0.0);
    float k = (colour.r + colour.g + colour.b) * 0.3333 * MASK_FADE;
    float weight = wA * m + (wB - wA * m) * k;
    FragColor = vec4(colour * weight, 1.0);
}
)";

}  // namespace video
