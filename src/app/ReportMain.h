// `zorvex --report`: prints the path of the newest crash report in the data folder.
#pragma once

#include "app/RunOptions.h"

namespace zx {

// 0 with the path on stdout; 1 with a line on stderr when there is no report.
int RunReport(const RunOptions& options);

}  // namespace zx
