#version 430 core

// A full-screen quad drawn as a four-vertex triangle strip without vertex buffers.
// texCoord has (0,0) at the picture's top-left: frames are uploaded with their first row at
// t = 0, so the top line of a frame lands at the top of the target.
out vec2 texCoord;

void main() {
    const vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0),
                                    vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec2 position = corners[gl_VertexID];
    texCoord = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
}
