// The texture made visibly brighter: colours are pushed a third of the way towards white. Textures
// are premultiplied, so white is scaled by the alpha to keep transparent pixels transparent.
precision mediump float;

uniform sampler2D u_texture;

varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    vec4 texel = v_color * texture2D(u_texture, v_texCoord);
    vec3 lifted = texel.rgb + (vec3(texel.a) - texel.rgb) * 0.35;
    gl_FragColor = vec4(lifted, texel.a);
}
