/*
 * Advances the engine's tweens once per update and kills them by key or id. New tweens wait in
 * pending_ and join active_ at the start of the next Update, which steps them, then takes killed
 * and nested ones out of the list. The kill methods leave both lists as they are and only call
 * Kill on the matches, so a tween's callback may add or kill tweens while Update is looping.
 * Register is the way in for new tweens and finds the manager through Current.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Managers by engine, so that tweens made or killed during shutdown find none.
std::vector<std::pair<const Engine*, TweenManager*>>& Managers() {
    static std::vector<std::pair<const Engine*, TweenManager*>> managers;
    return managers;
}
} // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    Managers().emplace_back(&engine_, this);
}

TweenManager::~TweenManager() {
    auto& all = Managers();
    // Unregistering comes first: from here Current() finds no manager, so a tween made while the
    // callbacks below are released is marked killed by Register instead of joining a dying list.
    all.erase(
        std::remove_if(all.begin(), all.end(), [&](const auto& m) { return m.second == this; }),
        all.end());
    std::vector<std::shared_ptr<detail::TweenCore>> dropped;
    // The lists are emptied before any tween is touched, so code run by the destruction of
    // captures sees no half-dropped entries.
    dropped.swap(active_);
    dropped.insert(dropped.end(), pending_.begin(), pending_.end());
    pending_.clear();
    for (auto& t : dropped) {
        t->KillSilently();
        t->ReleaseCallbacks();
    }
}

TweenManager* TweenManager::Current() {
    const Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (auto& [engine, manager] : Managers())
        if (engine == e) return manager;
    return nullptr;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) pending_.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_.clear();
    // Add only appends to pending_, so active_ keeps its size and the reference taken below stays
    // valid even when a callback makes new tweens.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore& t = *active_[i];
        if (t.killed || t.Nested()) continue;
        // This is asked before Advance, so a tween that is no longer alive is killed without
        // taking another step.
        if (!t.Alive()) {
            t.KillSilently();
            continue;
        }
        t.Advance(t.ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
    // Callbacks are dropped outside the loop: their captures may hold the last handle to a tween.
    std::vector<std::shared_ptr<detail::TweenCore>> dead;
    // The stable partition keeps the survivors in the order they were added, which is the order
    // they are stepped in.
    auto keep = std::stable_partition(active_.begin(), active_.end(),
                                      [](const auto& t) { return !t->killed && !t->Nested(); });
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(active_.end()));
    active_.erase(keep, active_.end());
    // A tween that became nested leaves the list as well, but keeps its callbacks.
    for (auto& t : dead)
        if (t->killed && !t->Nested()) t->ReleaseCallbacks();
}

template <class F>
void TweenManager::ForEachLive(const F& f) const {
    for (const auto* list : {&active_, &pending_})
        for (const auto& t : *list)
            if (!t->killed && !t->Nested()) f(t);
}

template <class Match>
int TweenManager::KillWhere(const Match& match, bool complete) {
    // Matches are collected before the first Kill, because a callback that adds a tween would
    // invalidate a running iteration over pending_. The shared pointers also keep each victim
    // alive through its own Kill.
    std::vector<std::shared_ptr<detail::TweenCore>> victims;
    ForEachLive([&](const std::shared_ptr<detail::TweenCore>& t) {
        if (match(*t)) victims.push_back(t);
    });
    for (auto& t : victims)
        t->Kill(complete);
    return static_cast<int>(victims.size());
}

void TweenManager::KillAll(bool complete) {
    KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

int TweenManager::Kill(const void* key, bool complete) {
    return KillWhere([key](const detail::TweenCore& t) { return t.Matches(key); }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // Tweens without an id never match, so an empty id kills nothing.
    return KillWhere([id](const detail::TweenCore& t) { return !t.id.empty() && t.id == id; },
                     complete);
}

bool TweenManager::IsTweening(const void* key) const {
    bool found = false;
    ForEachLive([&](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->Matches(key) && t->playing && !t->complete) found = true;
    });
    return found;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    ForEachLive([&](const std::shared_ptr<detail::TweenCore>&) { ++n; });
    return n;
}

namespace detail {
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core) {
    // Without a manager the caller still gets a usable core, but one already marked killed, since
    // nothing would ever step it.
    if (TweenManager* m = TweenManager::Current())
        m->Add(core);
    else
        core->killed = true;
    return core;
}
} // namespace detail

} // namespace engine
