#include "gl/ui_pass.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "ui/ui_layout.h"

namespace plat::gl {

namespace {

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Plain rectangles need no texture: the software renderer saves a filtered
// fetch on every pixel they cover (often the whole screen, under a menu).
const char* kUiSolidFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Baked font sizes in pixels; a text picks the smallest that is not much
// smaller than it needs, so glyphs are mostly shrunk, not blown up.
constexpr float kFontSizes[] = {14, 22, 34, 52, 80};
static_assert(std::size(kFontSizes) == 5);

// Always baked: ASCII and Latin-1 (what texts written while the game runs,
// numbers and Portuguese words, are made of). Other characters are baked
// when a text of the scene has them.
constexpr unsigned kFirstChar = 0x20, kLastLatin1 = 0xFF;
static_assert(sizeof(ImWchar) == sizeof(unsigned short), "glyph ranges are kept as 16-bit code points");

// The code points of UTF-8 text (a broken sequence gives U+FFFD).
template <class F>
void forEachCodePoint(std::string_view s, F&& f) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      f(0xFFFDu);
      ++i;
      continue;
    }
    unsigned c = extra == 0 ? b : b & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (n >> 6) == 2;
      c = c << 6 | (n & 0x3Fu);
    }
    f(ok ? c : 0xFFFDu);
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
}

ImU32 packColor(Color c) {
  auto channel = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

Color modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImTextureID textureId(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)); }

// What plain rectangles are drawn "with": no GL texture has this name.
ImTextureID solidId() { return reinterpret_cast<ImTextureID>(~std::uintptr_t{0}); }

}  // namespace

UiPass::UiPass(const std::filesystem::path& fontFile, ImageCache& images) : images_(images) {
  program_.reset(buildProgram("ui", kUiVertex, kUiFragment));
  solid_.reset(buildProgram("ui solid", kUiVertex, kUiSolidFragment));
  if (!program_ || !solid_) {
    program_.reset();
    return;
  }
  uProjection_ = glGetUniformLocation(program_.get(), "uProjection");
  uSolidProjection_ = glGetUniformLocation(solid_.get(), "uProjection");
  uTexture_ = glGetUniformLocation(program_.get(), "uTexture");

  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "vandel-gl";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  fontFile_ = fontFile;
  std::error_code ec;
  fontFileReadable_ = std::filesystem::exists(fontFile, ec);
  if (!fontFileReadable_)
    log::warning("the UI font " + fontFile.string() + " cannot be read; texts use the built-in pixel font");
  GLuint id = 0;
  glGenTextures(1, &id);
  fontTexture_.reset(id);
  // The glyphs are coverage only: one channel, shown as white with that alpha.
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  io.Fonts->SetTexID(textureId(id));

  glGenVertexArrays(1, &id);
  vao_.reset(id);
  glGenBuffers(1, &id);
  vbo_.reset(id);
  glGenBuffers(1, &id);
  ibo_.reset(id);
  ImGui::SetCurrentContext(previous ? previous : context_);
}

UiPass::~UiPass() {
  if (context_) ImGui::DestroyContext(context_);
}

namespace {

// The baked size that a text of `pixelSize` pixels is drawn from: the
// smallest that is not much smaller than it, else the largest.
size_t fontIndexFor(float pixelSize) {
  for (size_t i = 0; i < std::size(kFontSizes); ++i)
    if (kFontSizes[i] >= pixelSize * 0.9f) return i;
  return std::size(kFontSizes) - 1;
}

// Pixels per canvas unit along the rectangle's x axis: glyphs are rasterised
// at the size they will have on screen.
float textScale(const ui_detail::Frame& frame) {
  return std::max(std::hypot(frame.toScreen.x.x, frame.toScreen.x.y), 1e-4f);
}

}  // namespace

ImFont* UiPass::fontFor(float pixelSize) const {
  if (fallbackFont_) return fallbackFont_;
  const size_t want = fontIndexFor(pixelSize);
  if (fonts_[want]) return fonts_[want];
  // Not baked (only before the check of this frame's texts): the nearest.
  for (size_t d = 1; d < kFontSizeCount; ++d) {
    if (want + d < kFontSizeCount && fonts_[want + d]) return fonts_[want + d];
    if (want >= d && fonts_[want - d]) return fonts_[want - d];
  }
  return nullptr;
}

void UiPass::addGlyphsUsed(const std::vector<SceneObject*>& objects, bool activeOnly, GlyphNeeds& needed) {
  for (const SceneObject* o : objects)
    for (const auto& c : o->components()) {
      const auto* text = dynamic_cast<const UiText*>(c.get());
      if (!text || (activeOnly && !text->isActiveAndEnabled())) continue;
      if (!(text->fontSize > 0)) continue;
      needed.sizes[fontIndexFor(text->fontSize * textScale(ui_detail::frameOfObject(*o)))] = true;
      forEachCodePoint(text->text, [&](unsigned cp) {
        // ImGui's glyphs are 16-bit; beyond that its fallback glyph shows.
        if (cp <= kLastLatin1 || cp > 0xFFFF) return;
        auto at = std::lower_bound(needed.extraChars.begin(), needed.extraChars.end(), cp);
        if (at == needed.extraChars.end() || *at != cp) needed.extraChars.insert(at, cp);
      });
    }
}

void UiPass::bakeFonts(const GlyphNeeds& wanted) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  fonts_.fill(nullptr);
  fallbackFont_ = nullptr;
  GlyphNeeds bake = wanted;
  // ImGui needs one font even when no text shows; the smallest is cheapest.
  if (std::find(bake.sizes.begin(), bake.sizes.end(), true) == bake.sizes.end()) bake.sizes[0] = true;
  glyphRanges_ = {kFirstChar, kLastLatin1};
  for (unsigned c : bake.extraChars) {
    if (glyphRanges_.back() + 1u == c) {
      glyphRanges_.back() = static_cast<unsigned short>(c);
    } else {
      glyphRanges_.push_back(static_cast<unsigned short>(c));
      glyphRanges_.push_back(static_cast<unsigned short>(c));
    }
  }
  glyphRanges_.push_back(0);
  if (fontFileReadable_) {
    for (size_t i = 0; i < kFontSizeCount; ++i) {
      if (!bake.sizes[i]) continue;
      // Glyphs are drawn at or a little below their baked size, where the
      // linear filter already blends them: no oversampling.
      ImFontConfig cfg;
      cfg.OversampleH = 1;
      cfg.OversampleV = 1;
      fonts_[i] = io.Fonts->AddFontFromFileTTF(fontFile_.string().c_str(), kFontSizes[i], &cfg, reinterpret_cast<const ImWchar*>(glyphRanges_.data()));
    }
  }
  if (std::find_if(fonts_.begin(), fonts_.end(), [](ImFont* f) { return f != nullptr; }) == fonts_.end()) {
    if (fontFileReadable_) log::warning("the UI font " + fontFile_.string() + " cannot be read; texts use the built-in pixel font");
    fontFileReadable_ = false;
    fallbackFont_ = io.Fonts->AddFontDefault();
  }
  baked_ = bake;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glBindTexture(GL_TEXTURE_2D, fontTexture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(textureId(fontTexture_.get()));
  io.Fonts->ClearTexData();
}

namespace {

// Every object of a canvas with a UiRect (and the canvas object), active
// ones only, parents before children, in child order.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.getComponent<UiRect>() || o.getComponent<Canvas>()) out.push_back(&o);
  Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) collect(t.child(i).object(), out);
}

// Every object under `o` (and `o`), switched off or not.
void collectAll(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) collectAll(t.child(i).object(), out);
}

}  // namespace

void UiPass::build(World& world, int width, int height, const Vec2* pointer, const ImageLookup& renderImages,
                   const ImageShown& imageShown) {
  imageShown_ = &imageShown;
  if (!ok()) return;
  width_ = width;
  height_ = height;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();

  // What this frame shows: the overlay's elements and every world canvas's.
  const UiSystem* ui = world.system<UiSystem>();
  const std::vector<SceneObject*> overlay = ui ? ui->drawList() : std::vector<SceneObject*>{};
  worldCount_ = 0;
  for (Canvas* c : world.findAll<Canvas>()) {
    if (c->isOverlay() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (worldCount_ == worldCanvases_.size())
      worldCanvases_.push_back({glm::mat4(1.0f), std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()), {}});
    WorldCanvas& wc = worldCanvases_[worldCount_++];
    const Transform& t = c->transform();
    wc.model = modelMatrix(t.position(), t.rotation(), t.lossyScale());
    wc.objects.clear();
    collect(c->object(), wc.objects);
  }

  // Glyph sizes: at the first frame those of every text in the scene, so
  // that opening a panel later bakes nothing; then any that a text shown
  // now needs and that is not baked yet.
  GlyphNeeds needed = baked_;
  if (!sceneFontsBaked_) {
    std::vector<SceneObject*> all;
    for (SceneObject* root : world.roots()) collectAll(*root, all);
    addGlyphsUsed(all, false, needed);
    sceneFontsBaked_ = true;
  }
  addGlyphsUsed(overlay, true, needed);
  for (size_t i = 0; i < worldCount_; ++i) addGlyphsUsed(worldCanvases_[i].objects, true, needed);
  const bool nothingBaked = !fallbackFont_ && std::none_of(fonts_.begin(), fonts_.end(), [](ImFont* f) { return f; });
  if (needed != baked_ || nothingBaked) bakeFonts(needed);

  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();

  if (ui) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.PushClipRect(ImVec2(-1e6f, -1e6f), ImVec2(1e6f, 1e6f), false);
    const SceneObject* hovered = pointer ? ui->pressTargetAt(*pointer) : nullptr;
    drawElements({&list, true, static_cast<float>(height)}, overlay, hovered, renderImages);
    list.PopClipRect();
  }

  for (size_t i = 0; i < worldCount_; ++i) {
    WorldCanvas& wc = worldCanvases_[i];
    ImDrawList& list = *wc.list;
    list._ResetForNewFrame();
    // Square corners (the anti-aliased fringe assumes ImGui's downward y);
    // big lists restart their 16-bit indices at a vertex offset.
    list.Flags = ImDrawListFlags_AllowVtxOffset;
    list.PushClipRect(ImVec2(-1e6f, -1e6f), ImVec2(1e6f, 1e6f), false);
    list.PushTextureID(io.Fonts->TexID);
    drawElements({&list, false, 0}, wc.objects, nullptr, renderImages);
    list.PopTextureID();
    list.PopClipRect();
  }

  ImGui::Render();
  built_ = true;
  imageShown_ = nullptr;
  ImGui::SetCurrentContext(previous ? previous : context_);
}

void UiPass::drawElements(const Target& t, const std::vector<SceneObject*>& objects,
                          const SceneObject* hovered, const ImageLookup& renderImages) {
  for (SceneObject* o : objects) {
    // A button tints the images of its own object.
    Color tint = Color::white();
    if (const UiButton* b = o->getComponent<UiButton>(); b && b->isActiveAndEnabled())
      tint = b->currentColor(hovered == o);
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (const auto* image = dynamic_cast<const UiImage*>(c.get())) drawImage(t, *o, *image, tint, renderImages);
      else if (const auto* text = dynamic_cast<const UiText*>(c.get())) drawText(t, *o, *text);
    }
  }
}

void UiPass::drawImage(const Target& t, const SceneObject& o, const UiImage& image, Color tint,
                       const ImageLookup& renderImages) {
  const ImU32 col = packColor(modulate(image.color, tint));
  // Fully transparent: blending it would change no pixel.
  if ((col & IM_COL32_A_MASK) == 0) return;
  ImageTexture tex;
  bool rendered = false;
  if (!image.sprite.empty()) {
    tex = renderImages(image.sprite);
    rendered = tex.texture != 0;
    if (!tex.texture) tex = images_.find(image.sprite);
  }
  const ui_detail::Frame frame = ui_detail::frameOfObject(o);
  Rect r = image.drawnRect(tex.size);
  if (rendered && imageShown_ && *imageShown_) {
    const Vec2 corner = frame.localToScreen({r.x, r.y});
    const Vec2 size = t.flipY ? Vec2((frame.localToScreen({r.x + r.width, r.y}) - corner).length(),
                                     (frame.localToScreen({r.x, r.y + r.height}) - corner).length())
                              : Vec2(-1, -1);
    (*imageShown_)(image.sprite, size);
  }
  const float fill = image.fillAmount();
  if (fill <= 0) return;
  r.width *= fill;
  auto toList = [&](Vec2 local) {
    const Vec2 s = frame.localToScreen(local);
    return ImVec2(s.x, t.flipY ? t.height - s.y : s.y);
  };
  const ImVec2 tl = toList({r.x, r.y + r.height}), tr = toList({r.x + r.width, r.y + r.height});
  const ImVec2 br = toList({r.x + r.width, r.y}), bl = toList({r.x, r.y});
  if (!tex.texture) {
    t.list->PushTextureID(solidId());
    t.list->AddQuadFilled(tl, tr, br, bl, col);
    t.list->PopTextureID();
    return;
  }
  const float top = tex.bottomUp ? 1.0f : 0.0f, bottom = 1.0f - top;
  t.list->AddImageQuad(textureId(tex.texture), tl, tr, br, bl, ImVec2(0, top), ImVec2(fill, top), ImVec2(fill, bottom),
                       ImVec2(0, bottom), col);
}

void UiPass::drawText(const Target& t, const SceneObject& o, const UiText& text) {
  ImDrawList& list = *t.list;
  if (text.text.empty() || !(text.fontSize > 0)) return;
  const ui_detail::Frame frame = ui_detail::frameOfObject(o);
  const float scale = textScale(frame);
  const float px = text.fontSize * scale;
  ImFont* font = fontFor(px);
  const float glyphScale = px / font->FontSize;
  const float wrapWidth = frame.rect.width * scale;

  // Break into lines: at newlines, and where a word would cross the right edge.
  struct Line {
    const char *begin, *end;
    float width;
  };
  std::vector<Line> lines;
  const char* const all = text.text.data();
  const char* const end = all + text.text.size();
  for (const char* s = all;;) {
    const char* paragraphEnd = std::find(s, end, '\n');
    const char* p = s;
    do {
      const char* cut = paragraphEnd;
      if (wrapWidth > 0 && font->CalcTextSizeA(px, FLT_MAX, 0, p, paragraphEnd).x > wrapWidth + 0.5f) {
        cut = font->CalcWordWrapPositionA(glyphScale, p, paragraphEnd, wrapWidth);
        if (cut == p) cut = p + 1;  // a single glyph wider than the box still advances
      }
      const char* lineEnd = cut;
      while (lineEnd > p && lineEnd[-1] == ' ') --lineEnd;
      lines.push_back({p, lineEnd, font->CalcTextSizeA(px, FLT_MAX, 0, p, lineEnd).x});
      p = cut;
      while (p < paragraphEnd && *p == ' ') ++p;
    } while (p < paragraphEnd);
    if (paragraphEnd == end) break;
    s = paragraphEnd + 1;
  }

  float blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
  const float lineHeight = px;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const Vec2 origin = text.alignedOrigin({blockWidth / scale, blockHeight / scale});
  const float across = static_cast<float>(static_cast<int>(text.alignment) % 3) * 0.5f;

  // Lay the glyphs out in a text frame (pixels, y down from the block's top),
  // then carry each vertex through the rectangle's placement.
  const int firstVertex = list.VtxBuffer.Size;
  const ImU32 col = packColor(text.color);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.begin == l.end) continue;
    list.AddText(font, px, ImVec2((blockWidth - l.width) * across, lineHeight * static_cast<float>(i)), col, l.begin,
                 l.end);
  }
  for (int v = firstVertex; v < list.VtxBuffer.Size; ++v) {
    ImVec2& pos = list.VtxBuffer[v].pos;
    const Vec2 local{origin.x + pos.x / scale, origin.y + (blockHeight - pos.y) / scale};
    const Vec2 screen = frame.localToScreen(local);
    pos = ImVec2(screen.x, t.flipY ? t.height - screen.y : screen.y);
  }
}

void UiPass::drawOverlay() {
  if (!ok() || !built_) return;
  built_ = false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  const ImDrawData& data = *ImGui::GetDrawData();
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Pixels with y down to clip space.
  const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  glUseProgram(solid_.get());
  glUniformMatrix4fv(uSolidProjection_, 1, GL_FALSE, projection);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
  glDisable(GL_DEPTH_TEST);
  for (int n = 0; n < data.CmdListsCount; ++n) renderList(*data.CmdLists[n], true);
  ImGui::SetCurrentContext(previous ? previous : context_);
}

void UiPass::drawWorld(const View& view) {
  if (!ok() || worldCount_ == 0) return;
  glUseProgram(program_.get());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  for (size_t i = 0; i < worldCount_; ++i) {
    const WorldCanvas& wc = worldCanvases_[i];
    const glm::mat4 m = view.viewProjection * wc.model;
    glUseProgram(solid_.get());
    glUniformMatrix4fv(uSolidProjection_, 1, GL_FALSE, &m[0][0]);
    glUseProgram(program_.get());
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, &m[0][0]);
    renderList(*wc.list, false);
  }
  glDepthMask(GL_TRUE);
}

void UiPass::renderList(const ImDrawList& cl, bool scissor) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  glUniform1i(uTexture_, 0);  // the textured program is in use on entry
  GLuint program = program_.get();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl.VtxBuffer.Size) * sizeof(ImDrawVert), cl.VtxBuffer.Data,
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl.IdxBuffer.Size) * sizeof(ImDrawIdx),
               cl.IdxBuffer.Data, GL_STREAM_DRAW);
  for (const ImDrawCmd& cmd : cl.CmdBuffer) {
    if (cmd.UserCallback || cmd.ElemCount == 0) continue;
    if (scissor) {
      const ImVec4 clip = cmd.ClipRect;
      const float x0 = std::max(clip.x, 0.0f), y0 = std::max(clip.y, 0.0f);
      const float x1 = std::min(clip.z, w), y1 = std::min(clip.w, h);
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(h - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
    }
    // Large lists restart their 16-bit indices at a vertex offset.
    const size_t base = static_cast<size_t>(cmd.VtxOffset) * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, col)));
    const bool solid = cmd.GetTexID() == solidId();
    if (const GLuint want = solid ? solid_.get() : program_.get(); want != program) {
      glUseProgram(want);
      program = want;
    }
    if (!solid) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                   sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
  }
  if (program != program_.get()) glUseProgram(program_.get());
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace plat::gl
