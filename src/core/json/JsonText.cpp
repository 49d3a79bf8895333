// JSON strings written by hand, byte for byte as the document library writes them.
#include "core/json/JsonText.h"

#include <nlohmann/json.hpp>

#include "core/Utf8.h"

namespace zx::json {
namespace {

// Whether the library writes text unchanged between its quotes: no escapes and well-formed UTF-8.
bool WrittenAsItIs(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') {
                return false;
            }
            ++i;
        } else if (size_t length = Utf8::SequenceLength(text, i)) {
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
