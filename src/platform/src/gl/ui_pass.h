// The overlay user interface, drawn over the 3D view: the UI model's images,
// texts and buttons, laid out by the model and turned into Dear ImGui draw
// lists, which a small GL renderer of our own draws (so its shaders keep to
// the GLSL that GLES 3.0 accepts too).
//
// Images show their sprite (a render image of that name first, else
// assets/images/NAME.png) or, without one, a plain rectangle in their colour;
// fillAmount shows the left part. A button tints the image on its own object
// with its normal, highlighted (pointer over it), pressed or disabled colour.
// Texts use DejaVu Sans, wrap at their rectangle's width and align by line.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "gl_util.h"
#include "image_cache.h"
#include "platform/math.h"

struct ImGuiContext;
struct ImDrawData;
struct ImDrawList;
struct ImFont;

namespace plat {
class SceneObject;
class UiImage;
class UiText;
class World;
}  // namespace plat

namespace plat::gl {

class UiPass {
 public:
  // The font file may be missing: then ImGui's built-in font stands in (with
  // a warning).
  UiPass(const std::filesystem::path& fontFile, ImageCache& images);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  bool ok() const { return static_cast<bool>(program_); }

  using ImageLookup = std::function<ImageTexture(std::string_view)>;
  // Draws every root canvas of the world's UiSystem into the bound target of
  // `width`×`height` pixels. `pointer` is the mouse in screen pixels
  // (bottom-left origin) while it is over the window; render images come
  // from `renderImages` before sprite files.
  void draw(World& world, int width, int height, const Vec2* pointer, const ImageLookup& renderImages);

 private:
  void drawImage(ImDrawList& list, const SceneObject& o, const UiImage& image, Color tint,
                 const ImageLookup& renderImages);
  void drawText(ImDrawList& list, const SceneObject& o, const UiText& text);
  ImFont* fontFor(float pixelSize) const;
  void render(const ImDrawData& data);

  ImageCache& images_;
  ImGuiContext* context_ = nullptr;
  std::vector<ImFont*> fonts_;  // ascending size
  Texture fontTexture_;
  Program program_;
  VertexArray vao_;
  Buffer vbo_, ibo_;
  GLint uProjection_ = -1, uTexture_ = -1;
  int width_ = 1, height_ = 1;
};

}  // namespace plat::gl
