/*
 * Turns JSON text into a document and reads typed values out of it, collecting one fault text on
 * the way. Parse refuses NUL bytes, syntax errors and excess nesting, and returns either a value
 * or an error. A JsonReader then points at one value inside the document; Field, Elements and
 * Members hand out further readers that carry a longer location and the same shared state. The
 * keyed getters go through Field to the As... methods, which check kind and range, and failures
 * end in Fail, where the first one is kept.
 */
#include "core/json/JsonReader.h"

#include <cmath>
#include <sstream>

namespace zx::json {
namespace {

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// Bounds print with the stream's default six significant digits; the check itself uses the exact
// doubles.
std::string Range(double low, double high) {
    std::ostringstream text;
    text << "within [" << low << ", " << high << "]";
    return text.str();
}

// Integer bounds in full: a rounded "2.14748e+09" would name a bound the check does not use.
std::string Range(int64_t low, int64_t high) {
    return "within [" + std::to_string(low) + ", " + std::to_string(high) + "]";
}

// "2 elements", "at least 1 element", "within [0, 16] elements".
std::string Count(size_t minCount, size_t maxCount) {
    // Singular only for "1 element" and "at least 1 element"; a range such as [1, 4] takes the
    // plural.
    std::string noun = minCount == 1 && (maxCount == 1 || maxCount == SIZE_MAX) ? " element" : " elements";
    if (minCount == maxCount) {
        return std::to_string(minCount) + noun;
    }
    if (maxCount == SIZE_MAX) {
        return "at least " + std::to_string(minCount) + noun;
    }
    return "within [" + std::to_string(minCount) + ", " + std::to_string(maxCount) + "]" + noun;
}

// Whether no array or object in the text opens at maxDepth or deeper, counting brackets outside strings.
// Up to the text's first fault this is the nesting the parser sees, and it stops there.
bool ShallowEnough(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes, and the third bracket of "[[[1]]]" finds depth at 2
            // and is refused.
            if (depth >= maxDepth) {
                return false;
            }
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// The parse itself, with a callback that may drop values or without one.
ParseResult ParseText(std::string_view text, const nlohmann::json::parser_callback_t& callback) {
    ParseResult result;
    try {
        result.value = callback ? nlohmann::json::parse(text.begin(), text.end(), callback)
                                : nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // parse_error derives from the exception type caught below, so this handler has to come
        // first or the byte position would be lost.
        result.value = nullptr;
        result.error = "not valid JSON at byte " + std::to_string(error.byte);
    } catch (const nlohmann::json::exception&) {
        // The lexer's other refusal: a number too large for any type.
        result.value = nullptr;
        result.error = "not valid JSON: a number is out of range";
    }
    return result;
}

}  // namespace

ParseResult Parse(std::string_view text, int maxDepth) {
    // The library takes a NUL for the end of the text and would accept whatever came before it.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return {nullptr, "not valid JSON: a NUL byte at byte " + std::to_string(nul)};
    }
    // Most texts are well within the limit: they are parsed without a callback at every value, which costs
    // more than the parse itself.
    if (ShallowEnough(text, maxDepth)) {
        return ParseText(text, nullptr);
    }
    // Once set, this stays set: the callback then drops everything that follows, yet the parser
    // still reads to the end and can report a syntax error.
    bool tooDeep = false;
    // Returning false drops a value without building it; the parser itself keeps an explicit stack, so a
    // dropped deep value costs no recursion.
    nlohmann::json::parser_callback_t limit =
        [&tooDeep, maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The library passes depth 0 for the outermost container, so this limit agrees with
            // the count in ShallowEnough.
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= maxDepth) {
                tooDeep = true;
            }
            return !tooDeep;
        };
    ParseResult result = ParseText(text, limit);
    // A syntax error takes precedence over the depth message. tooDeep can also still be false
    // here, when the text breaks off in a fault before the bracket that ShallowEnough objected to.
    if (result.error.empty() && tooDeep) {
        result.value = nullptr;
        result.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    }
    return result;
}

JsonReader::JsonReader(const nlohmann::json& document)
    : JsonReader(document, "", std::make_shared<State>()) {}

JsonReader::JsonReader(const nlohmann::json& value, std::string where, std::shared_ptr<State> state)
    : value_(&value), where_(std::move(where)), state_(std::move(state)) {}

// The dot is left out at the top level: "size" there, "items[2].size" further down. The key goes
// in as it is, even if it contains a dot.
JsonReader JsonReader::Child(const nlohmann::json& value, std::string_view key) const {
    return JsonReader(value, where_.empty() ? std::string(key) : where_ + "." + std::string(key), state_);
}

JsonReader JsonReader::Element(const nlohmann::json& value, size_t index) const {
    return JsonReader(value, where_ + "[" + std::to_string(index) + "]", state_);
}

// Const readers can record a fault because the state lies behind a shared pointer. Later problems
// return false as well but do not overwrite the first. The problem text must not be empty: at the
// top level that would leave Ok() true.
bool JsonReader::Fail(const std::string& problem) const {
    if (state_->fault.empty()) {
        state_->fault = where_.empty() ? problem : where_ + ": " + problem;
    }
    return false;
}

// Records no fault, which lets Has probe freely. A value that is not an object gives the same
// nullptr as a missing member, so Field reports both as a missing key. The pointer refers into the
// document.
const nlohmann::json* JsonReader::Member(std::string_view key) const {
    if (!value_->is_object()) {
        return nullptr;
    }
    auto found = value_->find(key);
    return found == value_->end() ? nullptr : &*found;
}

bool JsonReader::Object() const {
    return value_->is_object() || Fail("must be an object");
}

bool JsonReader::ObjectWith(std::initializer_list<std::string_view> known) const {
    return ObjectWith(std::span<const std::string_view>(known.begin(), known.size()));
}

bool JsonReader::ObjectWith(std::span<const std::string_view> known) const {
    if (!Object()) {
        return false;
    }
    // Checks only for unlisted names; a listed member that is absent goes unnoticed until a
    // required getter asks for it. The fault carries the location of this object and names the
    // offending key.
    for (const auto& [key, unused] : value_->items()) {
        bool listed = false;
        for (std::string_view name : known) {
            listed = listed || name == key;
        }
        if (!listed) {
            return Fail("has an unknown field " + Quoted(key));
        }
    }
    return true;
}

bool JsonReader::Has(std::string_view key) const {
    return Member(key) != nullptr;
}

std::optional<JsonReader> JsonReader::Field(std::string_view key) const {
    const nlohmann::json* member = Member(key);
    if (!member) {
        Fail("needs " + Quoted(key));
        return std::nullopt;
    }
    return Child(*member, key);
}

std::optional<std::vector<JsonReader>> JsonReader::Array(std::string_view key, size_t minCount,
                                                         size_t maxCount) const {
    // A missing member is reported at this object's location, a wrong kind or count at the
    // member's own.
    auto field = Field(key);
    if (!field) {
        return std::nullopt;
    }
    return field->Elements(minCount, maxCount);
}

std::optional<std::vector<JsonReader>> JsonReader::Elements(size_t minCount, size_t maxCount) const {
    if (!value_->is_array()) {
        Fail("must be an array");
        return std::nullopt;
    }
    // Both ends are inclusive: three elements where exactly two are wanted give "must have 2
    // elements, has 3". With a minCount of 0 an empty array is accepted and yields an empty
    // vector, not nullopt.
    if (value_->size() < minCount || value_->size() > maxCount) {
        Fail("must have " + Count(minCount, maxCount) + ", has " + std::to_string(value_->size()));
        return std::nullopt;
    }
    std::vector<JsonReader> elements;
    elements.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) {
        // Each reader points into the document and not into this vector, so the vector may be
        // moved or dropped while copies of its readers stay in use.
        elements.push_back(Element((*value_)[i], i));
    }
    return elements;
}

std::optional<std::vector<std::pair<std::string, JsonReader>>> JsonReader::Members() const {
    if (!value_->is_object()) {
        Fail("must be an object");
        return std::nullopt;
    }
    std::vector<std::pair<std::string, JsonReader>> members;
    members.reserve(value_->size());
    for (const auto& [key, member] : value_->items()) {
        members.emplace_back(key, Child(member, key));
    }
    return members;
}

// A number written as 3.0 is parsed as floating point and refused, although its value is whole.
std::optional<int> JsonReader::AsInt(int64_t low, int64_t high) const {
    bool integral = value_->is_number_integer() || value_->is_number_unsigned();
    if (!integral) {
        Fail("must be an integer");
        return std::nullopt;
    }
    // An unsigned value past INT64_MAX is out of every range we accept.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > uint64_t(INT64_MAX)) {
        Fail("must be an integer " + Range(low, high));
        return std::nullopt;
    }
    // The test above keeps this conversion exact: without it 18446744073709551615 would arrive as
    // -1 and could pass a range that includes -1.
    int64_t v = value_->get<int64_t>();
    // The 32-bit limits apply even when the caller passes a wider range, so the cast to int below
    // cannot lose bits: with high at 5000000000, a value of 3000000000 is still refused.
    if (v < low || v > high || v < INT32_MIN || v > INT32_MAX) {
        Fail("must be an integer " + Range(low, high));
        return std::nullopt;
    }
    return int(v);
}

std::optional<double> JsonReader::AsNumber(double low, double high) const {
    if (!value_->is_number()) {
        Fail("must be a number");
        return std::nullopt;
    }
    // Integers are accepted too and converted to double.
    double v = value_->get<double>();
    // NaN compares false with both bounds and would slip through the range test, hence the
    // separate finite check.
    if (!std::isfinite(v) || v < low || v > high) {
        Fail("must be a number " + Range(low, high));
        return std::nullopt;
    }
    return v;
}

std::optional<std::vector<double>> JsonReader::AsNumbers(size_t minCount, size_t maxCount, double low,
                                                         double high) const {
    std::optional<std::vector<JsonReader>> elements = Elements(minCount, maxCount);
    if (!elements) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    numbers.reserve(elements->size());
    // All or nothing: the first bad element discards the numbers gathered so far, and its index is
    // in the fault's location, as in "pos[1]".
    for (const JsonReader& element : *elements) {
        std::optional<double> number = element.AsNumber(low, high);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// No conversion is attempted, so 0, 1 and "true" are all faults.
std::optional<bool> JsonReader::AsBool() const {
    if (!value_->is_boolean()) {
        Fail("must be true or false");
        return std::nullopt;
    }
    return value_->get<bool>();
}

std::optional<std::string> JsonReader::AsString() const {
    if (!value_->is_string()) {
        Fail("must be a text");
        return std::nullopt;
    }
    return value_->get<std::string>();
}

// Field has already recorded the fault when the member is missing, so an empty result here always
// comes with one. Number, Bool and String work the same way.
std::optional<int> JsonReader::Int(std::string_view key, int64_t low, int64_t high) const {
    auto field = Field(key);
    return field ? field->AsInt(low, high) : std::nullopt;
}

std::optional<double> JsonReader::Number(std::string_view key, double low, double high) const {
    auto field = Field(key);
    return field ? field->AsNumber(low, high) : std::nullopt;
}

std::optional<bool> JsonReader::Bool(std::string_view key) const {
    auto field = Field(key);
    return field ? field->AsBool() : std::nullopt;
}

std::optional<std::string> JsonReader::String(std::string_view key) const {
    auto field = Field(key);
    return field ? field->AsString() : std::nullopt;
}

// Has is asked first because Field would record an absent member as a fault. A bad member also
// yields the fallback, but Ok() turns false; an explicit null counts as present and is therefore a
// fault. The fallback itself is not checked against the range.
int JsonReader::IntOr(std::string_view key, int fallback, int64_t low, int64_t high) const {
    return Has(key) ? Int(key, low, high).value_or(fallback) : fallback;
}

double JsonReader::NumberOr(std::string_view key, double fallback, double low, double high) const {
    return Has(key) ? Number(key, low, high).value_or(fallback) : fallback;
}

bool JsonReader::BoolOr(std::string_view key, bool fallback) const {
    return Has(key) ? Bool(key).value_or(fallback) : fallback;
}

std::string JsonReader::StringOr(std::string_view key, std::string fallback) const {
    // The fallback is moved from only if String returned nothing; when the key is absent, the
    // other branch copies it.
    return Has(key) ? String(key).value_or(std::move(fallback)) : fallback;
}

}  // namespace zx::json
