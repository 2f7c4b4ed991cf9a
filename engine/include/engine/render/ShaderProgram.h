// A linked GLSL program built from bodies shared by desktop GL 3.3 core and GLES 3.0.
#pragma once

#include <string>

#include "engine/render/Gl.h"

namespace engine {

/// The bodies start after the #version line: this adds "#version 330 core" or "#version 300 es" with
/// default precisions, whichever the current context speaks. Compile and link errors are logged and
/// leave an empty program that draws nothing.
class ShaderProgram {
 public:
  ShaderProgram(const char* name, const char* vertexBody, const char* fragmentBody);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool ok() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

  /// For an owner that outlives its GL context: the program's name died with the context, so the
  /// destructor must not delete it.
  void Abandon() { program_ = 0; }

  /// The version and precision lines for the current context.
  static std::string Prelude();

 private:
  GLuint program_ = 0;
};

}  // namespace engine
