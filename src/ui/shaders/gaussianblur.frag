#version 440

// One pass of a separable Gaussian blur. Pairs of taps are read through one linearly filtered
// sample between them, so a kernel of radius r costs about r + 1 texture reads.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // Where this item's corners fall in the source: origin (xy) and size (zw), in its texture
    // coordinates.
    vec4 sourceRect;
    // One point along the pass, in the source's texture coordinates.
    vec2 texelStep;
    // The Gaussian's standard deviation and the kernel's radius, in points.
    float deviation;
    float kernelRadius;
    // 1: what lies outside the source is transparent; 0: its edge repeats.
    float transparentBorder;
    // 1: draws `color` where the blurred source covers; 0: the blurred source itself.
    float silhouette;
    vec4 color;
};

layout(binding = 1) uniform sampler2D source;

// Kernels are capped at 96 points (maximumKernelRadius in Blurs.cpp): 49 pairs cover them.
const int maximumPairs = 49;

vec4 sampleAt(vec2 uv) {
    vec4 texel = texture(source, uv);
    if (transparentBorder > 0.5) {
        vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
        texel *= inside.x * inside.y;
    }
    return texel;
}

void main() {
    vec2 uv = sourceRect.xy + qt_TexCoord0 * sourceRect.zw;
    float twoVariances = 2.0 * deviation * deviation;
    vec4 sum = sampleAt(uv);
    float total = 1.0;
    for (int pair = 0; pair < maximumPairs; ++pair) {
        float near = float(2 * pair + 1);
        if (near > kernelRadius)
            break;
        float far = near + 1.0;
        float nearWeight = exp(-near * near / twoVariances);
        float farWeight = far <= kernelRadius ? exp(-far * far / twoVariances) : 0.0;
        float weight = nearWeight + farWeight;
        vec2 offset = texelStep * ((near * nearWeight + far * farWeight) / weight);
        sum += weight * (sampleAt(uv + offset) + sampleAt(uv - offset));
        total += 2.0 * weight;
    }
    vec4 blurred = sum / total;
    fragColor = (silhouette > 0.5 ? color * blurred.a : blurred) * qt_Opacity;
}
