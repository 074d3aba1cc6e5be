#pragma once
// A new random GUID (version 4) in its text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".

#include <string>

namespace Orvane {

std::string NewGuid();

} // namespace Orvane
