/*
 * Reads typed values out of parsed JSON, turning a non-object container, a missing field or a
 * value of the wrong kind into an empty optional or a null pointer. Every accessor goes through
 * the local field lookup; integer and processId also check the range, and numbers builds on array.
 */
#include "Support/JsonFields.h"

#include <limits>

namespace velorin::json::fields {
namespace {

// The pointer points into `object` itself, so it is valid only while that document lives
// unchanged.
const Json* field(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
    // With the last argument false, malformed text yields a discarded value instead of an
    // exception; the null callback keeps every element.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<std::string> text(const Json& object, const char* name) {
    const Json* f = field(object, name);
    if (!f || !f->is_string()) return std::nullopt;
    return f->get<std::string>();
}

std::optional<std::int64_t> integer(const Json& object, const char* name) {
    const Json* f = field(object, name);
    if (!f || !f->is_number_integer()) return std::nullopt;
    // An unsigned value above the int64 maximum, such as 2^63, cannot fit in int64_t, so it reads
    // as absent.
    if (f->is_number_unsigned() && f->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return f->get<std::int64_t>();
}

std::optional<double> number(const Json& object, const char* name) {
    const Json* f = field(object, name);
    // is_number also accepts integers, so a field holding 3 reads as 3.0.
    if (!f || !f->is_number()) return std::nullopt;
    return f->get<double>();
}

std::optional<bool> flag(const Json& object, const char* name) {
    const Json* f = field(object, name);
    if (!f || !f->is_boolean()) return std::nullopt;
    return f->get<bool>();
}

const Json* object(const Json& o, const char* name) {
    const Json* f = field(o, name);
    return f && f->is_object() ? f : nullptr;
}

const Json* array(const Json& o, const char* name) {
    const Json* f = field(o, name);
    return f && f->is_array() ? f : nullptr;
}

std::optional<std::vector<double>> numbers(const Json& o, const char* name, std::size_t count) {
    const Json* f = array(o, name);
    // A wrong length, such as 3 elements when count is 2, rejects the whole array, and so does any
    // element that is not a number.
    if (!f || f->size() != count) return std::nullopt;
    std::vector<double> out;
    for (const Json& v : *f) {
        if (!v.is_number()) return std::nullopt;
        out.push_back(v.get<double>());
    }
    return out;
}

std::optional<std::int32_t> processId(const Json& o, const char* name) {
    const auto v = integer(o, name);
    // Zero, negatives and anything above INT32_MAX (such as 2147483648) are rejected, so the cast
    // below keeps the value.
    if (!v || *v <= 0 || *v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

}  // namespace velorin::json::fields
