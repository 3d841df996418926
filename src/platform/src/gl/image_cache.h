// Sprites by name: assets/images/NAME.png (NAME may carry its own .png),
// loaded on first use and kept for the session. A name with no readable file
// is reported once and then drawn as a plain rectangle.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "gl_util.h"
#include "platform/math.h"

namespace plat::gl {

struct ImageTexture {
  GLuint texture = 0;  // 0: none (draw a plain rectangle)
  Vec2 size;           // pixels
  bool bottomUp = false;  // rows run bottom-up (render images), not top-down (files)
};

class ImageCache {
 public:
  explicit ImageCache(std::filesystem::path folder);
  ImageTexture find(std::string_view name);

 private:
  struct Entry {
    Texture texture;
    Vec2 size;
  };
  std::filesystem::path folder_;
  std::map<std::string, Entry, std::less<>> images_;
};

}  // namespace plat::gl
