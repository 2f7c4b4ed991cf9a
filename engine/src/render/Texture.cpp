/*
 * Owns one RGBA8 GL texture from construction to destruction, so a GL context must be current for
 * each call; both uploads leave texture binding 0 behind.
 */
#include "engine/render/Texture.h"

#include "engine/render/Gl.h"

namespace engine {

Texture::Texture(int width, int height, const std::vector<uint8_t>& rgba) : width_(width), height_(height) {
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Too few bytes pass null, which allocates storage with undefined contents: 2x2 needs 16.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.size() >= size_t(width) * size_t(height) * 4 ? rgba.data() : nullptr);
  // The default minifying filter needs mipmaps, and only level 0 exists.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

Texture::~Texture() {
  if (name_) glDeleteTextures(1, &name_);
}

// Reads w * h * 4 bytes from rgba; the rectangle must lie inside the texture.
void Texture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
