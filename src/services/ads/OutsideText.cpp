/*
 * Turns absent text into an empty string and strips carriage returns from the rest.
 */
#include "services/ads/OutsideText.h"

#include <algorithm>

namespace zx {

std::string OutsideText::CleanText(const std::optional<std::string>& input) {
    if (!input) {
        return "";
    }
    std::string text = *input;
    std::erase(text, '\r');
    return text;
}

}  // namespace zx
