#pragma once
// A record that turns itself into JSON and back and is kept as one text under a stored-preference
// key. Records write their fields in declaration order; reading takes keys in any order and
// leaves absent keys at their defaults.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RArereruza {

using Json = nlohmann::ordered_json;

// Reads typed fields out of one JSON object. A field of the wrong type (or an integer out of
// range) keeps its default and is noted in `problems` by its path, so that the caller can keep
// the original text aside before it is overwritten.
class JsonFieldReader {
public:
    JsonFieldReader(const Json& object, std::vector<std::string>& problems, std::string path = {})
        : object_(object), problems_(problems), path_(std::move(path)) {}

    void Read(std::string_view key, bool& field);
    void Read(std::string_view key, int32_t& field);
    void Read(std::string_view key, int64_t& field);
    void Read(std::string_view key, std::string& field);
    void Read(std::string_view key, std::vector<int32_t>& field);
    void Read(std::string_view key, std::vector<std::string>& field);

    // A list of nested records; an element that is not an object is dropped and noted.
    template <class T>
    void ReadList(std::string_view key, std::vector<T>& field,
                  const std::function<void(JsonFieldReader&, T&)>& readElement) {
        std::optional<std::vector<T>> read = std::move(field);
        ReadOptionalList(key, read, readElement);
        field = read ? std::move(*read) : std::vector<T>{};
    }
    // The same for a list that may be absent: absent or null leaves `field` as it was.
    template <class T>
    void ReadOptionalList(std::string_view key, std::optional<std::vector<T>>& field,
                          const std::function<void(JsonFieldReader&, T&)>& readElement) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) return Note(key, "is not a list");
        std::vector<T> out;
        for (size_t i = 0; i < value->size(); ++i) {
            const Json& element = (*value)[i];
            const std::string at = PathOf(key) + "[" + std::to_string(i) + "]";
            if (!element.is_object()) {
                problems_.push_back(at + " is not an object");
                continue;
            }
            JsonFieldReader nested(element, problems_, at);
            readElement(nested, out.emplace_back());
        }
        field = std::move(out);
    }
    // One nested record that may be absent: absent or null leaves `field` as it was.
    template <class T>
    void ReadOptionalObject(std::string_view key, std::optional<T>& field,
                            const std::function<void(JsonFieldReader&, T&)>& readObject) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_object()) return Note(key, "is not an object");
        T out{};
        JsonFieldReader nested(*value, problems_, PathOf(key));
        readObject(nested, out);
        field = std::move(out);
    }

private:
    // The member under `key`; none when absent or null.
    const Json* Find(std::string_view key) const;
    std::string PathOf(std::string_view key) const;
    void Note(std::string_view key, std::string_view what);

    const Json& object_;
    std::vector<std::string>& problems_;
    std::string path_;
};

class StorageDataBase {
public:
    StorageDataBase() = default;
    StorageDataBase(const StorageDataBase&) = default;
    StorageDataBase(StorageDataBase&&) = default;
    StorageDataBase& operator=(const StorageDataBase&) = default;
    StorageDataBase& operator=(StorageDataBase&&) = default;
    virtual ~StorageDataBase() = default;

    // The record as one JSON object, keys in declaration order.
    Json ToJson() const;
    std::string ToJsonText() const;

    // Fields that kept their values, each with why: "ticket is out of range".
    using FieldProblems = std::vector<std::string>;
    // Fills the record from `text`: fields the text names replace the current values, and the
    // value is the fields that could not. A member whose value does not parse (a number beyond
    // double) is one of those; a text that is not one JSON object is the problem, and the record
    // is then untouched. The problem never quotes the text.
    engine::Result<FieldProblems> FromJsonText(std::string_view text);
    // Fills the record from an object; returns the fields that kept their values.
    std::vector<std::string> FromJson(const Json& object);

    // Writes the record's text under `key` in the stored preferences.
    void SaveTo(std::string_view key) const;

    // Where unreadable stored texts are kept aside: `<folder>/backups`. Until set, the folder the
    // environment names (engine::DataFolder::Resolve without a command line).
    static void SetDataFolder(std::string folder);
    static std::string DataFolder();
    // Where a stored text was kept aside.
    struct Backup {
        std::string path;
        // An earlier backup of `key` already held this very text, so no file was added.
        bool earlier = false;
    };
    // Keeps `text`, stored under `key`, in a new file "<data>/backups/<key>-<UTC stamp>.txt"
    // (with "-2", "-3", ... when that name is taken; an earlier backup is never replaced),
    // written atomically; or names the earlier backup that holds the same text.
    static engine::Result<Backup> KeepAside(std::string_view key, std::string_view text);

protected:
    virtual void WriteFields(Json& out) const = 0;
    virtual void ReadFields(JsonFieldReader& in) = 0;
};

} // namespace RArereruza
