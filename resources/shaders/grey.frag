// Blends the texture between its colours and their grey value. u_greyness is the fade's progress
// (0 to 1, clamped above 1); u_direction 1 fades to grey, -1 fades from grey back to colour.
precision mediump float;

uniform sampler2D u_texture;
uniform float u_greyness;
uniform int u_direction;

varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    vec4 texel = v_color * texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    float progress = clamp(u_greyness, 0.0, 1.0);
    float amount = u_direction < 0 ? 1.0 - progress : progress;
    gl_FragColor = vec4(mix(texel.rgb, vec3(grey), amount), texel.a);
}
