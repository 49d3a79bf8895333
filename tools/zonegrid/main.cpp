// zonegrid: the grid layout authoring command for zone levels; writes the zone positions of a level file.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "ZoneGridFile.h"
#include "core/Log.h"

// Turns the command line into a GridRequest and hands it to LayOut, which rewrites the level file
// in place. A LayOut failure goes to stderr with exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Lays the zones of a zone level out on a grid (pitch 1.4 for mode 2, 1.2 for mode 3)."};
    std::string file;
    zx::zonegrid::GridRequest request;
    app.add_option("file", file, "The zone level file to lay out")->required()->check(CLI::ExistingFile);
    // Rejects other modes while parsing; LayOut repeats the test for its callers.
    app.add_option("--mode", request.mode, "2 for a pitch of 1.4, 3 for 1.2")->check(CLI::IsMember({2, 3}));
    app.add_option("--rows", request.rows, "Rows of the grid")->required();
    app.add_option("--cols", request.cols, "Columns of the grid")->required();
    app.add_option("--zone", request.zone, "Index of the zone that new cells copy (default: an empty zone)");
    // Returns from main on a bad option or --help, so nothing below runs and the file stays
    // untouched.
    CLI11_PARSE(app, argc, argv);
    zx::Log::SetEnabled(true);
    std::string error;
    if (!zx::zonegrid::LayOut(file, request, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
