// The one way data files are read: a depth-limited parse, then typed fields read through a JsonReader that
// keeps the first fault with its location ("buttons[3].numArmy: must be a 32-bit integer").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zx::json {

// Deep enough for every file we ship; shallow enough that code walking a document recursively (dump, copy,
// compare) cannot run out of stack.
inline constexpr int kMaxDepth = 64;

struct ParseResult {
    nlohmann::json value;
    std::string error;  // empty on success

    bool Ok() const { return error.empty(); }
};

// Parses a whole JSON text. Arrays and objects nested deeper than maxDepth are refused without building
// them; a syntax error is reported with its byte offset.
ParseResult Parse(std::string_view text, int maxDepth = kMaxDepth);

// A view of one value of a parsed document at a location. Readers made from it (fields, elements) share
// the first fault, so a file reader checks `Ok()` once at the end. A read that fails returns nullopt (or the
// fallback) and records the fault unless one is already kept.
class JsonReader {
  public:
    // The document must outlive the reader and every reader made from it.
    explicit JsonReader(const nlohmann::json& document);

    bool Ok() const { return state_->fault.empty(); }
    // "location: problem", or "problem" at the top level; empty while nothing failed.
    const std::string& Fault() const { return state_->fault; }
    // Records a fault at this value's location; always false, so a check can `return reader.Fail(...)`.
    bool Fail(const std::string& problem) const;

    const nlohmann::json& Value() const { return *value_; }
    const std::string& Where() const { return where_; }

    // The value must be an object; its members are not checked, for records a peer may add members to.
    bool Object() const;
    // The value must be an object whose every member is one of `known`.
    bool ObjectWith(std::initializer_list<std::string_view> known) const;
    bool ObjectWith(std::span<const std::string_view> known) const;
    bool Has(std::string_view key) const;
    // The member `key`; a missing member is recorded as a fault.
    std::optional<JsonReader> Field(std::string_view key) const;
    // The elements of the array member `key`, each with its index in its location; the count must be
    // within [minCount, maxCount].
    std::optional<std::vector<JsonReader>> Array(std::string_view key, size_t minCount = 0,
                                                 size_t maxCount = SIZE_MAX) const;
    // This value as an array, as Array() reads a member.
    std::optional<std::vector<JsonReader>> Elements(size_t minCount = 0, size_t maxCount = SIZE_MAX) const;
    // This value as an object whose member names are data (animations by name), each member with its key
    // in its location, in name order as the parsed object keeps them.
    std::optional<std::vector<std::pair<std::string, JsonReader>>> Members() const;

    // Required members within a closed range.
    std::optional<int> Int(std::string_view key, int64_t low = INT32_MIN, int64_t high = INT32_MAX) const;
    std::optional<double> Number(std::string_view key, double low, double high) const;
    std::optional<bool> Bool(std::string_view key) const;
    std::optional<std::string> String(std::string_view key) const;

    // Optional members: the fallback when absent; a present member of the wrong kind is still a fault.
    int IntOr(std::string_view key, int fallback, int64_t low = INT32_MIN, int64_t high = INT32_MAX) const;
    double NumberOr(std::string_view key, double fallback, double low, double high) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

    // This value itself, for array elements and other bare values.
    std::optional<int> AsInt(int64_t low = INT32_MIN, int64_t high = INT32_MAX) const;
    std::optional<double> AsNumber(double low, double high) const;
    // An array of [minCount, maxCount] numbers, each within [low, high]: a position, a colour.
    std::optional<std::vector<double>> AsNumbers(size_t minCount, size_t maxCount, double low,
                                                 double high) const;
    std::optional<bool> AsBool() const;
    std::optional<std::string> AsString() const;

  private:
    struct State {
        std::string fault;
    };
    JsonReader(const nlohmann::json& value, std::string where, std::shared_ptr<State> state);
    JsonReader Child(const nlohmann::json& value, std::string_view key) const;
    JsonReader Element(const nlohmann::json& value, size_t index) const;
    const nlohmann::json* Member(std::string_view key) const;

    const nlohmann::json* value_;
    std::string where_;
    std::shared_ptr<State> state_;
};

}  // namespace zx::json
