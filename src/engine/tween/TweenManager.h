#pragma once
// Runs every tween once a frame, in the update phase after routines, and kills them by target.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

namespace detail {
class TweenCore;
}

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    // Drops every tween without a callback: the scene objects may already be going.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Scaled tweens advance by `scaledDelta`, real-time ones by `unscaledDelta`. Tweens made
    // during the update start in the next one.
    void Update(float scaledDelta, float unscaledDelta);
    void KillAll(bool complete = false);
    // Kills the tweens whose target, or linked scene object, is `key`; returns how many.
    int Kill(const void* key, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    // A tween of `key` is running (not paused, not complete).
    bool IsTweening(const void* key) const;
    // Tweens not yet killed, sequences counting as one.
    size_t activeCount() const;

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // The current engine's manager; none when there is no engine or it is shutting down.
    static TweenManager* Current();

private:
    template <class Match>
    int KillWhere(const Match& match, bool complete);
    template <class F>
    void ForEachLive(const F& f) const;

    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> pending_; // start on the next update
};

} // namespace engine
