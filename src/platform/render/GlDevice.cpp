/*
 * Draws meshes, lines and texture copies with OpenGL 3.3. Draw takes what it needs from caches
 * filled on first use: programs by shader and keywords, buffers by mesh, textures by picture,
 * framebuffers by render texture. SetTarget, SetViewport and SetView come before the draws that
 * rely on them, and EndFrame advances the count by which unused meshes and textures are freed.
 * ApplyState skips GL calls whose value is already set, so code that changes blending, depth or
 * culling elsewhere has to update state_ or clear stateKnown_. The window's GL context has to be
 * current throughout.
 */
#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/app/Log.h"
#include "platform/app/Application.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"

namespace quor {
namespace {

// Meshes and textures unused for this many frames give back their GPU memory.
constexpr uint64_t EvictAfterFrames = 600;

// These numbers match the layout locations in VertexHeader and LineVertex and have to change
// together with them.
enum Attribute : GLuint {
  PositionAttribute = 0,
  NormalAttribute = 1,
  ColorAttribute = 2,
  UvAttribute = 3,
  BoneIndexAttribute = 4,
  BoneWeightAttribute = 5,
};

// Bones a skinned draw may use.
constexpr int MaxBones = 48;

// Goes ahead of the shader's source in both stages. Compile looks these uniforms up by name, so a
// renamed one has to be renamed there too.
const char* const CommonHeader = R"(
uniform mat4 quor_ObjectToWorld;
uniform mat3 quor_NormalToWorld;
uniform mat4 quor_MatrixVP;
uniform vec3 quor_CameraPosition;
uniform vec3 quor_LightDirection;
uniform vec4 quor_LightColor;
uniform vec4 quor_AmbientColor;
uniform float quor_Time;
)";

// Every vertex stage skins first: the shader's own main reads the skinned position and
// normal (in world space, with an identity object matrix) or the plain ones.
const char* const VertexHeader = R"(
layout(location = 0) in vec3 quor_MeshPosition;
layout(location = 1) in vec3 quor_MeshNormal;
layout(location = 2) in vec4 quor_Color;
layout(location = 3) in vec2 quor_Uv;
layout(location = 4) in vec4 quor_BoneIndices;
layout(location = 5) in vec4 quor_BoneWeights;
uniform mat4 quor_Bones[48];
uniform int quor_BoneCount;
vec3 quor_Position;
vec3 quor_Normal;
#define main quor_ShaderMain
)";

// The header renamed the shader's main to quor_ShaderMain; the define is dropped here so that the
// real main can skin first and then call it. Bone indices arrive as floats, so 0.5 is added before
// cutting to int: 2.9999 becomes 3. An influence without weight, or with an index at or past
// quor_BoneCount, adds nothing, and the other weights are not rescaled to make up for it.
const char* const VertexFooter = R"(
#undef main
void main() {
  quor_Position = quor_MeshPosition;
  quor_Normal = quor_MeshNormal;
  if (quor_BoneCount > 0) {
    mat4 skin = mat4(0.0);
    for (int i = 0; i < 4; ++i) {
      int bone = int(quor_BoneIndices[i] + 0.5);
      if (quor_BoneWeights[i] > 0.0 && bone < quor_BoneCount) skin += quor_Bones[bone] * quor_BoneWeights[i];
    }
    quor_Position = (skin * vec4(quor_MeshPosition, 1.0)).xyz;
    quor_Normal = mat3(skin) * quor_MeshNormal;
  }
  quor_ShaderMain();
}
)";

const char* const FragmentHeader = "layout(location = 0) out vec4 quor_FragColor;\n";

// One triangle covers the whole target without a vertex buffer. Ids 0, 1 and 2 give p = (0, 0),
// (2, 0) and (0, 2), so the corners are (-1, -1), (3, -1) and (-1, 3), and uv runs from 0 to 1
// across the visible part.
const char* const BlitVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const BlitFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D source;
out vec4 color;
void main() { color = texture(source, uv); }
)";

const char* const LineVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec4 lineColor;
void main() { lineColor = color; gl_Position = viewProjection * vec4(position, 1.0); }
)";

const char* const LineFragment = R"(#version 330 core
in vec4 lineColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = lineColor; }
)";

// Declares the shader's properties for it, so its source must not declare them again. What is
// neither Float nor Texture becomes a vec4, matching the glUniform4fv in SetProperties.
std::string UniformDeclarations(const Shader& shader) {
  std::string out;
  for (auto& p : shader.Properties()) {
    const char* type = p.Type == ShaderPropertyType::Float ? "float" : p.Type == ShaderPropertyType::Texture ? "sampler2D" : "vec4";
    out += std::string("uniform ") + type + " " + p.Name + ";\n";
  }
  return out;
}

std::string ShaderLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the closing zero in the length and reports 0 when there is no log, hence at least
  // one byte; the padding is trimmed below.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// A compiled stage, or 0 with the compiler's words in error.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is read before the object is deleted.
    error = ShaderLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages and links them. On failure it returns 0, error names the step that failed,
// and the objects made so far are deleted.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = "vertex stage: " + error;
    return 0;
  }
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = "fragment stage: " + error;
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader that is still attached is only marked for deletion; GL frees it together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + ShaderLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Makes one opaque texel: 255 gives white, 0 black. The new texture stays bound to the active
// unit.
GLuint SolidTexture(uint8_t value) {
  GLuint t = 0;
  const uint8_t pixel[4] = {value, value, value, 255};
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

// Sets the sampling of the bound texture when it differs from what it has.
void ApplySampling(const Texture& t, int& filter, int& wrap) {
  // The texture has to be bound already, and filter and wrap have to be the values remembered for
  // that same texture. A changed Filter or Wrap takes effect at the next bind, without a new
  // upload.
  const int f = t.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const int w = t.Wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  if (f != filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    filter = f;
  }
  if (w != wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    wrap = w;
  }
}

// With 4 vertices index 3 passes and 4 fails. A mesh without indices passes too, and Draw then
// skips it for its count of 0.
bool ValidIndices(const Mesh& mesh) {
  const size_t n = mesh.Vertices.size();
  return std::all_of(mesh.Indices.begin(), mesh.Indices.end(), [n](uint32_t i) { return i < n; });
}

}  // namespace

std::unique_ptr<GlDevice> GlDevice::Create(Window& window, std::string& error) {
  // epoxy gives the version as ten times the major number plus the minor: 3.3 is 33, and 41 is
  // taken apart into 4 and 1 for the message.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  auto device = std::unique_ptr<GlDevice>(new GlDevice(window));
  // Only the copy program is required. If the line program does not build, the device still works
  // and DrawLines returns at once.
  if (!device->blitProgram_) {
    error = "the copy shader does not compile";
    return nullptr;
  }
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return device;
}

GlDevice::GlDevice(Window& window) : window_(window) {
  white_ = SolidTexture(255);
  black_ = SolidTexture(0);
  std::string error;
  blitProgram_ = LinkProgram(BlitVertex, BlitFragment, error);
  if (blitProgram_) blitSource_ = glGetUniformLocation(blitProgram_, "source");
  // A core profile needs a vertex array bound even for a draw that reads no inputs; Blit binds
  // this one.
  glGenVertexArrays(1, &emptyVao_);
  lineProgram_ = LinkProgram(LineVertex, LineFragment, error);
  if (lineProgram_) lineViewProjection_ = glGetUniformLocation(lineProgram_, "viewProjection");
  // Values for the inputs a mesh leaves out.
  glVertexAttrib3f(NormalAttribute, 0.0f, 0.0f, -1.0f);
  // An attribute that a vertex array leaves disabled reads these values. They belong to the
  // context, not to a vertex array, so setting them once is enough: a mesh without colours is
  // white.
  glVertexAttrib4f(ColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib2f(UvAttribute, 0.0f, 0.0f);
  // Our rows have no padding: an RGB row of 3 pixels is 9 bytes, where GL's default alignment of 4
  // would step 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Offscreen drawing goes to a texture with one sample per pixel, where this would change
  // nothing.
  if (Application::AntiAliasing() > 1 && !window_.Offscreen()) glEnable(GL_MULTISAMPLE);
  SetTarget(nullptr);
}

GlDevice::~GlDevice() {
  for (auto& [key, p] : programs_) {
    // A program that failed to build stays in the cache with id 0.
    if (p.id) glDeleteProgram(p.id);
  }
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
  for (auto& [id, t] : targets_) FreeTarget(t);
  FreeTarget(screen_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &black_);
  if (blitProgram_) glDeleteProgram(blitProgram_);
  if (lineProgram_) glDeleteProgram(lineProgram_);
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &emptyVao_);
}

GlDevice::TargetEntry GlDevice::MakeTarget(int width, int height, int depthBits) {
  // Made on first use, possibly in the middle of drawing elsewhere: keep the bound targets.
  GLint drawing = 0, reading = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  TargetEntry t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default filter wants mipmaps, and there is only level 0 here: a larger texture would be
  // incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  // Any positive depth gets 24 bits, so asking for 16 gives 24. With 0 there is no depth buffer,
  // and GL then lets every depth test pass.
  if (depthBits > 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("A render target of " + std::to_string(width) + " x " + std::to_string(height) + " cannot be made");
  }
  // Drawing and reading may be bound to different framebuffers, so each is put back by itself. The
  // texture binding is not restored; BindTexture binds its own after this.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
  return t;
}

void GlDevice::FreeTarget(TargetEntry& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Clearing the entry keeps a second call from deleting the same names again.
  t = {};
}

// The size and depth are read at first use, and the entry then stays until Forget. EndFrame does
// not evict targets: unlike a mesh or picture, what was drawn into one cannot be uploaded again.
GlDevice::TargetEntry& GlDevice::TargetFor(const RenderTexture& texture) {
  auto it = targets_.find(texture.Id());
  if (it != targets_.end()) return it->second;
  return targets_.emplace(texture.Id(), MakeTarget(texture.Width(), texture.Height(), texture.DepthBits())).first->second;
}

// Framebuffer 0 is the window's own. An offscreen window draws into screen_ instead, which is made
// anew, losing its contents, when the Screen size changes.
unsigned GlDevice::ScreenFramebuffer() {
  if (!window_.Offscreen()) return 0;
  const glm::ivec2 size(Screen::Width(), Screen::Height());
  if (screen_.width != size.x || screen_.height != size.y) {
    FreeTarget(screen_);
    screen_ = MakeTarget(std::max(1, size.x), std::max(1, size.y), 24);
  }
  return screen_.framebuffer;
}

void GlDevice::SetTarget(RenderTexture* target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target ? TargetFor(*target).framebuffer : ScreenFramebuffer());
}

void GlDevice::SetViewport(const RectInt& r) {
  // GL refuses negative sizes, so they become 0. The viewport does not limit glClear, so the same
  // rectangle is also set as the scissor, which Clear switches on while it works.
  glViewport(r.X, r.Y, std::max(0, r.Width), std::max(0, r.Height));
  glScissor(r.X, r.Y, std::max(0, r.Width), std::max(0, r.Height));
}

void GlDevice::Clear(bool color, bool depth, const glm::vec4& c) {
  if (!color && !depth) return;
  glEnable(GL_SCISSOR_TEST);
  glClearColor(c.r, c.g, c.b, c.a);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // glClear obeys the write masks: after a material without ZWrite the old depth would stay.
  // Noting the change in state_ lets ApplyState switch the mask off again when the next material
  // wants it off.
  glDepthMask(GL_TRUE);
  state_.ZWrite = true;
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::SetView(const ViewState& view) {
  view_ = view;
  // Each program remembers the serial it last saw, so Draw sends the view's uniforms again only
  // after this moves on.
  ++viewSerial_;
}

GlDevice::Program GlDevice::Compile(const Shader& shader, const std::string& keywords) {
  std::string defines;
  // Words are separated by one space: "A B" gives "#define A 1" and "#define B 1". After the last
  // word find returns npos, min cuts that to the size, and end + 1 ends the loop.
  for (size_t at = 0; at < keywords.size();) {
    const size_t end = std::min(keywords.find(' ', at), keywords.size());
    defines += "#define " + keywords.substr(at, end - at) + " 1\n";
    at = end + 1;
  }
  // The #line makes compiler messages count from the first line of the shader's own source rather
  // than from the text put before it.
  const std::string common = defines + CommonHeader + UniformDeclarations(shader) + "#line 1\n" + shader.Source();
  std::string error;
  Program p;
  // Both stages get the same source, and VERTEX or FRAGMENT tells it which one is being compiled.
  // GLSL wants #version ahead of everything else, so the defines follow it.
  p.id = LinkProgram(std::string("#version 330 core\n#define VERTEX 1\n") + VertexHeader + common + VertexFooter,
                     std::string("#version 330 core\n#define FRAGMENT 1\n") + FragmentHeader + common, error);
  if (!p.id) {
    // The failed program is cached as well, so the error is logged once for these keywords and
    // Draw skips the program from then on.
    p.failed = true;
    Log::Error("Shader '" + shader.Name() + "'" + (keywords.empty() ? "" : " with " + keywords) + " does not build: " + error);
    return p;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  // A uniform the linker dropped has location -1, and GL ignores writes to it, so Draw can set the
  // built-in ones without checking.
  p.builtins = {at("quor_ObjectToWorld"), at("quor_NormalToWorld"), at("quor_MatrixVP"), at("quor_CameraPosition"),
                at("quor_LightDirection"), at("quor_LightColor"), at("quor_AmbientColor"), at("quor_Time"),
                at("quor_Bones"), at("quor_BoneCount")};
  // glUniform1i acts on the program in use. Texture properties get units in their order, even
  // those at location -1: for Float, Texture, Texture the units are 0 and 1. SetProperties counts
  // the same way, and the two have to stay in step.
  glUseProgram(p.id);
  int unit = 0;
  for (auto& prop : shader.Properties()) {
    p.properties.push_back(at(prop.Name.c_str()));
    if (prop.Type == ShaderPropertyType::Texture) glUniform1i(p.properties.back(), unit++);
  }
  return p;
}

// The material must have a shader; Draw checks that first. Keywords enter the key in the order the
// material lists them, so another order would build another program.
GlDevice::Program& GlDevice::ProgramFor(const Material& material) {
  std::string keywords;
  for (auto& k : material.Keywords()) keywords += (keywords.empty() ? "" : " ") + k;
  auto key = std::make_pair(material.GetShader()->Id(), keywords);
  auto it = programs_.find(key);
  if (it == programs_.end()) it = programs_.emplace(key, Compile(*material.GetShader(), keywords)).first;
  return it->second;
}

// Gives the mesh's buffers, uploading again when its version has changed. An edit that leaves
// Version as it was does not reach the GPU.
GlDevice::MeshEntry* GlDevice::MeshFor(const Mesh& mesh) {
  MeshEntry& m = meshes_[mesh.Id()];
  m.lastUsed = frame_;
  if (m.vao && m.version == mesh.Version()) return &m;
  // Noted before the indices are checked, so a bad mesh is reported once for each version and not
  // on every draw.
  m.version = mesh.Version();
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
  }
  // Stays 0 if the mesh turns out bad, and Draw skips a mesh with count 0.
  m.count = 0;
  const size_t n = mesh.Vertices.size();
  if (!ValidIndices(mesh)) {
    Log::Error("The mesh '" + mesh.Name + "' has triangles with vertices it lacks; it is not drawn");
    return &m;
  }
  // One buffer holding each present array in turn.
  struct Part {
    GLuint attribute;
    int components;
    const void* data;
    size_t bytes;
  };
  std::vector<Part> parts = {{PositionAttribute, 3, mesh.Vertices.data(), n * sizeof(glm::vec3)}};
  // An optional array is used only with exactly one entry per vertex; otherwise the shader reads
  // the constant set in the constructor. Bone indices and weights go in together or not at all.
  if (mesh.Normals.size() == n) parts.push_back({NormalAttribute, 3, mesh.Normals.data(), n * sizeof(glm::vec3)});
  if (mesh.Colors.size() == n) parts.push_back({ColorAttribute, 4, mesh.Colors.data(), n * sizeof(glm::vec4)});
  if (mesh.Uvs.size() == n) parts.push_back({UvAttribute, 2, mesh.Uvs.data(), n * sizeof(glm::vec2)});
  if (mesh.BoneIndices.size() == n && mesh.BoneWeights.size() == n) {
    parts.push_back({BoneIndexAttribute, 4, mesh.BoneIndices.data(), n * sizeof(glm::vec4)});
    parts.push_back({BoneWeightAttribute, 4, mesh.BoneWeights.data(), n * sizeof(glm::vec4)});
  }
  size_t total = 0;
  for (auto& p : parts) total += p.bytes;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  // Reserves the full size, which the loop below fills. For 100 vertices with normals and uvs,
  // positions start at byte 0, normals at 1200 and uvs at 2400, 3200 bytes in all.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  // An earlier version of the mesh may have had more arrays, and an attribute left enabled would
  // read at an old offset. Position is not listed because it is enabled again each time.
  for (GLuint a : {NormalAttribute, ColorAttribute, UvAttribute, BoneIndexAttribute, BoneWeightAttribute}) {
    glDisableVertexAttribArray(a);
  }
  size_t offset = 0;
  for (auto& p : parts) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(p.bytes), p.data);
    glEnableVertexAttribArray(p.attribute);
    glVertexAttribPointer(p.attribute, p.components, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
    offset += p.bytes;
  }
  // The index buffer's binding is stored in the vertex array, so it is made while that is bound;
  // Draw then binds the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.count = static_cast<int>(mesh.Indices.size());
  return &m;
}

// Binds to the active unit, so the caller picks the unit first. Null, or a texture of neither
// kind, gives the solid black texture if fallback is "black" and the white one otherwise.
void GlDevice::BindTexture(const Texture* texture, const std::string& fallback) {
  auto* picture = dynamic_cast<const Texture2D*>(texture);
  if (auto* target = dynamic_cast<const RenderTexture*>(texture)) {
    TargetEntry& t = TargetFor(*target);
    glBindTexture(GL_TEXTURE_2D, t.color);
    ApplySampling(*target, t.filter, t.wrap);
    return;
  }
  if (!picture) {
    glBindTexture(GL_TEXTURE_2D, fallback == "black" ? black_ : white_);
    return;
  }
  TextureEntry& t = textures_[picture->Id()];
  t.lastUsed = frame_;
  if (!t.texture) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  const GLenum format = picture->Channels() == 4 ? GL_RGBA : GL_RGB;
  const auto& changes = picture->RowChanges();
  if (t.version != picture->Version()) {
    t.version = picture->Version();
    // The full upload already contains the changed rows, so the newest change is marked as done
    // and the loop below sends nothing. This takes the last change to have the highest version.
    t.rows = changes.empty() ? 0 : changes.back().version;
    glTexImage2D(GL_TEXTURE_2D, 0, picture->Channels() == 4 ? GL_RGBA8 : GL_RGB8, picture->Width(), picture->Height(), 0,
                 format, GL_UNSIGNED_BYTE, picture->GetRawTextureData().data());
    // Only level 0 is uploaded, so GL must not expect any mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  // Sends just the bands of rows changed since the last upload: with t.rows at 5 and changes 4, 6
  // and 7, the last two go. Versions have to rise along the list, as t.rows moves up with each.
  for (const auto& change : changes) {
    if (change.version <= t.rows) continue;
    const size_t rowBytes = static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Channels());
    // In an RGB picture 64 wide, a band starting at row 10 begins at byte 64 * 3 * 10 = 1920.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, change.first, picture->Width(), change.count, format, GL_UNSIGNED_BYTE,
                    picture->GetRawTextureData().data() + rowBytes * static_cast<size_t>(change.first));
    t.rows = change.version;
  }
  ApplySampling(*picture, t.filter, t.wrap);
}

// Sets only what differs from the last state, or everything while stateKnown_ is false, as it is
// after Blit and DrawLines.
void GlDevice::ApplyState(const RenderState& s, bool mirrored) {
  auto toggle = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
  if (!stateKnown_ || s.Blend != state_.Blend) {
    toggle(GL_BLEND, s.Blend != BlendMode::Off);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    if (s.Blend == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (s.Blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  if (!stateKnown_ || s.ZWrite != state_.ZWrite) glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
  if (!stateKnown_ || s.ZTest != state_.ZTest) {
    // Turning the test off would also stop depth writes, so a state without ZTest keeps it on and
    // lets everything pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(s.ZTest ? GL_LEQUAL : GL_ALWAYS);
  }
  if (!stateKnown_ || s.Cull != state_.Cull) {
    toggle(GL_CULL_FACE, s.Cull != CullMode::Off);
    glCullFace(s.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
  }
  // Seen from outside, our triangles run clockwise on screen; a mirroring transform turns them round.
  if (!stateKnown_ || mirrored != mirrored_) glFrontFace(mirrored ? GL_CCW : GL_CW);
  state_ = s;
  mirrored_ = mirrored;
  stateKnown_ = true;
}

void GlDevice::SetProperties(const Program& program, const Shader& shader, const Material& material,
                             const MaterialProperties* block) {
  const auto& props = shader.Properties();
  int unit = 0;
  for (size_t i = 0; i < props.size(); ++i) {
    const ShaderProperty& p = props[i];
    // Compile stored the locations in the order of Properties, so that list must keep its order
    // and length for a built shader.
    const int at = program.properties[i];
    if (p.Type == ShaderPropertyType::Texture) {
      // The block's value wins over the material's. An entry that is found but holds a null
      // texture still wins, and then the property's default texture is bound.
      const std::shared_ptr<Texture>* t = block ? block->FindTexture(p.Name) : nullptr;
      if (!t) t = material.Values().FindTexture(p.Name);
      // Counted even for a sampler the linker dropped, as in Compile; skipping it would shift the
      // textures after it.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit++));
      BindTexture(t ? t->get() : nullptr, p.DefaultTexture);
      continue;
    }
    if (at < 0) continue;
    if (p.Type == ShaderPropertyType::Float) {
      const float* v = block ? block->FindFloat(p.Name) : nullptr;
      glUniform1f(at, v ? *v : material.GetFloat(p.Name));
    } else {
      const glm::vec4* v = block ? block->FindVector(p.Name) : nullptr;
      glUniform4fv(at, 1, glm::value_ptr(v ? *v : material.GetVector(p.Name)));
    }
  }
  // Leaves unit 0 active, so that a later bind, such as the one in MakeTarget, does not land on
  // the last unit used here.
  glActiveTexture(GL_TEXTURE0);
}

// Draws one item into the current target with the view last set. An item without mesh, material or
// shader is skipped, as is one whose program failed or whose mesh has nothing to draw.
void GlDevice::Draw(const DrawItem& item) {
  if (!item.mesh || !item.material || !item.material->GetShader()) return;
  const Shader& shader = *item.material->GetShader();
  Program& program = ProgramFor(*item.material);
  if (program.failed) return;
  MeshEntry* mesh = MeshFor(*item.mesh);
  if (!mesh || mesh->count == 0) return;

  glUseProgram(program.id);
  const Uniforms& u = program.builtins;
  // Uniform values stay with their program, so the view is sent once for each program and view,
  // while the object's values below go out with every draw.
  if (program.viewSerial != viewSerial_) {
    program.viewSerial = viewSerial_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view_.ViewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(view_.CameraPosition));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(view_.LightDirection));
    glUniform4fv(u.lightColor, 1, glm::value_ptr(view_.LightColor));
    glUniform4fv(u.ambientColor, 1, glm::value_ptr(view_.AmbientColor));
    glUniform1f(u.time, view_.Time);
  }
  const glm::mat3 linear(item.objectToWorld);
  glUniformMatrix4fv(u.objectToWorld, 1, GL_FALSE, glm::value_ptr(item.objectToWorld));
  // The inverse transpose keeps normals upright on their surface under uneven scale: with scale
  // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0).
  const glm::mat3 normals = glm::transpose(glm::inverse(linear));
  glUniformMatrix3fv(u.normalToWorld, 1, GL_FALSE, glm::value_ptr(normals));
  // Bones past MaxBones are cut off, because the array in VertexHeader holds 48.
  const int bones = item.bones ? std::min(item.boneCount, MaxBones) : 0;
  if (bones > 0) glUniformMatrix4fv(u.bones, bones, GL_FALSE, glm::value_ptr(item.bones[0]));
  // Sent even when it is 0; otherwise the count of an earlier skinned draw with this program would
  // remain.
  glUniform1i(u.boneCount, bones);
  SetProperties(program, shader, *item.material, item.block);
  // A negative determinant means that the transform mirrors, as a scale of -1 along one axis does.
  ApplyState(shader.State(), glm::determinant(linear) < 0.0f);
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

// Returns rows without padding, the lowest first, as GL reads them. Channels should be 3 or 4: the
// buffer is sized by it, and anything but 4 reads RGB. A rectangle without area gives an empty
// result.
std::vector<uint8_t> GlDevice::ReadPixels(RenderTexture* source, const RectInt& rect, int channels) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(0, rect.Width * rect.Height * channels)), 0);
  if (out.empty()) return out;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source ? TargetFor(*source).framebuffer : ScreenFramebuffer());
  glReadPixels(rect.X, rect.Y, rect.Width, rect.Height, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, out.data());
  return out;
}

void GlDevice::Blit(const Texture& source, RenderTexture& target) {
  // GL leaves the result undefined when a texture is read while being drawn into.
  if (&source == &target) return;
  TargetEntry& t = TargetFor(target);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  // The copy fills the whole target. The framebuffer and viewport set before are not put back, so
  // set them again before drawing on.
  glViewport(0, 0, t.width, t.height);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The switches above went past ApplyState, so the next Draw has to set its whole state.
  stateKnown_ = false;
  glUseProgram(blitProgram_);
  glActiveTexture(GL_TEXTURE0);
  BindTexture(&source, "black");
  glUniform1i(blitSource_, 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlDevice::DrawLines(const std::vector<DebugLine>& lines) {
  if (!lineProgram_ || lines.empty()) return;
  struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  std::vector<Vertex> vertices;
  vertices.reserve(lines.size() * 2);
  for (const DebugLine& l : lines) {
    vertices.push_back({l.from, l.color});
    vertices.push_back({l.to, l.color});
  }
  // The vertex array keeps the buffer and layout, so they are set up once and later calls only
  // refill the buffer.
  if (!lineVao_) {
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(ColorAttribute);
    glVertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
  }
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  // Gives the buffer new storage on every call, so it fits any number of lines.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glUseProgram(lineProgram_);
  // The lines are placed by the view from the last SetView.
  glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, &view_.ViewProjection[0][0]);
  // Seen where the world does not hide them, over it, and see-through where their colour says.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Lines test depth but do not write it, so they do not hide what is drawn after them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  // Makes the next ApplyState set everything, since the calls above did not update state_.
  stateKnown_ = false;
}

void GlDevice::Present() {
  // Offscreen there is nothing to swap, so the flush just sends the waiting commands on their way.
  if (window_.Offscreen()) glFlush();
  else window_.Swap();
}

// Frees the target of a texture that is no longer needed; one without a target is ignored. If the
// texture is used again, TargetFor makes a new target without the old picture.
void GlDevice::Forget(const RenderTexture& texture) {
  auto it = targets_.find(texture.Id());
  if (it == targets_.end()) return;
  FreeTarget(it->second);
  targets_.erase(it);
}

void GlDevice::EndFrame() {
  ++frame_;
  // The caches are swept every 60th frame, so eviction can come late: a mesh last used in frame 10
  // is 590 frames old at frame 600 and stays, then goes at frame 660.
  if (frame_ % 60 != 0) return;
  // A mesh or texture dropped here is uploaded again from its own data when next drawn. Programs
  // and render targets are not swept.
  std::erase_if(meshes_, [this](auto& entry) {
    const MeshEntry& m = entry.second;
    if (frame_ - m.lastUsed < EvictAfterFrames) return false;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    return true;
  });
  std::erase_if(textures_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed < EvictAfterFrames) return false;
    glDeleteTextures(1, &entry.second.texture);
    return true;
  });
}

}  // namespace quor
