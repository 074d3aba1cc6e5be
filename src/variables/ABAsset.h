#pragma once
// Assets holding an A/B option model, and the index of the option chosen for this installation.

#include "variables/ABModel.h"
#include "variables/ConfigAsset.h"
#include "variables/ListAsset.h"
#include "variables/ValueAssets.h"

#include <memory>
#include <string>

namespace Mirelo::VariableAsset {

// What the A/B configuration sees of such an asset.
class IABTestInfo {
public:
    virtual ~IABTestInfo() = default;
    virtual std::string ID() = 0;
    virtual void FromJson(std::string_view json) = 0;
    virtual void InitOption() = 0;
    virtual void RandomOption() = 0;
    virtual ABModel& model() = 0;
    virtual int stWeight() const = 0;
};

template <class TModel, class TOption>
class ABAssetT : public AssetT<TModel>, public IABTestInfo {
public:
    using AssetT<TModel>::AssetT;
    std::string id;
    // The index of the current option.
    std::shared_ptr<IntAsset> option;
    int _stWeight = 0;

    // The model's id, or the asset's own when the model has none.
    std::string ID() override { return this->Stored().id.empty() ? id : this->Stored().id; }
    ABModel& model() override { return this->Stored(); }
    TModel& typedModel() { return this->Stored(); }
    int stWeight() const override { return _stWeight; }
    const std::string& current() { return this->Stored().current(); }

    // `option` = 0, then the index of the option named by the model's current choice (the
    // last such option when names repeat).
    void InitOption() override {
        if (!option) return;
        option->Value(0);
        TModel& m = this->Stored();
        const std::string& chosen = m.current();
        if (chosen.empty()) return;
        bool found = false;
        for (size_t i = 0; i < m.options.size(); ++i)
            if (m.options[i].name == chosen) {
                option->Value(static_cast<int>(i));
                found = true;
            }
        // A stored choice of options since renamed: the first option stands in for it.
        if (!found && warnedChoice_ != chosen) {
            warnedChoice_ = chosen;
            engine::Debug::LogWarning("ABModel - current option <" + BoundedQuote(chosen) +
                                      "> of <" + ID() + "> names no option, option 0 is used");
        }
    }

    // Picks an option by weight and stores it, then selects it.
    void RandomOption() override {
        this->Stored().RandomOption();
        InitOption();
    }

    // The choice kept for this installation, or a new one by weight when none was made yet.
    void EnsureOption() {
        if (current().empty())
            RandomOption();
        else
            InitOption();
    }

    // Reads the model, then validates it.
    void FromJson(std::string_view json) override {
        AssetT<TModel>::FromJson(json);
        this->Stored().Validate();
    }

private:
    // The unknown choice already named in the log.
    std::string warnedChoice_;
};

class AB_Enable : public ABModelT<ABOption> {};
class AB_MusicImpact : public ABModelT<ABOption> {};
class AB_Normal : public ABModelT<ABOption> {};

// An A/B test that switches something on: option 0 is off, any other option on.
class Ab_EnableOption : public ABAssetT<AB_Enable, ABOption> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/AbTest/AbTest Enable Option";
    using ABAssetT::ABAssetT;
    std::shared_ptr<BoolAsset> enableOption;

    void InitOption() override {
        ABAssetT::InitOption();
        if (enableOption) enableOption->Value(option && option->Value() != 0);
    }
};

class AB_MusicImpactAsset : public ABAssetT<AB_MusicImpact, ABOption> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/AbTest/MusicImpact";
    using ABAssetT::ABAssetT;
    AssetList listDefaultConfig;
    std::shared_ptr<ListStringAsset> songListDefault;
};

class AB_NormalAsset : public ABAssetT<AB_Normal, ABOption> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/AbTest/Normal";
    using ABAssetT::ABAssetT;
};

} // namespace Mirelo::VariableAsset
