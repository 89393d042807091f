#pragma once
#include <string>
#include <unordered_map>

namespace tr {

// A linked GLSL program with its uniform locations looked up once.
class GLProgram {
 public:
  GLProgram() = default;
  ~GLProgram();
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // Compiles and links; the error names the stage and carries the driver's log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  int Uniform(const char* name);  // -1 when the program has no such uniform
  void Release();
  unsigned id() const { return program; }

 private:
  unsigned program = 0;
  std::unordered_map<std::string, int> locations;
};

}  // namespace tr
