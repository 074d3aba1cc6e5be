/*
 * Opens an SDL window, turns SDL's events into game input, draws frames and paces the main loop.
 * After a successful Open exactly one of gpu_ and raster_ exists, and device_ points at it.
 * UpdateView keeps the output size, the letterbox and that device in step, so pointer mapping and
 * drawing share one geometry. HandleEvent queues input in pending_, which PollEvents hands over,
 * while focus and pause changes wait for Run. In software, the scene, the bars and the panels all
 * land on the window's surface before it is shown.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/app/DevPanels.h"
#include "engine/backend/sdl/RasterRenderDevice.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlImGui.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Smaller than this and neither the board nor the panels can be read.
constexpr int kMinWindowWidth = 180;
// 180 by 320 has the same 9:16 shape as the game's view.
constexpr int kMinWindowHeight = 320;

// The physical position is tested first, then the layout's character, so Backquote can come from
// either. An empty result means the game has no use for the key, and Key drops it.
std::optional<KeyCode> GameKey(const SDL_Keysym& key) {
    // The key below Escape, wherever the layout puts the backquote character.
    if (key.scancode == SDL_SCANCODE_GRAVE) return KeyCode::Backquote;
    switch (key.sym) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this key, so it acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return std::nullopt;
    }
}

} // namespace

SdlBackend::SdlBackend(const SdlBackendOptions& options) : options_(options) {}

// The constructor only stores the options; everything that can fail is in Open. When Open fails,
// the half-opened object is destroyed here, so the destructor has to cope with members that were
// never set.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options,
                                               std::string* error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    // Open writes through its pointer without testing it, so it gets a local string even when the
    // caller passed no place for the error.
    std::string why;
    if (!backend->Open(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    return backend;
}

// The order matters: hints, video, window, renderer, then the panels that draw with it. A failure
// returns at once and leaves what was already opened to the destructor.
bool SdlBackend::Open(std::string* error) {
    if (options_.width <= 0 || options_.height <= 0 || options_.width > 16384 ||
        options_.height > 16384) {
        *error = "the window size must be between 1 and 16384 pixels a side";
        return false;
    }
    if (options_.offscreen) {
        // Hints override the environment, so an offscreen run never reaches for a display or a
        // sound card whatever the shell says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Left alone, SDL shows an offscreen window's pixels through a GL texture, which costs
        // more than drawing them.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    // SDL reads these when it creates textures and renderers, so they are set before either
    // exists. The first asks for linear filtering, and the second lets SDL queue draws, which is
    // why Render flushes in software.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    // Set only after SDL started, so the destructor's SDL_QuitSubSystem balances a start that
    // succeeded.
    videoStarted_ = true;
    // With high DPI allowed, the output can have more pixels than the window has screen units;
    // ToOutput converts between the two.
    Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.width, options_.height, windowFlags);
    if (!window_) {
        *error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);

    // An empty name means "raster" offscreen. With a visible window it means any accelerated
    // renderer, with software drawing as the fallback.
    std::string driver = options_.renderDriver;
    if (driver.empty() && options_.offscreen) driver = "raster";
    if (driver != "raster" && !OpenGpu(driver, error)) {
        // A driver asked for by name is a requirement, so its failure fails Open instead of
        // falling back.
        if (!driver.empty()) return false;
        Debug::LogWarning("No GPU renderer ({}); drawing in software", *error);
        error->clear();
    }
    if (gpu_) {
        device_ = gpu_.get();
    } else {
        // This also fills in the output size that the software device is built with below, so it
        // has to come first.
        if (!BindWindowSurface()) {
            *error = std::string("SDL cannot draw into the window: ") + SDL_GetError();
            return false;
        }
        rendererName_ = "raster";
        raster_ = std::make_unique<RasterRenderDevice>(ScreenSize{outputWidth_, outputHeight_},
                                                       options_.rasterThreads);
        device_ = raster_.get();
    }
    // Both paths have set renderer_ by now. In software it draws onto the window's surface, so the
    // panels work the same way in either case.
    imgui_ = std::make_unique<SdlImGui>(window_, renderer_);
    audio_ = SdlAudioDevice::Open();
    // Typed text only flows while a text field asks for it.
    SDL_StopTextInput();
    // Gives letterbox_ and the device their first real size, so screen() is valid before the first
    // frame.
    UpdateView();
    // The callback keeps a bare pointer to this object, so the destructor must remove the panel
    // before anything it reads goes away.
    rendererPanel_ = DevPanels::Add("Renderer", [this] {
        const DrawStats s = stats();
        ImGui::Text("%s renderer, %d x %d view", rendererName_.c_str(), letterbox_.view.width,
                    letterbox_.view.height);
        if (raster_) ImGui::Text("drawing on %d threads", raster_->threads());
        ImGui::Text("%.1f frames a second", static_cast<double>(ImGui::GetIO().Framerate));
        ImGui::Text("%d draws, %d masked groups", s.drawCalls, s.layers);
        ImGui::Text("sprites: %zu textures, %.1f MB", s.spriteTextures,
                    static_cast<double>(s.spriteBytes) / (1 << 20));
        ImGui::Text("text: %zu textures, %.1f MB", s.textTextures,
                    static_cast<double>(s.textBytes) / (1 << 20));
    });
    return true;
}

// With an empty name the index stays -1, which lets SDL pick the first driver that meets the
// flags. On failure gpu_ and renderer_ stay null, and Open reads that as leave to draw in
// software.
bool SdlBackend::OpenGpu(const std::string& driver, std::string* error) {
    int index = -1;
    for (int i = 0; !driver.empty() && i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && driver == info.name) index = i;
    }
    if (!driver.empty() && index < 0) {
        *error = "SDL has no render driver called '" + driver + "'";
        return false;
    }
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    // Acceleration is demanded only when SDL chooses. A named driver is taken as it is, so
    // "software" can be opened too.
    if (driver.empty()) flags |= SDL_RENDERER_ACCELERATED;
    if (options_.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, index, flags);
    if (!renderer_) {
        *error = std::string("SDL cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) rendererName_ = info.name;
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    gpu_ = std::make_unique<SdlRenderDevice>(renderer_);
    return true;
}

// Makes surface_, the output size and the panels' renderer follow the window's current surface,
// which SDL owns and replaces after a resize. It returns early when nothing changed, so calling it
// every frame is cheap. If creating the renderer fails, renderer_ is null and the next call tries
// again.
bool SdlBackend::BindWindowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    // A new surface can take the old one's address, so its pixels and size are compared too.
    if (surface == surface_ && surface->pixels == surfacePixels_ && surface->w == outputWidth_ &&
        surface->h == outputHeight_ && renderer_)
        return true;
    // A resized window has new pixels; the panels' renderer moves onto them, letting go of
    // its textures before the old renderer goes.
    if (imgui_) imgui_->SetRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    surface_ = surface;
    surfacePixels_ = surface->pixels;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    outputWidth_ = surface_->w;
    outputHeight_ = surface_->h;
    if (imgui_) imgui_->SetRenderer(renderer_);
    return renderer_ != nullptr;
}

// Also runs after a partial Open, hence the null checks. The panel goes first because its callback
// reads the devices, and the window goes before the video subsystem that made it.
SdlBackend::~SdlBackend() {
    if (rendererPanel_) DevPanels::Remove(rendererPanel_);
    audio_.reset();
    // The panels and the GPU device hold textures belonging to renderer_, so they are destroyed
    // before it.
    imgui_.reset();
    gpu_.reset();
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

AudioDevice* SdlBackend::audioDevice() {
    return audio_.get();
}

// Relies on one of the two devices existing, which holds once Open has succeeded.
DrawStats SdlBackend::stats() const {
    return gpu_ ? gpu_->stats() : raster_->stats();
}

// Refreshes everything that depends on the window's size. It runs at opening, on size changes and
// at the start of each Render, so the software device never draws a frame through pointers to a
// surface that has since been replaced.
void SdlBackend::UpdateView() {
    if (gpu_)
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    else
        BindWindowSurface();
    letterbox_ = Letterbox::Fit(outputWidth_, outputHeight_);
    if (gpu_) {
        gpu_->SetView(letterbox_.view, options_.barColor);
        return;
    }
    raster_->SetSize(letterbox_.screen());
    // The window's pixels take the frame straight from the bands when they are laid out alike.
    const Uint32 format = surface_->format->format;
    if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
        !SDL_MUSTLOCK(surface_))
        raster_->SetOutput(RasterRenderDevice::Output{surface_->pixels, surface_->pitch,
                                                      surface_->w, surface_->h, letterbox_.view.x,
                                                      letterbox_.view.y});
    else
        raster_->SetOutput(std::nullopt);
}

// Scales by output pixels per screen unit. With a 540 by 960 window and a 1080 by 1920 output,
// (100, 200) becomes (200, 400). A window side of zero gives a scale of 1 rather than a division
// by zero.
Vector2 SdlBackend::ToOutput(float windowX, float windowY) const {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(winW) : 1;
    const float sy = winH > 0 ? static_cast<float>(outputHeight_) / static_cast<float>(winH) : 1;
    return {windowX * sx, windowY * sy};
}

// Takes a point in output pixels. Presses were already checked to be inside the view, but moves
// and releases may fall on a bar, so the clamped conversion is used for all of them.
void SdlBackend::Pointer(PointerPhase phase, Vector2 output) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.screen = letterbox_.ToViewClamped(output);
    // Moves between frames collapse into the latest; only the last position matters.
    if (phase == PointerPhase::Move && !pending_.empty() &&
        pending_.back().kind == InputEvent::Kind::Pointer &&
        pending_.back().phase == PointerPhase::Move) {
        // Only the newest entry is replaced, so order against other events holds: Down, Move a,
        // Move b, Up becomes Down, Move b, Up.
        pending_.back() = e;
        return;
    }
    pending_.push_back(e);
}

// Window shortcuts act on the first press only and come before the panels' claim on the keyboard,
// so F1 and F11 work while a panel has focus. Key repeats still reach the game as further presses.
void SdlBackend::Key(const SDL_Event& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keysym& key = event.key.keysym;
    if (down && !event.key.repeat) {
        if (key.sym == SDLK_F11) SetFullscreen(!fullscreen_);
        // The backquote key leaves the panels alone while one of their text fields is being typed
        // in; F1 has no such limit.
        if (key.sym == SDLK_F1 || (key.scancode == SDL_SCANCODE_GRAVE && !imgui_->wantsText()))
            DevPanels::Toggle();
    }
    if (imgui_->wantsKeyboard()) return;
    std::optional<KeyCode> code = GameKey(key);
    if (!code) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = *code;
    e.keyDown = down;
    pending_.push_back(e);
}

// The panels see each event first, but the wants... answers used below date from the last frame
// they drew.
void SdlBackend::HandleEvent(const SDL_Event& event) {
    imgui_->ProcessEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Done at once, so later events in the same poll are mapped with the new
                    // geometry.
                    UpdateView();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusChange_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusChange_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // SDL also reports a restore after a window was maximised, so minimised_ makes
                    // sure a resume is only noted after a minimise. If both happen before Run
                    // looks, only the later one is told.
                    if (!minimised_) pauseChange_ = true;
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimised_) pauseChange_ = false;
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // Touches arrive again as mouse events; the finger events below carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            // A refused press leaves mouseHeld_ false, so its release is dropped as well and the
            // game sees neither half.
            if (mouseHeld_ || fingerHeld_ || imgui_->wantsMouse()) break;
            const Vector2 at =
                ToOutput(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A press on a bar is outside the game.
            if (!letterbox_.ToView(at)) break;
            mouseHeld_ = true;
            Pointer(PointerPhase::Down, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) break;
            // Hovering over a panel is kept from the game, but a drag that began in the game
            // continues across panels.
            if (!mouseHeld_ && imgui_->wantsMouse()) break;
            Pointer(PointerPhase::Move, ToOutput(static_cast<float>(event.motion.x),
                                                 static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseHeld_)
                break;
            // The panels are not consulted here, so a press the game received gets its release
            // even over a panel.
            mouseHeld_ = false;
            Pointer(PointerPhase::Up, ToOutput(static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as fractions of the window, so they scale straight to output
            // pixels: 0.5 across a 1080-pixel output is 540. ToOutput would be wrong for them.
            const Vector2 at{event.tfinger.x * static_cast<float>(outputWidth_),
                             event.tfinger.y * static_cast<float>(outputHeight_)};
            if (event.type == SDL_FINGERDOWN) {
                // Only the first finger down is the primary pointer, until it lifts.
                if (fingerHeld_ || mouseHeld_ || imgui_->wantsMouse() || !letterbox_.ToView(at))
                    break;
                fingerHeld_ = true;
                finger_ = event.tfinger.fingerId;
                Pointer(PointerPhase::Down, at);
            } else if (fingerHeld_ && event.tfinger.fingerId == finger_) {
                // Other fingers fail the id test above, so they can neither move nor release the
                // pointer.
                const bool up = event.type == SDL_FINGERUP;
                if (up) fingerHeld_ = false;
                Pointer(up ? PointerPhase::Up : PointerPhase::Move, at);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event);
            break;
        case SDL_TEXTINPUT:
            if (!gameTextInput_ || imgui_->wantsText()) break;
            {
                InputEvent e;
                e.kind = InputEvent::Kind::Text;
                e.text = event.text.text;
                pending_.push_back(e);
            }
            break;
        default:
            break;
    }
}

// Adds to whatever is already in the list. Events passed straight to HandleEvent since the last
// call are delivered here too.
void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Turns SDL's text input on while the game or a panel wants it. textInput_ mirrors SDL's state, so
// SDL is called only on a change; it starts false, matching the stop in Open.
void SdlBackend::SyncTextInput(Engine& engine) {
    gameTextInput_ = engine.input().textInputActive();
    const bool want = gameTextInput_ || imgui_->wantsText();
    if (want == textInput_) return;
    textInput_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlBackend::Render(Engine& engine) {
    UpdateView();
    RenderScene(engine, *device_);
    // The bars and the frame must reach the surface before the panels, which draw onto the same
    // pixels and would otherwise be covered.
    if (raster_) ShowRaster();
    imgui_->Draw();
    if (gpu_) {
        SDL_RenderPresent(renderer_);
    } else {
        // The panels' draws may still be queued in the renderer, so they are carried out before
        // the surface is shown.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurface(window_);
    }
    SyncTextInput(engine);
}

void SdlBackend::ShowRaster() {
    const RectInt v = letterbox_.view;
    const Color c = options_.barColor;
    // Channels go from 0..1 to 0..255 with the fraction cut off: 0.043 gives 10.965, stored as 10.
    const Uint32 bar = SDL_MapRGB(surface_->format, static_cast<Uint8>(c.r * 255),
                                  static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255));
    // The bars: left and right of the view, above and below it.
    const SDL_Rect bars[4] = {{0, 0, v.x, outputHeight_},
                              {v.x + v.width, 0, outputWidth_ - v.x - v.width, outputHeight_},
                              {v.x, 0, v.width, v.y},
                              {v.x, v.y + v.height, v.width, outputHeight_ - v.y - v.height}};
    // For a 540-wide view at x 230 filling the height of a 1000 by 960 output, the side bars are
    // 230 wide and the other two have no height, so they are skipped.
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_FillRect(surface_, &r, bar);
    if (raster_->hasOutput()) return; // the bands copied the frame in already
    const raster::Image& frame = raster_->frame();
    if (frame.width <= 0 || frame.height <= 0) return;
    // The frame is opaque, so its premultiplied pixels copy as they are.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<raster::Pixel*>(frame.pixels.data()), frame.width, frame.height, 32,
        frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return;
    // A surface with an alpha format blends by default; this makes the blit a plain copy.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_Rect at{v.x, v.y, frame.width, frame.height};
    SDL_BlitSurface(pixels, nullptr, surface_, &at);
    // Frees only the wrapper; the pixels belong to the software device's frame.
    SDL_FreeSurface(pixels);
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    UpdateView();
}

// The window's size is noted before the switch, because desktop fullscreen replaces it with the
// desktop's. fullscreen_ changes only once SDL has agreed, so a failed switch leaves it true to
// the window.
void SdlBackend::SetFullscreen(bool on) {
    if (on) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        windowed_.Enter({width, height});
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning("Fullscreen is not available: {}", SDL_GetError());
        // Called off only when coming from a window; if fullscreen was already on, the way back
        // still needs the remembered size.
        if (on && !fullscreen_) windowed_.Cancel();
        return;
    }
    fullscreen_ = on;
    // SDL may still hold the desktop's size for the window, which the view would be fitted to.
    if (!on)
        if (const std::optional<ScreenSize> size = windowed_.Leave())
            SDL_SetWindowSize(window_, size->width, size->height);
    UpdateView();
}

// Each frame is given the time from the previous frame's start to its own, sleep included. Focus
// and pause changes are passed on after the frame and then cleared, so each is told once.
void SdlBackend::Run(Engine& engine) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // 60 frames a second gives about 16.7 ms. With no cap this is 0, so the wait below is never
    // positive and the loop never sleeps.
    const double minFrame = options_.maxFramesPerSecond > 0 ? 1.0 / options_.maxFramesPerSecond : 0;
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double last = now();
    double next = last;
    while (!engine.quitRequested()) {
        const double start = now();
        engine.RunFrame(start - last);
        last = start;
        if (focusChange_) engine.ApplicationFocus(*focusChange_);
        if (pauseChange_) engine.ApplicationPause(*pauseChange_);
        focusChange_.reset();
        pauseChange_.reset();
        // The due time advances by a fixed step, so the part of a millisecond SDL_Delay cannot
        // sleep does not add up. At 60 a second, a 20 ms frame is 3.3 ms late and the schedule
        // stands; a 40 ms frame is 23.3 ms late, more than one step, and restarts it.
        next += minFrame;
        const double wait = next - now();
        // A frame that ran long starts the schedule afresh instead of hurrying to catch up.
        if (wait < -minFrame)
            next = now();
        else if (wait > 0.001)
            SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    engine.ApplicationQuit();
}

// Reads from the drawing device, so bars and panels are not included. Only the GPU path sets the
// error.
std::optional<PixelImage> SdlBackend::ReadView(std::string* error) {
    if (raster_) return raster_->ReadPixels();
    std::optional<PixelImage> image = gpu_->ReadPixels();
    if (!image && error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    return image;
}

std::optional<PixelImage> SdlBackend::ReadPixels(std::string* error) {
    // Only BindWindowSurface sets surface_, so it stays null when drawing on the GPU.
    if (!surface_) {
        if (error)
            *error = "the frame is not kept once shown; screenshots need the software renderer";
        return std::nullopt;
    }
    PixelImage image;
    image.width = surface_->w;
    image.height = surface_->h;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    // RGBA32 means the bytes run red, green, blue, alpha on any machine, so alpha is at offset 3
    // of every four, where the loop below starts.
    if (SDL_ConvertPixels(image.width, image.height, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4) != 0) {
        if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
        return std::nullopt;
    }
    // The window's pixels carry no alpha of their own.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string* error) {
    std::optional<PixelImage> image = ReadPixels(error);
    // Without an image SavePng is not called, and the error is the one ReadPixels set.
    return image && SavePng(*image, path, error);
}

} // namespace engine
