#pragma once
// The generic player-data service: loads or creates the record once, keeps it in memory and
// writes it back under "USER_DATA_PREF" when it is marked dirty — every 5 s, when the app is
// paused, or at once when asked to. A game's service fills it with itself and its record type.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/routine/Routine.h"
#include "framework/Singleton.h"
#include "framework/StorageDataBase.h"

#include <fmt/format.h>

#include <string>

namespace RArereruza {

template <class TService, class TData>
class UserDataServiceBase : public SingletonMonoDontDestroy<TService> {
public:
    static constexpr const char* USER_DATA_PREF = "USER_DATA_PREF";

    UserDataServiceBase() : saveInterval_(5.f) {}

    // The record. Before Init has loaded or created it, a record of defaults that is never saved.
    TData& UserData() { return data_; }
    const TData& UserData() const { return data_; }
    // The record was loaded or created and the end of that frame has passed.
    bool IsInited() const { return isInited_; }
    // Init found no readable stored record and started a new one.
    bool IsNewUser() const { return isNewUser_; }
    bool IsDirty() const { return dirty_; }

    // The next periodic save writes.
    void SetDirty() { dirty_ = true; }

    // While a game reports play in progress, the periodic save waits.
    virtual bool IsGamePlaying() const { return false; }

    void OnApplicationPause(bool paused) override {
        if (paused) Save(false);
    }

    void Update() override { Step(engine::Time::unscaledDeltaTime()); }

    // One frame of the periodic save: once more than the interval has passed, saves when dirty.
    virtual void Step(float deltaTime) {
        if (IsGamePlaying()) return;
        saveTimer_ += deltaTime;
        if (saveTimer_ > saveInterval_) {
            Save(false);
            saveTimer_ = 0;
        }
    }

    // A record of defaults, marking the player as new.
    virtual void CreateNewUserData() {
        data_ = TData{};
        hasRecord_ = true;
        isNewUser_ = true;
    }

    // Loads the stored record, or creates one when there is none or it cannot be read (its text
    // is then kept aside in the data folder). Writes nothing; ends after the end of the frame.
    virtual engine::Routine Init() {
        isInited_ = false;
        isNewUser_ = false;
        hasRecord_ = false;
        // Changes to the record of defaults held before loading are not the player's.
        dirty_ = false;
        if (engine::PlayerPrefs::HasKey(USER_DATA_PREF)) Load();
        if (!hasRecord_) CreateNewUserData();
        co_await engine::EndOfFrame{};
        isInited_ = true;
        // The size only: the whole record at every start and save would flood the log.
        engine::Debug::Log("-----> Init! {} bytes", data_.ToJsonText().size());
    }

    // Writes the record when it is dirty or `force` is set; nothing before a record exists.
    virtual void Save(bool force) {
        if (!hasRecord_ || !(dirty_ || force)) return;
        dirty_ = false;
        const std::string text = data_.ToJsonText();
        engine::PlayerPrefs::SetString(USER_DATA_PREF, text);
        engine::Debug::Log("-----> save! {} bytes", text.size());
    }

protected:
    // Sets the dirty flag and saves: a changed value is written at once.
    void WriteNow() {
        SetDirty();
        Save(false);
    }

    TData data_;

private:
    void Load() {
        const std::string text = engine::PlayerPrefs::GetString(USER_DATA_PREF);
        TData loaded;
        auto read = loaded.FromJsonText(text);
        if (read) {
            data_ = std::move(loaded);
            hasRecord_ = true;
            if (read->empty()) return;
        }
        const std::string what =
            read ? fmt::format("Some fields of the stored record \"{}\" could not be read ({}); "
                               "they kept their defaults",
                               USER_DATA_PREF, fmt::join(*read, "; "))
                 : fmt::format("The stored record \"{}\" could not be read ({}); a new record "
                               "was started",
                               USER_DATA_PREF, read.problem().what);
        const std::string tag = detail::TypeName<TService>();
        if (text.empty()) {
            engine::Debug::LogWarning("[{}] {}", tag, what);
            return;
        }
        const auto kept = StorageDataBase::KeepAside(USER_DATA_PREF, text);
        if (!kept)
            engine::Debug::LogWarning("[{}] {}; its text could not be kept: {}", tag, what,
                                      kept.problem().Text());
        else if (kept->earlier)
            engine::Debug::LogWarning("[{}] {}; its text is already kept in {}", tag, what,
                                      kept->path);
        else
            engine::Debug::LogWarning("[{}] {}; its text was kept in {}", tag, what, kept->path);
    }

    bool hasRecord_ = false;
    bool isInited_ = false;
    bool isNewUser_ = false;
    bool dirty_ = false;
    float saveTimer_ = 0;
    float saveInterval_;
};

} // namespace RArereruza
