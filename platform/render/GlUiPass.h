#pragma once
// GlUiPass: draws the interface triangles over the scene, one draw per run of
// one texture. Sprites become textures on first use and are released some
// frames after their sprite is destroyed.

#include <map>
#include <string>

#include <epoxy/gl.h>

#include "platform/core/Ref.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

class FontAtlas;
class Sprite;

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Init(std::string& error);
  // Draws the list on a surface of width x height; returns the draw calls made.
  int Draw(const UiDrawList& list, FontAtlas& atlas, int width, int height);

 private:
  struct SpriteTexture {
    Ref<Sprite> sprite;
    GLuint texture = 0;
  };
  GLuint TextureOf(Sprite& sprite);
  void UploadAtlas(FontAtlas& atlas);
  void ReleaseDeadSprites();

  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
  std::map<int, SpriteTexture> sprites_;  // by sprite instance id
  int framesSinceSweep_ = 0;
};
