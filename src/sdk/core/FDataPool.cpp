#include "sdk/core/FDataPool.h"

#include "sdk/core/FSingleton.h"

namespace Orvane {

FDataPool::FDataPool() : file_(DataFile) {
    const auto text = file_.Load();
    if (!text) return;
    const auto doc = JsonUtil::Parse(*text);
    if (!doc || !doc->is_object()) return;
    // Only nulls are dropped; a value written by hand as a number, boolean or structure is kept as
    // its JSON text, the form every stored value has.
    for (const auto& [key, value] : doc->items()) {
        if (value.is_null()) continue;
        cache_.Set(key, value.is_string() ? value.get<std::string>() : JsonUtil::Dump(value));
    }
}

FDataPool& FDataPool::Instance() {
    return FSingleton<FDataPool>::Instance();
}

void FDataPool::Reset() {
    FSingleton<FDataPool>::Reset();
}

bool FDataPool::SaveData() {
    Json doc = Json::object();
    for (auto& [key, value] : cache_.LockedSnapshot())
        doc[key] = value;
    return file_.Save(doc);
}

} // namespace Orvane
