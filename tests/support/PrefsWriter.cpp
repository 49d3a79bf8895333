// Child of the preference durability test: commits one frame of related keys after another until killed.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/Prefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: PrefsWriter STORE\n");
        return 2;
    }
    pid_t parent = getppid();
    if (!zx::Prefs::Open(argv[1])) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    // Resumes from the stored frame so that the frames seen across kills never go back.
    int frame = zx::Prefs::GetInt("frame", 0);
    // Stops by itself if the test that started it has gone.
    while (getppid() == parent) {
        ++frame;
        zx::Prefs::SetInt("frame", frame);
        zx::Prefs::SetInt("key_a", frame);
        zx::Prefs::SetInt("key_b", frame * 2);
        zx::Prefs::SetFloat("key_f", static_cast<float>(frame) * 0.5f);
        zx::Prefs::SetString("text", "frame " + std::to_string(frame));
        zx::Prefs::CommitIfDirty();
    }
    zx::Prefs::Close();
    return 0;
}
