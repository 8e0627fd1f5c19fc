#pragma once

#include <string>
#include <string_view>

namespace marlowen {

// `bytes` in the Base64 alphabet of RFC 4648 with '=' padding and no line
// breaks, as a data URI carries them.
std::string base64Encode(std::string_view bytes);

}  // namespace marlowen
