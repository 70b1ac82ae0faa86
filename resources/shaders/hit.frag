// A struck figure. The hit's tint runs from white to its colour and back; here its distance from white
// pulls the picture toward red instead of darkening it, since a multiplied warm tint turns a blue robe
// the colour of mud. The red keeps the picture's light and shade. Textures are premultiplied.
precision mediump float;

uniform sampler2D u_texture;

varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float tint = 1.0 - min(v_color.r, min(v_color.g, v_color.b));
    float light = dot(texel.rgb, vec3(0.30, 0.59, 0.11));
    vec3 red = vec3(min(texel.a, 0.35 * texel.a + 1.1 * light), 0.25 * light, 0.2 * light);
    vec3 flashed = mix(texel.rgb, red, clamp(tint * 0.85, 0.0, 0.65));
    gl_FragColor = vec4(flashed, texel.a) * v_color.a;
}
