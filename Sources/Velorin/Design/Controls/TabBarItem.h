#pragma once
// One tab of a tab bar as plain data: the name its button is found by
// ("tab.<name>"), its title and its symbol.

#include <string_view>

namespace velorin {

struct TabBarItem {
    std::string_view name;
    std::string_view title;
    std::string_view symbol;
};

}  // namespace velorin
