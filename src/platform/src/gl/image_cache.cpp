/*
 * Loads a PNG the first time its name is asked for, uploads it as a mipmapped texture and answers
 * later calls from a map. Failed loads are stored too, with texture 0, so the disk is tried and
 * the warning logged once per name.
 */
#include "gl/image_cache.h"

#include <stb_image.h>

#include "platform/log.h"

namespace plat::gl {

ImageCache::ImageCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

ImageTexture ImageCache::find(std::string_view name) {
  if (name.empty()) return {};
  auto it = images_.find(name);
  if (it == images_.end()) {
    Entry e;
    std::filesystem::path file = folder_ / std::string(name);
    // Appends instead of replacing: "icon.v2" becomes "icon.v2.png".
    if (file.extension() != ".png") file += ".png";
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, matching the upload format below.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      log::warning("the sprite '" + std::string(name) + "' has no readable image at " + file.string() +
                   "; it is drawn as a plain rectangle");
    } else {
      GLuint id = 0;
      glGenTextures(1, &id);
      e.texture.reset(id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      // The minifying filter reads the smaller levels, so without them the texture would be
      // incomplete.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      e.size = {static_cast<float>(w), static_cast<float>(h)};
      stbi_image_free(pixels);
    }
    // The entry is moved because its texture handle cannot be copied.
    it = images_.emplace(std::string(name), std::move(e)).first;
  }
  return {it->second.texture.get(), it->second.size, false};
}

}  // namespace plat::gl
