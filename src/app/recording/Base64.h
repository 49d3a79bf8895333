// Base64 (RFC 4648, with padding) for bytes that must travel on one line of a recording.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zx::Base64 {

std::string Encode(std::string_view bytes);
// Nothing when the text is not padded base64.
std::optional<std::string> Decode(std::string_view text);

}  // namespace zx::Base64
