#pragma once
// What a loader gives back: the value it read, or the one problem that stopped it. The problem
// names where it happened (a file, a cell, a field) and what was wrong, so that the caller can log
// it once and carry on with its default.

#include "engine/core/Assert.h"

#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Problem {
    std::string where; // "assets/config/settings.json", "cell b3", "field \"prices\""; may be empty
    std::string what;  // "not a JSON object", "nested deeper than 64 levels"

    // "where: what", or just what when there is no place.
    std::string Text() const { return where.empty() ? what : where + ": " + what; }
    // The same problem seen from one level further out: "outer: where: what".
    Problem Within(std::string_view outer) const {
        return {where.empty() ? std::string(outer) : std::string(outer) + ": " + where, what};
    }
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Problem problem) : state_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        BOLTWOOD_ASSERT(ok(), "the value of a failed result was read");
        return std::get<0>(state_);
    }
    const T& value() const& {
        BOLTWOOD_ASSERT(ok(), "the value of a failed result was read");
        return std::get<0>(state_);
    }
    T&& value() && {
        BOLTWOOD_ASSERT(ok(), "the value of a failed result was read");
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <class U>
    T value_or(U&& fallback) const& {
        return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }

    const Problem& problem() const {
        BOLTWOOD_ASSERT(!ok(), "the problem of a good result was read");
        return std::get<1>(state_);
    }

private:
    std::variant<T, Problem> state_;
};

// A step that gives nothing back but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Problem problem) : problem_(std::move(problem)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Problem& problem() const {
        BOLTWOOD_ASSERT(failed_, "the problem of a good result was read");
        return problem_;
    }

private:
    Problem problem_;
    bool failed_ = false;
};

using Status = Result<void>;

} // namespace engine
