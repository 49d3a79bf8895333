// Writing JSON text by hand where a record is written often enough that building a document first shows.
#pragma once

#include <string>
#include <string_view>

namespace zx::json {

// Appends text as a JSON string, quoted, exactly as the document library's compact dump writes it (UTF-8
// kept as it is, invalid UTF-8 replaced by U+FFFD).
void AppendString(std::string& out, std::string_view text);

}  // namespace zx::json
