// Writes a route level's hint markers onto the points of a winning route, keeping the file's layout.
#pragma once

#include <string>
#include <vector>

namespace zx::levelcheck {

// Rewrites `file` so its "hints" list holds the positions of `route`'s points, in order. Returns false with
// `error` set when the file cannot be read or written; `changed` says whether the hints were different.
bool WriteHints(const std::string& file, const std::vector<int>& route, bool& changed, std::string& error);

}  // namespace zx::levelcheck
