#version 430 core

// Draws a picture of the output through the corner pin: the composite of the decks (drawn on
// the GPU, top row at t = 1) or an overlay image (uploaded, top row at t = 0, alpha
// premultiplied).
in vec2 texCoord;
out vec4 fragColour;

layout(binding = 0) uniform sampler2D picture;
uniform bool isDrawnPicture;

void main() {
    vec2 uv = texCoord;
    if (isDrawnPicture)
        uv.y = 1.0 - uv.y;
    fragColour = texture(picture, uv);
}
