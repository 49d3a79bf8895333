/*
 * Turns bytes into padded base64 text and back, three bytes to four characters. Both directions
 * gather 24 bits in one integer, and the decoding table is built from the encoding alphabet, so
 * the two can't drift apart. Decode gives nothing at all for malformed text, not the part it had
 * read.
 */
#include "app/recording/Base64.h"

#include <array>
#include <cstdint>

namespace zx::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Has a slot for all 256 byte values, so no input byte can index past it. Characters outside the
// alphabet, '=' among them, keep -1.
constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

}  // namespace

// "Ma" gives the group 0x4D6100, whose six-bit parts 19, 22 and 4 are T, W and E; the missing
// third byte makes it "TWE=".
std::string Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Without the unsigned cast, a byte above 127 could be sign-extended and spoil the bits
        // above its own.
        uint32_t group = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) {
            group |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        }
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

// Empty text is valid and gives an empty string, not nullopt.
std::optional<std::string> Decode(std::string_view text) {
    static constexpr std::array<int8_t, 256> kTable = DecodeTable();
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding counts in the last group only; an '=' before that meets -1 in the table and
        // fails.
        int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // Rejects an '=' followed by another character, as in "TW=E".
        if (padding == 1 && text[i + 2] == '=') {
            return std::nullopt;
        }
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            // Padded places add zero bits to keep the others in position; the bytes they would
            // have made are not written below.
            int8_t value = j >= 4 - size_t(padding) ? 0 : kTable[static_cast<unsigned char>(text[i + j])];
            if (value < 0) {
                return std::nullopt;
            }
            group = group << 6 | uint32_t(value);
        }
        out += static_cast<char>(group >> 16);
        if (padding < 2) {
            out += static_cast<char>((group >> 8) & 255);
        }
        if (padding < 1) {
            out += static_cast<char>(group & 255);
        }
    }
    return out;
}

}  // namespace zx::Base64
