// Lays the zones of a zone level file out on a grid and writes the file back.
#pragma once

#include <string>

namespace zx::zonegrid {

struct GridRequest {
    int mode = 2;  // 2: pitch 1.4, 3: pitch 1.2
    int rows = 0;
    int cols = 0;
    int zone = -1;  // the zone that new cells copy; -1 copies an empty (None) zone
};

// The first rows x cols zones take the grid's places in order; missing ones are copies of the chosen zone;
// the rest keep theirs. False with `error` set when the file cannot be read, is no zone level, or the
// request is out of range.
bool LayOut(const std::string& file, const GridRequest& request, std::string& error);

}  // namespace zx::zonegrid
