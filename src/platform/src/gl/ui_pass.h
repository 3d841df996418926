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
// Glyphs come from a few baked sizes; only those that the scene's texts use
// are baked (all of the scene's texts, shown or hidden, when the first frame
// is laid out; a size that a later text needs is added when it first shows).
//
// World-space canvases are drawn into the 3D view of every camera, their
// layout plane carried by the canvas object's transform, unlit, blended and
// depth-tested, seen from both sides.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "gl_util.h"
#include "image_cache.h"
#include "view.h"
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
  // Told, for each render image found, the size in screen pixels that it is
  // drawn at; a world-space canvas, whose size on screen changes with the
  // view, tells a negative size.
  using ImageShown = std::function<void(std::string_view, Vec2)>;
  // Lays out this frame's user interface: the overlay canvases of the
  // world's UiSystem for a screen of `width`×`height` pixels, and every
  // world-space canvas. `pointer` is the mouse in screen pixels (bottom-left
  // origin) while it is over the window; render images come from
  // `renderImages` before sprite files (so the camera images must be drawn
  // before the overlay is).
  void build(World& world, int width, int height, const Vec2* pointer, const ImageLookup& renderImages,
             const ImageShown& imageShown);
  // The world-space canvases as seen by `view`, depth-tested against the
  // scene in the bound target (call after the opaque meshes).
  void drawWorld(const View& view);
  // The overlay canvases over the bound target.
  void drawOverlay();

 private:
  // Where a canvas's layout lands in its draw list: the overlay flips the
  // UI's upward y into ImGui's downward one; a world canvas keeps its plane.
  struct Target {
    ImDrawList* list;
    bool flipY;
    float height;
  };
  struct WorldCanvas {
    glm::mat4 model{1.0f};
    std::unique_ptr<ImDrawList> list;
    std::vector<SceneObject*> objects;
  };
  static constexpr size_t kFontSizeCount = 5;
  // What the texts need of the font atlas: baked sizes, and the characters
  // beyond Latin-1 (which is always baked) in ascending order.
  struct GlyphNeeds {
    std::array<bool, kFontSizeCount> sizes{};
    std::vector<unsigned> extraChars;
    bool operator==(const GlyphNeeds&) const = default;
  };

  void drawElements(const Target& t, const std::vector<SceneObject*>& objects,
                    const SceneObject* hovered, const ImageLookup& renderImages);
  void drawImage(const Target& t, const SceneObject& o, const UiImage& image, Color tint,
                 const ImageLookup& renderImages);
  void drawText(const Target& t, const SceneObject& o, const UiText& text);
  ImFont* fontFor(float pixelSize) const;
  // Adds to `needed` the sizes and characters that the texts among `objects`
  // use (only those shown, with `activeOnly`).
  static void addGlyphsUsed(const std::vector<SceneObject*>& objects, bool activeOnly, GlyphNeeds& needed);
  // Bakes the atlas for `wanted` (the ImGui context must be current).
  void bakeFonts(const GlyphNeeds& wanted);
  void renderList(const ImDrawList& list, bool scissor);

  ImageCache& images_;
  ImGuiContext* context_ = nullptr;
  std::filesystem::path fontFile_;
  bool fontFileReadable_ = false;
  std::array<ImFont*, kFontSizeCount> fonts_{};  // by baked size, null where not baked
  ImFont* fallbackFont_ = nullptr;               // ImGui's own, without the font file
  GlyphNeeds baked_;
  std::vector<unsigned short> glyphRanges_;  // ImGui's pairs for the baked characters
  bool sceneFontsBaked_ = false;  // every text of the scene has been looked at
  Texture fontTexture_;
  Program program_, solid_;  // textured, and for plain rectangles
  VertexArray vao_;
  Buffer vbo_, ibo_;
  GLint uProjection_ = -1, uTexture_ = -1, uSolidProjection_ = -1;
  const ImageShown* imageShown_ = nullptr;  // during build
  int width_ = 1, height_ = 1;
  bool built_ = false;  // a frame has been laid out since the last overlay draw
  std::vector<WorldCanvas> worldCanvases_;
  size_t worldCount_ = 0;  // in use this frame
};

}  // namespace plat::gl
