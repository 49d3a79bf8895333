// A structural test of an MP4 file before it is handed to a player: a file-type box first, top-level boxes
// that fit the file exactly, and a movie box among them. An error page saved as a video, or a download cut
// short, fails it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zx::Mp4Check {

constexpr uint64_t kMinBytes = 32;

// Reads `count` bytes at `offset`; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t count)>;

// True when the `size` bytes that `read` reaches form a plausible MP4; otherwise `why` says what is wrong.
bool Check(uint64_t size, const ReadAt& read, std::string* why = nullptr);
bool CheckBytes(const uint8_t* data, size_t size, std::string* why = nullptr);
// Files larger than `maxBytes` fail too.
bool CheckFile(const std::string& path, uint64_t maxBytes, std::string* why = nullptr);

}  // namespace zx::Mp4Check
