#pragma once
// Assets whose value is a list, with an optional selected element: `selectedIndex` picks an
// element that is written into `selectedAsset` whenever the index changes. A ListAsset can also
// keep a hash of its elements for Contains and walk them in random orders; a CollectionAsset is
// the same idea without either.

#include "engine/core/Log.h"
#include "variables/ValueAssets.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace engine {
class Random;
}

namespace Mirelo::VariableAsset {

// Hashes the list elements: numbers and texts by value, colours by their channels.
template <class T>
struct ElementHash {
    size_t operator()(const T& v) const {
        if constexpr (std::is_same_v<T, engine::Color>) {
            size_t h = 0;
            for (float c : {v.r, v.g, v.b, v.a})
                h = h * 31 + std::hash<float>{}(c);
            return h;
        } else if constexpr (std::is_same_v<T, Color2>) {
            return ElementHash<engine::Color>{}(v.Top) * 31 +
                   ElementHash<engine::Color>{}(v.Bottom);
        } else {
            return std::hash<T>{}(v);
        }
    }
};

template <class T, class TAsset>
class IndexedListAsset : public AssetT<std::vector<T>> {
    using Base = AssetT<std::vector<T>>;

public:
    using Base::Base;
    std::shared_ptr<IntAsset> selectedIndex;
    std::shared_ptr<TAsset> selectedAsset;
    bool _binded = false;

    ~IndexedListAsset() override {
        if (selectedIndex) selectedIndex->RemoveListener(this);
    }

    const T& operator[](size_t index) { return this->Stored().at(index); }
    int Count() { return static_cast<int>(this->Stored().size()); }

    // Selects element 0 and follows `selectedIndex` from then on; once, and only with both
    // companions and a non-empty list.
    void Bind() {
        if (_binded || !selectedAsset || !selectedIndex || this->Stored().empty()) return;
        _binded = true;
        selectedIndex->Value(0);
        WriteSelected(0);
        selectedIndex->AddListener(this, [this](const int& index) {
            Validate();
            WriteSelected(index);
        });
    }

    // Keeps `selectedIndex` inside the list, with its range set to the list's.
    void Validate() {
        if (!selectedAsset || !selectedIndex || this->Stored().empty()) return;
        const int last = Count() - 1;
        selectedIndex->min = 0;
        selectedIndex->max = last;
        if (selectedIndex->Value() >= Count()) {
            selectedIndex->Value(last);
            WriteSelected(last);
        }
    }

protected:
    // The element at `index` goes into `selectedAsset`.
    void WriteSelected(int index) {
        if (!selectedAsset) return;
        const auto& list = this->Stored();
        if (index < 0 || index >= static_cast<int>(list.size())) return InvalidIndex(index);
        selectedAsset->Value(list[static_cast<size_t>(index)]);
    }
    virtual void InvalidIndex(int) {}
};

template <class T, class TAsset>
class ListAsset : public IndexedListAsset<T, TAsset> {
    using Base = IndexedListAsset<T, TAsset>;

public:
    using Base::Base;
    // Keeps `_lstHashSet` in step with the list, so that Contains does not scan it.
    bool enableCache = false;
    // How many times each element is in the list, while `enableCache` is on.
    std::unordered_map<T, size_t, ElementHash<T>> _lstHashSet;
    // The random order Randomize walks.
    std::vector<int> randomMap;
    bool randomListDirty = true;
    // Where random numbers come from; the running engine's source when none.
    engine::Random* random = nullptr;

    void Set(size_t index, const T& v) {
        auto& list = this->Stored();
        if (index >= list.size()) return;
        if (enableCache) {
            EnsureCache();
            Forget(list[index]);
            Remember(v);
        }
        list[index] = v;
    }
    void Add(const T& v) {
        if (enableCache) {
            EnsureCache();
            Remember(v);
        }
        this->Stored().push_back(v);
    }
    bool Remove(const T& v) {
        auto& list = this->Stored();
        auto found = std::find(list.begin(), list.end(), v);
        if (found == list.end()) return false;
        if (enableCache) {
            EnsureCache();
            Forget(*found);
        }
        list.erase(found);
        return true;
    }
    // An index at or past the end (or below 0) is ignored.
    void RemoveAt(int index) {
        auto& list = this->Stored();
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
        if (enableCache) {
            EnsureCache();
            Forget(list[static_cast<size_t>(index)]);
        }
        list.erase(list.begin() + index);
    }
    bool Contains(const T& v) {
        if (enableCache) {
            EnsureCache();
            return _lstHashSet.contains(v);
        }
        const auto& list = this->Stored();
        return std::find(list.begin(), list.end(), v) != list.end();
    }

    void TriggerChange() override {
        if (enableCache) RebuildCache();
        Base::TriggerChange();
    }

    // Selects a random element other than the selected one (when there are two or more) and
    // returns its index; -1 for an empty list.
    int Randomize1() {
        if (!this->_binded) this->Bind();
        const int count = this->Count();
        if (count == 0) return -1;
        const int r = RandomBelow(random, static_cast<long long>(count) * 1000);
        int index = r % count;
        if (index == CurrentIndex()) index = (index + 1) % count;
        Select(index);
        return index;
    }

    // Selects the element after the selected one in a random order of all of them (made again
    // when the count changed or the order was marked dirty) and returns its index; -1 for an
    // empty list.
    int Randomize() {
        if (!this->_binded) this->Bind();
        const int count = this->Count();
        if (count == 0) return -1;
        if (randomListDirty || static_cast<int>(randomMap.size()) != count) {
            randomMap.resize(static_cast<size_t>(count));
            std::iota(randomMap.begin(), randomMap.end(), 0);
            Shuffle(randomMap);
            randomListDirty = false;
            engine::Debug::Log("Generated: " + fmt::format("{}", fmt::join(randomMap, ",")));
        }
        const int current = CurrentIndex();
        auto at = std::find(randomMap.begin(), randomMap.end(), current);
        const int position = at == randomMap.end() ? -1 : static_cast<int>(at - randomMap.begin());
        int index = randomMap[static_cast<size_t>((position + 1) % count)];
        if (index == current) index = (index + 1) % count;
        Select(index);
        return index;
    }

private:
    int CurrentIndex() { return this->selectedIndex ? this->selectedIndex->Value() : -1; }
    void Select(int index) {
        if (this->selectedIndex) this->selectedIndex->Value(index);
    }
    void Remember(const T& v) {
        ++_lstHashSet[v];
        ++cached_;
    }
    void Forget(const T& v) {
        auto found = _lstHashSet.find(v);
        if (found == _lstHashSet.end()) return;
        --cached_;
        if (--found->second == 0) _lstHashSet.erase(found);
    }
    void RebuildCache() {
        _lstHashSet.clear();
        cached_ = 0;
        for (const T& item : this->Stored())
            Remember(item);
    }
    // The cache counts every element unless the list was written behind its back (read from
    // JSON before the cache was switched on, say): then it is made again.
    void EnsureCache() {
        if (cached_ != this->Stored().size()) RebuildCache();
    }
    size_t cached_ = 0;
    // Swaps each position, while two or more elements remain, with a random later one.
    void Shuffle(std::vector<int>& order) {
        const int count = static_cast<int>(order.size());
        for (int i = 0; count - i >= 2; ++i) {
            const int r = RandomBelow(random, static_cast<long long>(count) * 1000);
            std::swap(order[static_cast<size_t>(i)],
                      order[static_cast<size_t>(i + r % (count - i))]);
        }
    }
};

template <class T, class TAsset>
class CollectionAsset : public IndexedListAsset<T, TAsset> {
    using Base = IndexedListAsset<T, TAsset>;

public:
    using Base::Base;

    // Keeps both companions, reads the list and binds again.
    void FromJson(std::string_view json) override {
        Base::FromJson(json);
        this->_binded = false;
        if (this->selectedIndex) this->selectedIndex->RemoveListener(this);
        this->Bind();
    }

protected:
    void InvalidIndex(int index) override {
        engine::Debug::LogWarning("Invalid Index " + std::to_string(index));
    }
};

class ListIntAsset : public ListAsset<int, IntAsset> {
public:
    using ListAsset::ListAsset;
};
class ListFloatAsset : public ListAsset<float, FloatAsset> {
public:
    using ListAsset::ListAsset;
};
class ListColorAsset : public ListAsset<engine::Color, ColorAsset> {
public:
    using ListAsset::ListAsset;
};
class ListStringAsset : public ListAsset<std::string, StringAsset> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Game/List String";
    using ListAsset::ListAsset;
    int TotalItems() { return Count(); }
    // A hash of the texts in order (FNV-1a), the same on every machine.
    uint64_t TextsHash();
};

class ColorCollectionAsset : public CollectionAsset<engine::Color, ColorAsset> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Color Collection";
    using CollectionAsset::CollectionAsset;
};
class FloatCollectionAsset : public CollectionAsset<float, FloatAsset> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Float Collection";
    using CollectionAsset::CollectionAsset;
};
class Color2CollectionAsset : public CollectionAsset<Color2, Color2Asset> {
public:
    using CollectionAsset::CollectionAsset;
};

} // namespace Mirelo::VariableAsset
