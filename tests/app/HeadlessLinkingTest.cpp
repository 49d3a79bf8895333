// The headless runner starts with none of the window, sound, video, notification or network libraries: those
// are opened on first use, or belong to the window program. Read from the libraries the binary names as
// needed in its dynamic section, which the loader maps at every start.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/RunZorvex.h"

namespace zx {
namespace {

// The DT_NEEDED names of a 64-bit ELF file; empty when the file is not one or is cut short.
std::vector<std::string> NeededLibraries(const std::string& bytes) {
    std::vector<std::string> needed;
    auto fits = [&](uint64_t offset, uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    if (!fits(0, sizeof(Elf64_Ehdr)) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64) {
        return needed;
    }
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](size_t index, Elf64_Shdr& out) {
        uint64_t at = header.e_shoff + uint64_t(index) * header.e_shentsize;
        if (index >= header.e_shnum || header.e_shentsize < sizeof out || !fits(at, sizeof out)) {
            return false;
        }
        std::memcpy(&out, bytes.data() + at, sizeof out);
        return true;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic, strings;
        if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC || !section(dynamic.sh_link, strings) ||
            !fits(dynamic.sh_offset, dynamic.sh_size) || !fits(strings.sh_offset, strings.sh_size)) {
            continue;
        }
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL) {
                break;
            }
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.sh_size) {
                const char* name = bytes.data() + strings.sh_offset + entry.d_un.d_val;
                needed.emplace_back(name, strnlen(name, strings.sh_size - entry.d_un.d_val));
            }
        }
    }
    return needed;
}

struct FamilyCase {
    const char* name;
    std::vector<std::string> prefixes;
};

class HeadlessStartsWithout : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(HeadlessStartsWithout, AnyLibraryOfTheFamily) {
    std::vector<std::string> needed = NeededLibraries(test::ReadFile(test::ZorvexBinary()));
    // The reading itself works: every program here needs the C library.
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end());
    for (const std::string& library : needed) {
        for (const std::string& prefix : GetParam().prefixes) {
            EXPECT_NE(library.rfind(prefix, 0), 0u) << library << " is loaded at every headless start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, HeadlessStartsWithout,
    ::testing::Values(FamilyCase{"WindowAndSound", {"libSDL2", "libX11", "libGL", "libasound", "libpulse"}},
                      FamilyCase{"Video", {"libavformat", "libavcodec", "libavutil", "libswscale"}},
                      FamilyCase{"Notifications", {"libnotify", "libglib", "libgobject", "libgio"}},
                      FamilyCase{"Network", {"libcurl", "libssl", "libgnutls"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
