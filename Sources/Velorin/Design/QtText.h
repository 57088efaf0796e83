#pragma once
// The one bridge from the model's strings, UTF-8 in `std::string`, to Qt's.

#include <QString>

#include <string_view>

namespace velorin {

inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace velorin
