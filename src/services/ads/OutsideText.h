// Cleaning of ids and record texts that arrive from the outside.
#pragma once

#include <optional>
#include <string>

namespace zx {

class OutsideText {
  public:
    // "" for no text, otherwise the text without any carriage return.
    static std::string CleanText(const std::optional<std::string>& input);
};

}  // namespace zx
