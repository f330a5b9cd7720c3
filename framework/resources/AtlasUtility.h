#pragma once
// Sprites loaded by path and shown on image widgets; all images showing one
// path share its one loaded sprite, counted per image. Main thread only.
//
// The first SetImage of a path loads the sprite and counts its image when the
// sprite arrives; later ones count theirs at once and are shown on arrival
// (or at once when it is in). Each image is shown and each callback called
// exactly once. When every image was freed before the sprite arrived, the
// sprite is given back as it arrives; a wrap handed out again meanwhile (a
// new SetImage of the path) is told apart by its generation.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "framework/pools/IPoolable.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/util/Multicast.h"

class AtlasUtility {
 public:
  class SpriteWrap : public IPoolable {
   public:
    Ref<Sprite> sprite;
    std::int32_t refCount = 0;
    Multicast<Sprite*> loadCompleted;
    bool loaded = false;

    void OnCreate() override {}
    void OnNew() override;
    void OnDelete() override {}

    [[nodiscard]] std::uint64_t generation() const { return generation_; }

   private:
    std::uint64_t generation_ = 0;
  };

  // Owns the wraps it maps (taken from and given back to ObjectPool).
  static inline std::unordered_map<std::string, SpriteWrap*> loadedCache;

  // Shows the sprite at path on the image as its override sprite, then calls
  // loadCompleted (optional).
  static void SetImage(const std::string& path, Image& image, std::function<void()> loadCompleted = nullptr);
  // One image no longer shows the sprite at path.
  static void FreeImage(const std::string& path);

 private:
  static void OnArrival(const std::string& path, std::uint64_t generation, Sprite* sprite);
};
