// FNV-1a over the bytes of what a draw call or a piece of the world draws: equal content, equal hash, so a
// frame can tell what changed since the last without keeping the content itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zx::sdl {

class ContentHash {
  public:
    template <class T>
    ContentHash& Add(const T& value) {
        return Bytes(&value, sizeof(T));
    }
    ContentHash& Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * 1099511628211ull;
        }
        return *this;
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 14695981039346656037ull;
};

}  // namespace zx::sdl
