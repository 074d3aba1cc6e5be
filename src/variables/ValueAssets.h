#pragma once
// The typed value assets designers create: booleans, numbers, colours, vectors, texts, sound
// clips and loader states.

#include "variables/AssetT.h"

#include <algorithm>
#include <optional>

namespace Mirelo::VariableAsset {

// An asset that can pick an entry of a list of variations.
class IVariationControl {
public:
    virtual ~IVariationControl() = default;
    virtual std::optional<int> VariationIndex() = 0;
};

class BoolAsset : public AssetT<bool>, public IVariationControl {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Boolean";
    using AssetT::AssetT;
    // "True" or "False"; a text that is no boolean is ignored.
    void FromJson(std::string_view json) override;
    std::string ToJson() override;
    std::string EditorAssetId() const override { return "Editor_VToggle"; }
    std::optional<int> VariationIndex() override { return Value() ? 1 : 0; }
};

class IntAsset : public AssetT<int>, public IVariationControl {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Int";
    using AssetT::AssetT;
    int min = 0;
    int max = 100;
    IntAsset& operator++() {
        Value(Value() + 1);
        return *this;
    }
    IntAsset& operator--() {
        Value(Value() - 1);
        return *this;
    }
    std::string EditorAssetId() const override { return "Editor_VIntSlider"; }
    std::optional<int> VariationIndex() override { return Value(); }
};

class FloatAsset : public AssetT<float> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Float";
    using AssetT::AssetT;
    float min = 0;
    float max = 1;
    // The text as a number with "." as the decimal separator.
    void FromJson(std::string_view json) override;
    std::string EditorAssetId() const override { return "Editor_VSlider"; }
};

// A float kept between `min` and `max` (when max is above min).
class FloatClampAsset : public AssetT<float> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/AbTest/AbTest Collection";
    using AssetT::AssetT;
    float min = 0;
    float max = 1;
    using AssetT::Value;
    void Value(const float& v) override { AssetT::Value(max > min ? std::clamp(v, min, max) : v); }
};

class StringAsset : public AssetT<std::string> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/String";
    using AssetT::AssetT;
};

class ColorAsset : public AssetT<engine::Color> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Color";
    using AssetT::AssetT;
};

class Vector2Asset : public AssetT<engine::Vector2> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Vector2";
    using AssetT::AssetT;
};

class Vector3Asset : public AssetT<engine::Vector3> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Vecter 3";
    using AssetT::AssetT;
};

// A background's two colours.
struct Color2 {
    engine::Color Top;
    engine::Color Bottom;
    bool operator==(const Color2&) const = default;
};

template <>
struct ValueTraits<Color2> {
    static constexpr bool isClass = true;
    static std::string TypeName() { return "Color2"; }
    static Json ToJson(const Color2& v);
    static JsonProblem FromJson(const Json& json, Color2& out);
    static std::string Text(const Color2& v) { return ToJson(v).dump(); }
    static std::optional<Color2> FromSheet(std::string_view) { return std::nullopt; }
};

class Color2Asset : public AssetT<Color2> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Game/Background Asset";
    using AssetT::AssetT;
};

class AudioClipAsset : public AssetT<engine::AudioClipRef> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Audio Clip";
    using AssetT::AssetT;
};

class LoaderStateAsset : public AssetT<LoaderState> {
public:
    using AssetT::AssetT;
};

// What a loader reports: its progress (a float asset), its state and its last error.
struct LoaderInfo {
    std::shared_ptr<FloatAsset> progress;
    LoaderState status = LoaderState::Idle;
    std::string error;
    bool operator==(const LoaderInfo&) const = default;
};

template <>
struct ValueTraits<LoaderInfo> {
    static constexpr bool isClass = true;
    static std::string TypeName() { return "LoaderInfo"; }
    static Json ToJson(const LoaderInfo& v);
    // A progress number goes into the progress asset when there is one.
    static JsonProblem FromJson(const Json& json, LoaderInfo& out);
    static std::string Text(const LoaderInfo& v) { return ToJson(v).dump(); }
    static std::optional<LoaderInfo> FromSheet(std::string_view) { return std::nullopt; }
};

class LoaderAsset : public AssetT<LoaderInfo> {
public:
    using AssetT::AssetT;
};

// The platform this build runs on, for texts that differ by platform.
enum class BuildPlatform { Desktop, Android, iOS };
inline constexpr BuildPlatform kBuildPlatform = BuildPlatform::Desktop;

// A text per platform: the value is the text of the platform the build runs on, the default
// text on a desktop.
class PlatformStringAsset : public AssetT<std::string> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Platform/String";
    using AssetT::AssetT;
    std::string iOS_Value;
    std::string android_Value;
    std::string default_Value;
    BuildPlatform platform = kBuildPlatform;

    const std::string& Value() override;
    void Value(const std::string& v) override;

private:
    std::string& PlatformValue();
};

} // namespace Mirelo::VariableAsset
