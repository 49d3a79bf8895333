// Feeds arbitrary bytes to the MP4 check as a downloaded video: it never reads outside the bytes, and
// whatever it accepts starts with a file-type box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/media/Mp4Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool passes = zx::Mp4Check::CheckBytes(data, size);
    if (passes && (size < zx::Mp4Check::kMinBytes || std::memcmp(data + 4, "ftyp", 4) != 0)) {
        std::abort();
    }
    return 0;
}
