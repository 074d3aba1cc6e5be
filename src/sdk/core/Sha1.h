#pragma once
// SHA-1 of a byte string as lower-case hexadecimal (the device-id fallback digest).

#include <string>
#include <string_view>

namespace Orvane {

std::string Sha1Hex(std::string_view bytes);

} // namespace Orvane
