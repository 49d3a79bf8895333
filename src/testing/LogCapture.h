// Every line logged while it lives, for tests that check what a reader reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace zx {

class LogCapture {
  public:
    LogCapture() {
        Log::SetListener([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { Log::SetListener({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether some line holds `part`.
    bool Holds(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace zx
