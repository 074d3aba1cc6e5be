#pragma once
// The windowed back end: an SDL2 window in portrait that keeps the game's 9:16 view letterboxed
// whatever its shape, the primary pointer (left mouse button or the first touch), the keys the
// game reads, drawing, and the developer panels over the frame. Frames are drawn on the GPU
// through an SDL_Renderer (SdlRenderDevice) or in software (RasterRenderDevice) into the
// window's own pixels; offscreen it needs no display, for screenshots and tests.

#include "engine/app/Backend.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/PixelImage.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/backend/sdl/WindowedSize.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
typedef union SDL_Event SDL_Event;

namespace engine {

class SdlRenderDevice;
class RasterRenderDevice;
class SdlImGui;
class SdlAudioDevice;

struct SdlBackendOptions {
    int width = 540; // window size in screen coordinates
    int height = 960;
    std::string title = "Boltwood";
    // SDL's offscreen video driver: no display needed.
    bool offscreen = false;
    // How frames are drawn: "raster" (our software renderer), or an SDL render driver by name
    // ("opengl", "opengles2", "software"). Empty picks the first GPU one with a window, falling
    // back to "raster", and "raster" offscreen.
    std::string renderDriver;
    bool vsync = true;
    bool resizable = true;
    int maxFramesPerSecond = 60; // 0 for no cap
    int rasterThreads = 0;       // threads of the software renderer; 0 picks from the machine
    Color barColor{0.043f, 0.035f, 0.031f, 1};
};

class SdlBackend : public Backend {
public:
    // Opens the window and renderer; none, with `error` set, when SDL cannot.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options,
                                              std::string* error = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(std::vector<InputEvent>& out) override;
    // The letterboxed view in pixels: what the camera and the UI lay out against.
    ScreenSize screen() const override { return letterbox_.screen(); }
    // The world and UI (RenderScene), then the developer panels, then the frame is shown.
    void Render(Engine& engine) override;
    bool quitRequested() const override { return quit_; }
    RenderDevice* renderDevice() override { return device_; }
    // SDL_mixer's output; none when the machine has no sound device.
    AudioDevice* audioDevice() override;

    // Runs frames at the real time between them until the engine or the window asks to stop,
    // no faster than the frame cap; tells the engine when the window loses focus or is
    // minimised, and that the game quits at the end.
    void Run(Engine& engine);

    RenderDevice& device() { return *device_; }
    DrawStats stats() const;
    const Letterbox& letterbox() const { return letterbox_; }
    // "raster", or the SDL renderer's name.
    const std::string& rendererName() const { return rendererName_; }
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // As if the player dragged the window's edges.
    void SetWindowSize(int width, int height);

    // The view as drawn so far in this frame (after RenderDevice::EndFrame, before Render shows
    // it); none with `error` set when the renderer cannot read it back.
    std::optional<PixelImage> ReadView(std::string* error = nullptr);
    // The whole window as last shown, bars included; drawn in software only (the GPU does not
    // keep a frame once it is shown). None with `error` set otherwise.
    std::optional<PixelImage> ReadPixels(std::string* error = nullptr);
    // ReadPixels written as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // Handles one SDL event as if it had come from the queue; for tests of the input mapping.
    void HandleEvent(const SDL_Event& event);

private:
    explicit SdlBackend(const SdlBackendOptions& options);
    bool Open(std::string* error);
    bool OpenGpu(const std::string& driver, std::string* error);
    bool BindWindowSurface();
    void UpdateView();
    void ShowRaster();
    // A window point (screen coordinates) in output pixels.
    Vector2 ToOutput(float windowX, float windowY) const;
    void Pointer(PointerPhase phase, Vector2 output);
    void Key(const SDL_Event& event);
    void SyncTextInput(Engine& engine);

    SdlBackendOptions options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    // The GPU renderer, or in software the renderer the panels draw with onto the window.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the window's pixels, in software
    void* surfacePixels_ = nullptr;
    std::unique_ptr<SdlRenderDevice> gpu_;
    std::unique_ptr<RasterRenderDevice> raster_;
    RenderDevice* device_ = nullptr;
    std::unique_ptr<SdlImGui> imgui_;
    std::unique_ptr<SdlAudioDevice> audio_;
    uint64_t rendererPanel_ = 0;
    std::string rendererName_;

    Letterbox letterbox_;
    int outputWidth_ = 0, outputHeight_ = 0;
    std::vector<InputEvent> pending_;
    bool quit_ = false;
    bool fullscreen_ = false;
    WindowedSize windowed_;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    int64_t finger_ = 0;
    bool minimised_ = false;
    bool textInput_ = false;
    bool gameTextInput_ = false;
    // Window state changes for Run to tell the engine about.
    std::optional<bool> focusChange_;
    std::optional<bool> pauseChange_;
};

} // namespace engine
