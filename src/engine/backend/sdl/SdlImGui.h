#pragma once
// Dear ImGui on the back end's window and renderer: it sees every SDL event, and draws the
// registered developer panels over the frame while they are visible.

struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;
typedef union SDL_Event SDL_Event;

namespace engine {

class SdlImGui {
public:
    SdlImGui(SDL_Window* window, SDL_Renderer* renderer);
    ~SdlImGui();
    SdlImGui(const SdlImGui&) = delete;
    SdlImGui& operator=(const SdlImGui&) = delete;

    // Draws through another renderer from now on (the software window's, after a resize).
    void SetRenderer(SDL_Renderer* renderer);
    void ProcessEvent(const SDL_Event& event);
    // What ImGui took in the last frame it drew; false while the panels are hidden.
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    bool wantsText() const;
    // Draws the visible panels into the renderer's current frame.
    void Draw();

private:
    ImGuiContext* context_ = nullptr;
    bool ready_ = false;
    bool rendererReady_ = false;
    bool drewLastFrame_ = false;
};

} // namespace engine
