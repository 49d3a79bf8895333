#include "core/json/JsonLimits.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace zx {
namespace {

// Reads a flat object of strings as it is parsed, so that the work stops at the first member over the cap
// and nothing deeper than one level is ever built.
struct StringMapReader : nlohmann::json_sax<nlohmann::json> {
    using json = nlohmann::json;

    std::map<std::string, std::string> values;
    bool isObject = false;
    int depth = 0;
    size_t members = 0;
    size_t skipped = 0;
    std::string key_;
    std::string firstSkipped;

    // A member's value at depth 1; anything at depth 0 other than an object ends the parse.
    bool Member(const std::string* text) {
        if (depth == 0) {
            return false;
        }
        if (depth > 1) {
            return true;
        }
        // The 512th member passes; the 513th stops the parse and leaves the count at 513, which is
        // how ParseStringMap tells this refusal from a syntax error.
        if (++members > kMaxStringMapMembers) {
            return false;
        }
        // A repeated key counts each time and its last string wins; a later value of another type
        // leaves the earlier string in place.
        if (text) {
            values[key_] = *text;
        } else if (skipped++ == 0) {
            firstSkipped = key_;
        }
        return true;
    }
    bool Open(bool object) {
        if (depth == 0) {
            isObject = object;
            depth = 1;
            return object;
        }
        // A container inside the outer object counts as one skipped member; the values within it
        // are passed over uncounted.
        if (!Member(nullptr)) {
            return false;
        }
        // The outer object is depth 1, so 15 more levels fit inside it and the next one stops the
        // parse.
        return ++depth <= kMaxStringMapDepth;
    }

    bool null() override { return Member(nullptr); }
    bool boolean(bool) override { return Member(nullptr); }
    bool number_integer(number_integer_t) override { return Member(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return Member(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return Member(nullptr); }
    bool string(string_t& text) override { return Member(&text); }
    bool binary(binary_t&) override { return Member(nullptr); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        if (depth == 1) {
            key_ = name;
        }
        return true;
    }
    bool end_object() override {
        --depth;
        return true;
    }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

}  // namespace

std::optional<std::map<std::string, std::string>> ParseStringMap(const std::string& text) {
    // The library takes a NUL for the end of the text.
    if (text.find('\0') != std::string::npos) {
        Log::Info("remote values: a NUL byte in the text; all left out");
        return std::nullopt;
    }
    StringMapReader reader;
    bool parsed = nlohmann::json::sax_parse(text, &reader);
    if (reader.members > kMaxStringMapMembers) {
        Log::Info("remote values: more than " + std::to_string(kMaxStringMapMembers) +
                  " members; all left out");
        return std::nullopt;
    }
    if (!parsed || !reader.isObject) {
        return std::nullopt;
    }
    if (reader.skipped > 0) {
        Log::Info("remote values: " + std::to_string(reader.skipped) +
                  " member(s) are not strings (the first is " + reader.firstSkipped + "); left out");
    }
    return std::move(reader.values);
}

}  // namespace zx
