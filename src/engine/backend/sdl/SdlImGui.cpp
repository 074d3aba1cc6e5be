/*
 * Runs a Dear ImGui context of its own on the given window and renderer, with one ImGui window for
 * each developer panel. Events enter through ProcessEvent, Draw builds a frame from them, and the
 * wants queries report what that frame captured. ImGui works on a global current context, so the
 * methods make this one current before they touch its state.
 */
#include "engine/backend/sdl/SdlImGui.h"

#include "engine/app/DevPanels.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <string>

namespace engine {

SdlImGui::SdlImGui(SDL_Window* window, SDL_Renderer* renderer) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini wherever the game happens to be started
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ready_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
    rendererReady_ = ready_ && ImGui_ImplSDLRenderer_Init(renderer);
    ready_ = ready_ && rendererReady_;
    if (!ready_) Debug::LogError("[DevPanels] Dear ImGui cannot start on this renderer");
    // A context that was current before stays so; with none before, the new one is left current.
    if (previous) ImGui::SetCurrentContext(previous);
}

SdlImGui::~SdlImGui() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (rendererReady_) ImGui_ImplSDLRenderer_Shutdown();
    // This pointer is set once the platform half has started. ready_ cannot stand in for it, since
    // it is also false when only the renderer half failed.
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void SdlImGui::SetRenderer(SDL_Renderer* renderer) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (rendererReady_) ImGui_ImplSDLRenderer_Shutdown();
    // A null renderer switches the panels off until a later call brings another; the platform half
    // stays bound to the window.
    rendererReady_ = renderer && ImGui_ImplSDLRenderer_Init(renderer);
    ready_ = rendererReady_ && ImGui::GetIO().BackendPlatformUserData;
    ImGui::SetCurrentContext(previous ? previous : context_);
}

void SdlImGui::ProcessEvent(const SDL_Event& event) {
    if (!ready_) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool SdlImGui::wantsMouse() const {
    // ImGui's capture flags keep their last values when no new frame runs, so without these tests
    // hidden panels would go on taking input.
    if (!ready_ || !drewLastFrame_ || !DevPanels::visible()) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool SdlImGui::wantsKeyboard() const {
    if (!ready_ || !drewLastFrame_ || !DevPanels::visible()) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureKeyboard;
}

bool SdlImGui::wantsText() const {
    if (!ready_ || !drewLastFrame_ || !DevPanels::visible()) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantTextInput;
}

void SdlImGui::Draw() {
    // Cleared before the early return, so the wants queries answer false after a frame without
    // panels.
    drewLastFrame_ = false;
    if (!ready_ || !DevPanels::visible()) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    float y = 10;
    DevPanels::ForEach([&](DevPanels::Id id, const std::string& name, const DevPanels::Draw& draw) {
        // New panels start at y 10, 50, 90 and so on; after that they stay where the user drags
        // them.
        ImGui::SetNextWindowPos(ImVec2(10, y), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_FirstUseEver);
        y += 40;
        // The id keeps two panels of the same name apart.
        const std::string title = name + "##" + std::to_string(id);
        // Begin returns false for a collapsed panel, but End has to be called in either case.
        if (ImGui::Begin(title.c_str())) draw();
        ImGui::End();
    });
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    drewLastFrame_ = true;
}

} // namespace engine
