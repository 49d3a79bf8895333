// Whether what a run printed reached its standard output: a full disk or /dev/full must not pass for success.
#pragma once

namespace zx {

// exitCode, or 1 (said on stderr) when a successful run's standard output could not be written.
int WithOutputWritten(int exitCode);

}  // namespace zx
