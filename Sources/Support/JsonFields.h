#pragma once
// Lenient reading of another program's JSON (a compositor's replies, our
// desktop extensions' reports): text that is not JSON, and a field that is
// absent or of another kind, read as absent, never as an error, so one odd
// field leaves the rest of an answer usable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velorin::json::fields {

using Json = nlohmann::json;

// The document, or absent when the text is not JSON.
std::optional<Json> parse(std::string_view text);

// A field of `object` (absent as well when `object` is not an object).
std::optional<std::string> text(const Json& object, const char* name);
// An integer, never a fractional number or a boolean.
std::optional<std::int64_t> integer(const Json& object, const char* name);
// A number; one too large for a double reads as infinite.
std::optional<double> number(const Json& object, const char* name);
std::optional<bool> flag(const Json& object, const char* name);
// A field that is itself an object or an array; null otherwise.
const Json* object(const Json& object, const char* name);
const Json* array(const Json& object, const char* name);
// An array of exactly `count` numbers.
std::optional<std::vector<double>> numbers(const Json& object, const char* name, std::size_t count);
// A process id: an integer above 0 that fits.
std::optional<std::int32_t> processId(const Json& object, const char* name);

}  // namespace velorin::json::fields
