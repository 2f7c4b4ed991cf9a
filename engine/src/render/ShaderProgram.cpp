/*
 * Compiles a vertex and a fragment shader body and links them into a GL program. The constructor
 * puts the prelude for the running GL in front of both bodies, so one source serves desktop GL and
 * GLES. A compile or link error is logged and leaves no program.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint Compile(const char* name, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zeroed byte, so log.data() is a valid empty string when the driver has no
    // log.
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    LogError("render: ", name, stage == GL_VERTEX_SHADER ? " vertex" : " fragment", " shader: ", log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string ShaderProgram::Prelude() {
  // GLSL wants the version line ahead of other code, so shader bodies must not bring their own.
  if (GlIsDesktop()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
}

ShaderProgram::ShaderProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
  const std::string prelude = Prelude();
  GLuint vs = Compile(name, GL_VERTEX_SHADER, prelude + vertexBody);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, prelude + fragmentBody);
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      LogError("render: ", name, " program: ", log);
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // Deleting an attached shader only marks it; GL frees it along with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

}  // namespace engine
