#version 430 core

// Lays one layer of a window's picture over what is drawn: a deck's picture, the idle image,
// or the finished composite on its way to the window. Blending uses the alpha written here.

in vec2 texCoord; // (0, 0) at the top left of the target
out vec4 fragColour;

layout(binding = 0) uniform sampler2D layerTexture;
// The layer's opacity, 0 to 1.
uniform float opacity;
// Pictures drawn on the GPU keep their top row at the top of the texture (t = 1); uploaded
// images keep it at t = 0.
uniform bool isDrawnPicture;
// Fraction of the layer's width and height that the target spans: 1 covers the target, above
// 1 fits the layer inside it with empty bands.
uniform vec2 fit;

void main() {
    vec2 uv = 0.5 + (texCoord - 0.5) * fit;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))))
        discard;
    if (isDrawnPicture)
        uv.y = 1.0 - uv.y;
    vec4 colour = texture(layerTexture, uv);
    fragColour = vec4(colour.rgb, colour.a * opacity);
}
