/*
 * Builds a screen from its template when it is first needed and carries it through showing, shown,
 * hiding and hidden, back to invalid once destroyed. Show and Hide check the status and start a
 * coroutine that plays the transition, calls the screen and raises the events; an unanimated show
 * runs straight through instead. Scripted poses are worked out from the rest poses taken when the
 * screen was made, so one transition can be cut short by another. The status is set before the
 * screen is called, because the screen calls back into the handler.
 */
#include "framework/gui/GUIHandlerBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/gui/GUIAnimation.h"
#include "framework/gui/GUIBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace RArereruza::GUI {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kShowClip = "showAnimClip";
constexpr const char* kHideClip = "hideAnimClip";
constexpr float kStepSeconds = 0.02f;
constexpr float kHideDestroyDelay = 0.2f;

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied into a string here because the demangler's buffer belongs to the caller
    // and is freed on the next line. Freeing null after a failed demangle does nothing.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keeps what follows the last scope mark: "RArereruza::GUI::GUIHandlerBase" becomes
    // "GUIHandlerBase".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// The direct children of the canvas that are laid out as UI elements, in child order.
std::vector<Ref<Transform>> CanvasChildren(const engine::Canvas* canvas) {
    // Init and Transition both build their lists here, which is what lets a rest pose and a child
    // be paired by index.
    std::vector<Ref<Transform>> out;
    if (!canvas) return out;
    for (Transform* child : canvas->transform().children())
        if (child->gameObject().GetComponent<engine::RectTransform>()) out.emplace_back(child);
    return out;
}

// Starts the element animations of a screen that begins to show.
void PlayAutoAnimations(SceneObject& screen) {
    // The screen object must be switched on before this runs, since elements that are not active
    // are passed over.
    for (GUIAnimation* a : screen.GetComponentsInChildren<GUIAnimation>())
        if (a->autoPlay && a->isActiveAndEnabled()) a->PlayGUIAnimation();
}

// Brings the running element animations of a screen that has hidden to their end.
void ForceEndAnimations(SceneObject& screen) {
    for (GUIAnimation* a : screen.GetComponentsInChildren<GUIAnimation>())
        if (a->isActiveAndEnabled()) a->ForceEndAnim();
}

} // namespace

void GUIHandlerBase::Bind(GUIBase& screen) {
    // Binding happens again on every enable, so the old hooks go first or each would run twice.
    // This drops other subscribers of the four events as well.
    onBeginShowing.Clear();
    onEndShowing.Clear();
    onBeginHidding.Clear();
    onEndHidding.Clear();
    gui = &screen;
    screen.handler = this;
    GUIBase* s = &screen;
    onBeginShowing.Add(screen, [s] { s->OnBeginShowing(); });
    onEndShowing.Add(screen, [s] { s->OnEndShowing(); });
    onBeginHidding.Add(screen, [s] { s->OnBeginHidding(); });
    onEndHidding.Add(screen, [s] { s->OnEndHidding(); });
}

void GUIHandlerBase::OnEnable() {
    if (GUIBase* screen = gui.get()) Bind(*screen);
}

SceneObject* GUIHandlerBase::InitExc() {
    try {
        engine::Engine& engine = gameObject().engine();
        if (!rootGUI) rootGUI = engine.Find("GUIRoot");
        if (!rootGUI) {
            SceneObject& made = engine.CreateObject("GUIRoot");
            // A screen shown while the scene changes (the loading screen) must outlive the load.
            engine.DontDestroyOnLoad(made);
            rootGUI = &made;
        }
        // A copy that never bound a screen would otherwise stay behind beside the new one.
        if (SceneObject* stale = guiObject.get()) engine.Destroy(stale);
        // Emptied before the build, so a failed build leaves no reference to the screen it was to
        // replace.
        guiObject.reset();
        gui.reset();
        guiCanvas.reset();

        // The build runs inside the engine's construction of the copy; an error escaping it would
        // leave the engine mid-construction, so it is caught there and rethrown once the copy is
        // back out of the engine's hands, switched off and on its way out.
        std::exception_ptr failure;
        const engine::Template& source = guiTemplateObj;
        engine::Template guarded{source.name, [&failure, &source](SceneObject& root) {
                                     try {
                                         if (source.build) source.build(root);
                                     } catch (...) {
                                         failure = std::current_exception();
                                         root.SetActive(false);
                                     }
                                 }};
        SceneObject& copy = engine.Instantiate(guarded, &rootGUI->transform());
        if (failure) {
            engine.Destroy(&copy);
            std::rethrow_exception(failure);
        }
        guiObject = &copy;

        if (GUIBase* screen = copy.GetComponentInChildren<GUIBase>(true)) Bind(*screen);
        if (engine::Canvas* canvas = copy.GetComponentInChildren<engine::Canvas>(true)) {
            guiCanvas = canvas;
            if (guiCamera) {
                canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
                canvas->worldCamera = guiCamera;
            }
        }
        return &copy;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Error:") + e.what());
        return nullptr;
    }
}

bool GUIHandlerBase::Init() {
    try {
        // A screen that is already made and bound is kept, with its rest poses; anything else is
        // built anew.
        if (status > GUIStatus::Invalid && gui) return true;
        status = GUIStatus::Invalid;
        SceneObject* made = InitExc();
        if (made) {
            status = GUIStatus::Ready;
            // Taken before a transition has moved the children, so these are the poses the new
            // copy starts with.
            oPosition.clear();
            oEulerAngles.clear();
            oScale.clear();
            for (const Ref<Transform>& child : CanvasChildren(guiCanvas.get())) {
                oPosition.push_back(child->localPosition());
                oEulerAngles.push_back(child->localEulerAngles());
                oScale.push_back(child->localScale());
            }
        }
        engine::Animator* animator = gui ? gui->animController.get() : nullptr;
        if (guiAnimType == GUIAnimationType::AnimationClip && animator) {
            if (showAnimClip) {
                engine::AnimationClip clip = *showAnimClip;
                // Transition looks the clip up by this fixed name. Only the copy is renamed; the
                // configured clip keeps its own name.
                clip.name = kShowClip;
                animator->AddClip(std::move(clip));
            }
            if (hideAnimClip) {
                engine::AnimationClip clip = *hideAnimClip;
                clip.name = kHideClip;
                animator->AddClip(std::move(clip));
            }
        }
        return made != nullptr;
    } catch (const std::exception& e) {
        engine::Debug::LogError("Init GUI panel - Init " + TypeNameOf(typeid(*this)) +
                                "Exception - " + e.what());
        return false;
    }
}

bool GUIHandlerBase::Show(const GUIParams& parameter) {
    // A build that fails with a logged error leaves the status Invalid, and the range check below
    // then refuses the show.
    if (status == GUIStatus::Invalid || !gui) Init();
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        engine::Debug::LogError("Invalid status!");
        return false;
    }
    switch (status) {
        case GUIStatus::Showing:
        case GUIStatus::Showed:
            return true;
        case GUIStatus::Hiding:
            // The hide is stopped before it can switch the object off. The new transition sets
            // poses from the stored rest pose, not from where the children stand, so offsets do
            // not add up.
            StopRoutine(hiddingGUI);
            status = GUIStatus::Showing;
            showingGUI = StartRoutine(Transition(true, parameter));
            return true;
        default:
            break;
    }
    // Only Ready and Hidden get this far. If a screen is shown and hidden again within 0.2 s, a
    // timer left from the first hide would find it Hidden and destroy it before the new delay is
    // over.
    StopRoutine(destroyingGUI);
    if (guiAnimType == GUIAnimationType::None) {
        // Must come before the screen's Show: the base version calls back into this method and has
        // to meet the Showed case. Left at Ready, the two would call each other without end.
        status = GUIStatus::Showed;
        if (SceneObject* o = guiObject.get()) o->SetActive(true);
        if (GUIBase* screen = gui.get()) screen->Show(parameter);
        onBeginShowing();
        // Element animations are started on every show, an unanimated one included.
        if (SceneObject* o = guiObject.get(); o && status == GUIStatus::Showed)
            PlayAutoAnimations(*o);
        onEndShowing();
        return true;
    }
    status = GUIStatus::Showing;
    showingGUI = StartRoutine(Transition(true, parameter));
    return true;
}

void GUIHandlerBase::Hide(const GUIParams& parameter) {
    if (!guiObject) return;
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        engine::Debug::LogError("Invalid status!");
        return;
    }
    switch (status) {
        case GUIStatus::Showing:
            StopRoutine(showingGUI);
            [[fallthrough]];
        case GUIStatus::Ready:
        case GUIStatus::Showed:
            status = GUIStatus::Hiding;
            hiddingGUI = StartRoutine(Transition(false, parameter));
            break;
        // Hiding and Hidden end here, so a repeated hide is ignored, including the one the
        // screen's own Hide makes at the end of the transition.
        default:
            break;
    }
}

// The parameters are taken by value because the coroutine outlives the call that started it, and a
// reference would dangle after the first wait.
engine::Routine GUIHandlerBase::Transition(bool showing, GUIParams parameter) {
    if (!guiObject) co_return;
    if (showing) {
        guiObject->SetActive(true);
        if (GUIBase* screen = gui.get()) screen->Show(parameter);
        // The screen closed itself from inside its Show: the hide that began owns it now.
        if (status != GUIStatus::Showing) co_return;
        onBeginShowing();
        if (SceneObject* o = guiObject.get()) PlayAutoAnimations(*o);
    } else {
        onBeginHidding();
    }

    const GUIAnimShowHide anim = showing ? showAnim : hideAnim;
    const engine::AnimationCurve& curve = showing ? showCurve : hideCurve;
    // A curve of fewer than two keys cannot drive a transition: it plays as Direct instead of
    // leaving the screen stuck half-way.
    const bool curved = anim != GUIAnimShowHide::Direct && curve.length() >= 2;
    float length = 0;
    std::vector<Ref<Transform>> children;
    if (curved) {
        length = curve.Duration();
        children = CanvasChildren(guiCanvas.get());
    }
    // Kept as a double and narrowed only after the subtraction. After 100000 s of running, a float
    // can only tell times about 0.008 s apart, which is coarse beside a 0.02 s step.
    const double start = engine::Time::timeAsDouble();
    float elapsed = 0;

    if (guiAnimType == GUIAnimationType::AnimationClip) {
        engine::Animator* animator = gui ? gui->animController.get() : nullptr;
        const char* state = showing ? kShowClip : kHideClip;
        const engine::AnimationClip* clip = animator ? animator->GetClip(state) : nullptr;
        // With no clip under that name there is no wait: the closing steps below run at once and
        // the status still moves on.
        if (clip) {
            const float clipLength = clip->length;
            animator->Play(state);
            co_await engine::WaitForSeconds{clipLength};
        }
    } else if (guiAnimType == GUIAnimationType::Scripting && curved &&
               oPosition.size() == children.size()) {
        // Reached only when the canvas still has as many laid-out children as when the rest poses
        // were taken. With another count the indexes could not be trusted to match, so the motion
        // is skipped.
        const engine::ScreenSize screen = gameObject().engine().screen();
        // For moves and turns, value is an offset from rest: 0 is the rest pose, 1 on a screen
        // 1080 wide is 1080 units to the right, and 0.5 is a turn of 45 degrees.
        const auto apply = [&](float value) {
            for (size_t i = 0; i < children.size(); ++i) {
                Transform* t = children[i].get();
                if (!t) continue;
                switch (anim) {
                    case GUIAnimShowHide::MoveHorizontal:
                        t->SetLocalPosition(
                            oPosition[i] + Vector3{static_cast<float>(screen.width), 0, 0} * value);
                        break;
                    case GUIAnimShowHide::MoveVertical:
                        t->SetLocalPosition(oPosition[i] +
                                            Vector3{0, static_cast<float>(screen.height), 0} *
                                                value);
                        break;
                    case GUIAnimShowHide::RotateX:
                        t->SetLocalEulerAngles(oEulerAngles[i] + Vector3{90, 0, 0} * value);
                        break;
                    case GUIAnimShowHide::RotateY:
                        t->SetLocalEulerAngles(oEulerAngles[i] + Vector3{0, 90, 0} * value);
                        break;
                    case GUIAnimShowHide::RotateZ:
                        t->SetLocalEulerAngles(oEulerAngles[i] + Vector3{0, 0, 90} * value);
                        break;
                    case GUIAnimShowHide::Zoom:
                        // Here value is a factor, so 1 is the rest size and 0 shrinks the child to
                        // nothing, unlike the moves and turns, where 0 means rest.
                        t->SetLocalScale(oScale[i] * value);
                        break;
                    case GUIAnimShowHide::Direct:
                        break;
                }
            }
        };
        while (elapsed < length) {
            apply(curve.Evaluate(elapsed));
            co_await engine::WaitForSeconds{kStepSeconds};
            // Measured from the clock and not summed from steps, so a wait that takes 0.05 s
            // samples the curve at 0.05 next and the transition does not run longer.
            elapsed = static_cast<float>(engine::Time::timeAsDouble() - start);
        }
        // The last sample falls short of the curve's end, so the exact rest pose is put back here.
        // A hide does this too, without another wait before the object is switched off, so the
        // next show starts from clean poses.
        for (size_t i = 0; i < children.size(); ++i) {
            if (Transform* t = children[i].get()) {
                t->SetLocalPosition(oPosition[i]);
                t->SetLocalEulerAngles(oEulerAngles[i]);
                t->SetLocalScale(oScale[i]);
            }
        }
    }

    if (showing) {
        onEndShowing();
        // Follows the event, so IsShowed is still false for its handlers after an animated show.
        status = GUIStatus::Showed;
        co_return;
    }
    onEndHidding();
    // Has to run before the object is switched off, because elements that are no longer active
    // would be skipped and left part-way.
    if (SceneObject* o = guiObject.get()) ForceEndAnimations(*o);
    // Reached when the hide came from outside the screen. The status is still Hiding, so the call
    // the base Hide makes back to the handler does nothing.
    if (GUIBase* screen = gui.get(); screen && !screen->selfHide) screen->Hide(parameter);
    if (SceneObject* o = guiObject.get()) o->SetActive(false);
    status = GUIStatus::Hidden;
    if (hideAction == GUIHideAction::Destroy) destroyingGUI = StartRoutine(DestroyAfterHide());
}

engine::Routine GUIHandlerBase::DestroyAfterHide() {
    co_await engine::WaitForSeconds{kHideDestroyDelay};
    if (status != GUIStatus::Hidden) co_return;
    if (SceneObject* o = guiObject.get()) engine::Destroy(o);
    guiObject.reset();
    gui.reset();
    guiCanvas.reset();
    // Makes the next Show go through Init and build a new copy.
    status = GUIStatus::Invalid;
}

} // namespace RArereruza::GUI
