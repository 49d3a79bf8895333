/*
 * Strips carriage returns from optional text, so ad ids reach the networks without them.
 */
#include "services/ads/MyAPIExtention.h"

#include <algorithm>

namespace zx {

std::string MyAPIExtention::CheckCorrect(const std::optional<std::string>& input) {
    if (!input) {
        return "";
    }
    std::string text = *input;
    std::erase(text, '\r');
    return text;
}

}  // namespace zx
