#pragma once
// How a data-asset reader stops at its first problem, however deep in the document it is. It
// never leaves the reader: every loader catches it and hands the problem back as an
// engine::Result (see ConfigReader::Run).

#include "engine/core/Result.h"

#include <stdexcept>
#include <utility>

class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(engine::Problem problem)
        : std::runtime_error(problem.Text()), problem_(std::move(problem)) {}

    const engine::Problem& problem() const { return problem_; }

private:
    engine::Problem problem_;
};
