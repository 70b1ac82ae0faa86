// Passes position, vertex colour and texture coordinate through to the fragment stage.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
