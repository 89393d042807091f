#include "platform/render/GLProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace tr {
namespace {
// The info log of a shader or a program: getIv and getLog are the matching pair of GL calls.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint n = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &n);
  std::vector<char> text(static_cast<size_t>(n > 1 ? n : 1));
  getLog(object, n, nullptr, text.data());
  return text.data();
}

unsigned Compile(GLenum stage, const char* source, std::string& log) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLProgram::~GLProgram() {
  Release();
}

void GLProgram::Release() {
  if (program) glDeleteProgram(program);
  program = 0;
  locations.clear();
}

bool GLProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  Release();
  std::string log;
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached first: a shader still attached is only marked for deletion, and the driver would
  // keep its compiled form for as long as the program lives.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    Release();
    return false;
  }
  return true;
}

void GLProgram::Use() const {
  glUseProgram(program);
}

int GLProgram::Uniform(const char* name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  const int loc = glGetUniformLocation(program, name);
  locations.emplace(name, loc);
  return loc;
}

}  // namespace tr
