#include "platform/display.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sdl_audio.h"
#include "gl/gl_backend.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_world.h"
#include "platform/ui_system.h"
#include "platform/world.h"
#include "window/sdl_events.h"

namespace plat {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown reason";
}

std::string glString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

struct Display::Impl {
  World* world = nullptr;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  gl::GlRenderBackend* backend = nullptr;  // owned by the World's RenderWorld
  audio::SdlAudioBackend* sound = nullptr;  // owned by the World's AudioWorld
  window::SdlEventTranslator input;
  int width = 0, height = 0;
  Uint64 lastTick = 0;
  bool closed = false;
  bool timed = false;  // frameTime has been asked before
  // SDL shuts its audio down only when the last user lets go, and that
  // takes about 0.1 s with ALSA (it waits for its device-watching thread).
  // The Display keeps a hold while it is open, so a machine without a sound
  // card does not pay that during start-up, when the failed device gives up
  // its hold at once.
  bool holdsAudio = false;

  ~Impl() {
    if (AudioWorld* aw = world ? AudioWorld::of(*world) : nullptr; aw && sound && &aw->backend() == sound)
      aw->setBackend(nullptr);
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      // The back end's GL objects go while their context still exists.
      if (RenderWorld* rw = world ? RenderWorld::of(*world) : nullptr; rw && &rw->backend() == backend)
        rw->setBackend(nullptr);
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (holdsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Our back end, if the World still draws with it.
  gl::GlRenderBackend* liveBackend() const {
    RenderWorld* rw = RenderWorld::of(*world);
    return rw && &rw->backend() == backend ? backend : nullptr;
  }

  void followSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw < 1 || dh < 1) return;  // minimised
    input.setSizes(ww, wh, dw, dh);
    if (dw == width && dh == height) return;
    width = dw;
    height = dh;
    if (RenderWorld* rw = RenderWorld::of(*world)) rw->setScreenSize(width, height);
    if (UiSystem* ui = world->system<UiSystem>()) ui->setScreenSize(width, height);
  }
};

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Display::~Display() = default;

std::unique_ptr<Display> Display::open(World& world, const DisplayOptions& options) {
  // Touches arrive as finger events; the mouse copies SDL makes of them would
  // press everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error("cannot open a window: no display (" + sdlError() + ")");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->world = &world;
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window, unless SDL_VIDEODRIVER asks for one.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    log::error("cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)");
    return nullptr;
  }

#ifdef VC_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene draws into an offscreen frame with its own depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
  if (!impl->window) {
    log::error("cannot open a window: " + sdlError());
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    log::error("cannot create an OpenGL 3.3 core context: " + sdlError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  log::info("window on " + driver + ", OpenGL " + glString(GL_VERSION) + " (" +
            glString(GL_RENDERER) + ")");

  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(impl->window, &dw, &dh);
  auto backend = std::make_unique<gl::GlRenderBackend>(std::max(dw, 1), std::max(dh, 1), assetDir(), kFontFile);
  if (!backend->ok()) {
    log::error("the OpenGL drawing back end cannot start on " + glString(GL_RENDERER));
    return nullptr;
  }
  impl->backend = backend.get();
  RenderWorld::install(world, std::move(backend));
  // The windowed game routes pointer events; a World made without a UI
  // system gets one here.
  if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>(world));
  impl->followSize();

  if (options.sound) {
    impl->holdsAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (auto sound = audio::SdlAudioBackend::open()) {
      impl->sound = sound.get();
      AudioWorld::install(world, std::move(sound));
    }
  }

  impl->lastTick = SDL_GetPerformanceCounter();
  return std::unique_ptr<Display>(new Display(std::move(impl)));
}

bool Display::pollEvents(InputFrame& out) {
  Impl& d = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
         e.window.windowID == SDL_GetWindowID(d.window))) {
      d.closed = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      d.followSize();
    d.input.translate(e, out);
  }
  if (gl::GlRenderBackend* b = d.liveBackend()) b->setPointer(d.input.pointerPosition());
  return !d.closed;
}

void Display::present() {
  Impl& d = *impl_;
  SDL_GL_MakeCurrent(d.window, d.context);
  if (gl::GlRenderBackend* b = d.liveBackend(); b && b->frame().valid()) {
    const gl::RenderTarget& f = b->frame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool sameSize = f.width() == d.width && f.height() == d.height;
    if (!sameSize) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, f.width(), f.height(), 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  SDL_GL_SwapWindow(d.window);
  if (gl::GlRenderBackend* b = d.liveBackend()) b->passTimer().mark("present");
}

bool Display::screenshot(const std::filesystem::path& path) {
  Impl& d = *impl_;
  gl::GlRenderBackend* b = d.liveBackend();
  if (!b || b->framesDrawn() == 0) {
    log::error("no frame has been drawn, so there is no screenshot for " + path.string());
    return false;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  const gl::RenderTarget& f = b->frame();
  const std::vector<std::uint8_t> rgba = f.readPixels();
  // The frame's alpha is a by-product of blending, not transparency.
  std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  if (!stbi_write_png(path.string().c_str(), f.width(), f.height(), 3, rgb.data(), f.width() * 3)) {
    log::error("cannot write the screenshot " + path.string());
    return false;
  }
  return true;
}

double Display::frameTime() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 last = impl_->lastTick;
  impl_->lastTick = now;
  if (!impl_->timed) {
    impl_->timed = true;
    return 1.0 / 60.0;
  }
  return static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int Display::width() const { return impl_->width; }
int Display::height() const { return impl_->height; }

uint64_t Display::framesDrawn() const {
  gl::GlRenderBackend* b = impl_->liveBackend();
  return b ? b->framesDrawn() : 0;
}

void Display::setPassTiming(bool on) {
  if (gl::GlRenderBackend* b = impl_->liveBackend()) b->passTimer().setEnabled(on);
}

std::vector<RenderPassTime> Display::passTimes() const {
  gl::GlRenderBackend* b = impl_->liveBackend();
  return b ? b->passTimer().times() : std::vector<RenderPassTime>{};
}

}  // namespace plat
