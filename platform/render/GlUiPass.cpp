/*
 * Draws a UiDrawList over whatever the framebuffer already holds. Draw first sweeps out textures
 * of destroyed sprites and refreshes the glyph atlas, then uploads all the list's vertices at once
 * and issues one glDrawArrays per run, so later runs cover earlier ones. Init must have succeeded
 * on the current context before that, as it makes the program, vertex array, buffer and atlas
 * texture that Draw uses.
 */
#include "platform/render/GlUiPass.h"

#include <cstddef>

#include "platform/render/FontAtlas.h"
#include "platform/render/Shaders.h"
#include "platform/ui/Sprite.h"

namespace {

// Counted in calls of Draw, not in time: at 60 a second, 300 is about five seconds.
constexpr int kSweepInterval = 300;

// Leaves the new texture bound, so the caller's next glTexImage2D fills it. The minifying filter
// has to be set: GL's default expects mipmaps, and without them the texture would be incomplete.
GLuint NewTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

GlUiPass::~GlUiPass() {
  if (!vao_) return;  // never initialised: there may be no context
  for (auto& [id, entry] : sprites_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

bool GlUiPass::Init(std::string& error) {
  if (!program_.Build(Shaders::kUiVertex, Shaders::kUiFragment, error)) return false;
  // vao_ is set only once the program has built, so after a failed build the destructor returns
  // early.
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  // The attribute pointers below record the buffer bound at this moment, so it must be bound
  // first.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  atlasTexture_ = NewTexture();
  // Only reserves storage; UploadAtlas fills it later with glTexSubImage2D.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  return true;
}

void GlUiPass::UploadAtlas(FontAtlas& atlas) {
  if (!atlas.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Rows are tightly packed bytes; the default alignment of 4 would expect padding after a row
  // whose length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.pixels().data());
  atlas.ClearDirty();
}

GLuint GlUiPass::TextureOf(Sprite& sprite) {
  // A first lookup inserts an entry with texture 0, which marks it as not yet uploaded. The pixels
  // are sent only then, so later changes to them do not reach the texture.
  SpriteTexture& entry = sprites_[sprite.GetInstanceID()];
  if (entry.texture) return entry.texture;
  entry.sprite = Ref<Sprite>(sprite);
  entry.texture = NewTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width(), sprite.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite.pixels().data());
  return entry.texture;
}

void GlUiPass::ReleaseDeadSprites() {
  if (++framesSinceSweep_ < kSweepInterval) return;
  framesSinceSweep_ = 0;
  // An entry has no destructor that frees its texture, so the texture is deleted just before the
  // entry is erased.
  std::erase_if(sprites_, [](auto& item) {
    if (item.second.sprite) return false;
    glDeleteTextures(1, &item.second.texture);
    return true;
  });
}

int GlUiPass::Draw(const UiDrawList& list, FontAtlas& atlas, int width, int height) {
  ReleaseDeadSprites();
  UploadAtlas(atlas);
  // The atlas is uploaded before this return, so its dirty flag is cleared even when nothing is
  // drawn.
  if (list.draws.empty()) return 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(program_.Uniform("uScreenSize"), float(width), float(height));
  glUniform1i(program_.Uniform("uTexture"), 0);
  // The atlas has one channel and sprites have four, so each run tells the shader which kind it
  // samples.
  const GLint coverageOnly = program_.Uniform("uCoverageOnly");
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  for (const UiDraw& draw : list.draws) {
    const bool atlasRun = draw.sprite == nullptr;
    glBindTexture(GL_TEXTURE_2D, atlasRun ? atlasTexture_ : TextureOf(*draw.sprite));
    glUniform1f(coverageOnly, atlasRun ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLES, draw.firstVertex, draw.vertexCount);
  }
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  return int(list.draws.size());
}
