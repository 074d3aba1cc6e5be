#include "variables/ConfigAsset.h"

#include "engine/core/Preferences.h"
#include "engine/routine/Routine.h"
#include "level/SheetTable.h"
#include "level/XReader.h"
#include "sdk/core/HttpRequest.h"
#include "variables/VariableAssetMonoSingleton.h"

#include <chrono>
#include <future>

namespace Mirelo::VariableAsset {

namespace {
// Beyond these a sheet is cut, and what was cut named once.
constexpr size_t kMaxLoggedPairs = 200;
} // namespace

Json ValueTraits<std::shared_ptr<Asset>>::ToJson(const std::shared_ptr<Asset>& v) {
    if (!v) return Json();
    auto parsed = engine::ParseJson(v->ToJson());
    return parsed ? std::move(*parsed) : Json(v->ToJson());
}

std::map<std::string, std::shared_ptr<Asset>> ConfigAsset::BuildIndex() {
    std::map<std::string, std::shared_ptr<Asset>> index;
    for (const auto& asset : Stored()) {
        if (!asset) {
            engine::Debug::LogWarning("Asset null");
            continue;
        }
        const std::string& key = asset->getAssetVariableName();
        if (key.empty()) continue;
        index.emplace(key, asset);
    }
    return index;
}

const std::map<std::string, std::shared_ptr<Asset>>& ConfigAsset::DictConfig() {
    if (!_dictBuilt) {
        _dictConfig = BuildIndex();
        _dictBuilt = true;
    }
    return _dictConfig;
}

void ConfigAsset::FromTSV(std::string_view tsv) {
    engine::Debug::Log("tsv: " + BoundedQuote(tsv));
    if (tsv.size() > SheetLimits::kMaxBytes) {
        engine::Debug::LogWarning(name + ": sheet longer than " +
                                  std::to_string(SheetLimits::kMaxBytes) +
                                  " bytes, the rest set aside");
        tsv = tsv.substr(0, SheetLimits::kMaxBytes);
    }
    Pairs pairs;
    std::map<std::string, size_t, std::less<>> at;
    size_t logged = 0, unlogged = 0;
    for (const XReader::KeyValue& pair : XReader::GetHorizontalData(tsv, '\t')) {
        if (pair.key.empty() && pair.value.empty()) continue;
        if (pair.key.starts_with("//")) continue;
        if (logged < kMaxLoggedPairs) {
            engine::Debug::Log(pair.key + "---" + pair.value);
            ++logged;
        } else {
            ++unlogged;
        }
        if (auto found = at.find(pair.key); found != at.end()) {
            pairs[found->second].second = pair.value;
        } else {
            at.emplace(pair.key, pairs.size());
            pairs.emplace_back(pair.key, pair.value);
        }
    }
    if (unlogged) engine::Debug::Log(std::to_string(unlogged) + " more pairs not logged");
    FromDictionary(pairs);
}

void ConfigAsset::FromDictionary(const Pairs& map) {
    _dictConfig = BuildIndex();
    _dictBuilt = true;
    for (const auto& [key, value] : map)
        if (auto found = _dictConfig.find(key); found != _dictConfig.end())
            found->second->FromString(value);
}

void ConfigAsset::InitCache() {
    if (TSV_configUrl.empty() || !engine::PlayerPrefs::HasKey(TSV_configUrl)) return;
    FromTSV(engine::PlayerPrefs::GetString(TSV_configUrl));
}

void ConfigAsset::DebugAllName() {
    for (const auto& asset : Stored())
        engine::Debug::Log(asset ? asset->getAssetVariableName() : std::string("Asset null"));
}

std::string ConfigAsset::ToJson() {
    Json out = Json::object();
    for (const auto& asset : Stored())
        if (asset && !asset->getAssetVariableName().empty() &&
            !out.contains(asset->getAssetVariableName()))
            out[asset->getAssetVariableName()] = ValueTraits<std::shared_ptr<Asset>>::ToJson(asset);
    return engine::DumpJson(out);
}

void ConfigAsset::FromJson(std::string_view json) {
    if (json.empty()) {
        engine::Debug::LogWarning("Invalid json - should not be null or empty!");
        return;
    }
    auto parsed = engine::ParseJson(json);
    if (!parsed) return JsonError(parsed.problem().Text(), json);
    if (!parsed->is_object()) return JsonError("not an object", json);
    const auto& index = DictConfig();
    for (const auto& [key, value] : parsed->items())
        if (auto found = index.find(key); found != index.end())
            found->second->FromJson(value.dump());
}

void ConfigAsset::Download() {
    RetryCount = 5;
    StartTry();
}

void ConfigAsset::StartTry() {
    auto* runner = VariableAssetMonoSingleton::Instance();
    if (!runner) {
        engine::Debug::LogError(name + ": no engine to download the config on");
        if (OnLoadError) OnLoadError();
        return;
    }
    runner->StartRoutine(IUpdateConfig(weak_from_this(), this));
}

engine::Routine ConfigAsset::IUpdateConfig(std::weak_ptr<ConfigAsset> weak, ConfigAsset* self) {
    // An asset not held by a shared pointer lives as long as its owner says.
    const bool shared = !weak.expired();
    engine::Debug::Log("Begin download config");
    if (self->OnBeginLoad) self->OnBeginLoad();
    struct Reply {
        std::optional<std::string> body;
        std::string failure;
    };
    std::future<Reply> pending = std::async(
        std::launch::async, [url = self->TSV_configUrl, timeout = self->downloadTimeoutMs] {
            auto request = std::make_shared<Orvane::HttpRequest>("GET", url, "", timeout);
            request->Invoke();
            return Reply{request->Result(), request->Failure()};
        });
    co_await engine::WaitUntil{[&pending] {
        return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }};
    Reply reply = pending.get();
    std::shared_ptr<ConfigAsset> keep = weak.lock();
    if (shared && !keep) co_return;
    if (!reply.body) {
        engine::Debug::LogWarning("Download config failed: " + BoundedQuote(reply.failure));
        if (self->RetryCount > 0) {
            --self->RetryCount;
            self->StartTry();
        } else if (self->OnLoadError) {
            self->OnLoadError();
        }
        co_return;
    }
    try {
        // What is kept is what was applied: a sheet past the bound is kept cut.
        std::string& body = *reply.body;
        self->FromTSV(body);
        if (body.size() > SheetLimits::kMaxBytes) body.resize(SheetLimits::kMaxBytes);
        engine::PlayerPrefs::SetString(self->TSV_configUrl, std::move(body));
        engine::PlayerPrefs::Save();
        if (self->OnLoadComplete) self->OnLoadComplete();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        if (self->OnLoadError) self->OnLoadError();
    }
}

} // namespace Mirelo::VariableAsset
