#version 430 core

// A full-screen quad moved by the output's corner pin: cornerPin maps a point (x, y, 1) of the
// output (origin at the top left, y down, in the units of outputSize) to the homogeneous point
// where it is drawn. texCoord has (0,0) at the picture's top-left.
uniform mat3 cornerPin;
uniform vec2 outputSize;
out vec2 texCoord;

void main() {
    const vec2 corners[4] = vec2[4](vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 0.0));
    vec2 uv = corners[gl_VertexID];
    vec3 p = cornerPin * vec3(uv * outputSize, 1.0);
    // The clip position keeps the homogeneous w, so the picture is interpolated in perspective.
    gl_Position = vec4(2.0 * p.x / outputSize.x - p.z, p.z - 2.0 * p.y / outputSize.y, 0.0, p.z);
    texCoord = uv;
}
