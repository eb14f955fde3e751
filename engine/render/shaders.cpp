/*
 * Holds the shader sources that SceneDrawer and SpriteBatch compile. The attribute locations must
 * match the numbers in their FloatAttribute calls, and the uniforms are looked up by name, so both
 * sides change together. Each text starts right after the opening bracket because #version has to
 * be on the first line.
 */
#include "engine/render/shaders.hpp"

namespace engine::shaders {

// With a scale of 2 along x, a normal's x is divided by 4 and multiplied by 2, ending at half, as
// a stretched surface needs. The lower limit avoids dividing by zero for a flattened axis.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  mat3 m = mat3(model);
  // Inverse transpose of rotation times scale: each column divided by its squared length.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vColor = aColor * iColor;
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The wrap maps a facing of 1 to full light, 0 to 0.2 and -0.25 or less to none. uUnlit = 1
// bypasses the lighting.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  // Wrapped diffuse keeps the shaded side from going flat.
  float diffuse = clamp(dot(n, uToLight) * 0.8 + 0.2, 0.0, 1.0);
  vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(mix(lit, vColor.rgb, uUnlit), vColor.a);
}
)";

// Corners run from -1 to 1 and are scaled by the radius in x and z only, so the quad lies flat.
const char* const kBlobVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aCorner;
  vStrength = iStrength;
  vec3 p = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Strength is full up to a quarter of the radius and zero from the edge on, which hides the quad's
// corners at about 1.41.
const char* const kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

const char* const kColorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Pixels become clip coordinates: on a width of 540, x = 135 gives 135 / 540 * 2 - 1 = -0.5.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::shaders
