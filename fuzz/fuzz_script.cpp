// Feeds arbitrary bytes to the automation script reader with the game's full command table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/automation/CommandSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole process, since the table does not depend on
    // the bytes.
    static const zx::CommandSet commands = zx::BuildCommandSet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = zx::ParseScript(text, commands.Table());
    if (auto* lines = std::get_if<std::vector<zx::ScriptLine>>(&parsed)) {
        for (const zx::ScriptLine& line : *lines) {
            const zx::CommandSpec* spec = commands.Table().Find(line.verb);
            // Both lengths bound the loop, so neither list is read past its end when a line and
            // its spec differ in length.
            for (size_t i = 0; i < line.args.size() && i < spec->args.size(); ++i) {
                // The converted values are dropped: the conversion itself is what is being tried.
                if (spec->args[i] == zx::ArgKind::Number) {
                    (void)line.Number(i);
                } else if (spec->args[i] == zx::ArgKind::Integer) {
                    (void)line.Integer(i);
                }
            }
        }
    }
    return 0;
}
