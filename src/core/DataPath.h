// Where packaged data lives: one root for data/, and safe resolution of names found inside data files.
#pragma once

#include <string>

namespace zx {

// The data root: the one set by SetDataRoot, else $ZORVEX_DATA, else the data of the tree the program was
// installed in, else the build's data/ directory.
std::string DataRoot();
// An empty path goes back to the default.
void SetDataRoot(std::string path);

// The root joined with a relative path; empty when the path is empty, absolute or climbs out with "..",
// because these names come from data files and must not reach outside the data root.
std::string DataPath(const std::string& relative);

}  // namespace zx
