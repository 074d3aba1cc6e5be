#pragma once
// A malformed data asset in assets/config/; the text names the file and the field.

#include <stdexcept>

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
