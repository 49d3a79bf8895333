/*
 * Checks UTF-8 one sequence at a time: SequenceLength judges the bytes at one position, and
 * IsValid and Repaired walk a text by the lengths it returns. A length of 0 ends the check in
 * IsValid, while Repaired substitutes that byte and goes on.
 */
#include "core/Utf8.h"

namespace zx::Utf8 {
namespace {

bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

}  // namespace

size_t SequenceLength(std::string_view text, size_t at) {
    // Reads 0 past the end, which is no continuation byte, so a sequence cut off by the end of the
    // text gets length 0.
    auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    unsigned char lead = byte(0);
    if (at < text.size() && lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return Continuation(byte(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 followed by 80..9F would be an overlong form, and ED followed by A0..BF a surrogate.
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return Continuation(byte(1), low, high) && Continuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return Continuation(byte(1), low, high) && Continuation(byte(2)) && Continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t length = SequenceLength(text, i)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves one byte only, so E2 82 41 becomes two U+FFFD and then "A"; the good byte is
            // kept.
            ++i;
        }
    }
    return out;
}

}  // namespace zx::Utf8
