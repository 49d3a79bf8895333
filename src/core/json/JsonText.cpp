// JSON strings written by hand, byte for byte as the document library writes them.
#include "core/json/JsonText.h"

#include <nlohmann/json.hpp>

namespace zx::json {
namespace {

bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at text[at] (shortest form, no surrogates, at most
// U+10FFFF), or 0.
size_t SequenceLength(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return Continuation(byte(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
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

// Whether the library writes text unchanged between its quotes: no escapes and well-formed UTF-8.
bool WrittenAsItIs(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') {
                return false;
            }
            ++i;
        } else if (size_t length = SequenceLength(text, i)) {
            i += length;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    if (WrittenAsItIs(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Escapes and repairs are rare: the library writes those.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zx::json
