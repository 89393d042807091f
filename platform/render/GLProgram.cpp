#include "platform/render/GLProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace tr {
namespace {
unsigned Compile(GLenum stage, const char* source, std::string& log) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> text(static_cast<size_t>(n > 1 ? n : 1));
    glGetShaderInfoLog(s, n, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLProgram::~GLProgram() { Release(); }

void GLProgram::Release() {
  if (program) glDeleteProgram(program);
  program = 0;
  locations.clear();
}

bool GLProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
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
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> text(static_cast<size_t>(n > 1 ? n : 1));
    glGetProgramInfoLog(program, n, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    Release();
    return false;
  }
  return true;
}

void GLProgram::Use() const { glUseProgram(program); }

int GLProgram::Uniform(const char* name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  const int loc = glGetUniformLocation(program, name);
  locations.emplace(name, loc);
  return loc;
}

}  // namespace tr
