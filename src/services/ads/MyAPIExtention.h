// Cleaning of ids and record texts that arrive from the outside.
#pragma once

#include <optional>
#include <string>

namespace zx {

class MyAPIExtention {
  public:
    // "" for no text, otherwise the text without any carriage return.
    static std::string CheckCorrect(const std::optional<std::string>& input);
};

}  // namespace zx
