// The key combinations other apps' menu items show, in the forms the
// accessibility bus carries them, and the macOS form they become.

#include <gtest/gtest.h>

#include "Platform/Linux/Accessibility/MenuKeyBinding.h"

namespace velorin::linux_platform {
namespace {

MenuKeyBinding keys(std::string key, bool ctrl = false, bool shift = false, bool alt = false, bool super = false) {
    return MenuKeyBinding{ctrl, alt, shift, super, std::move(key)};
}

struct BindingCase {
    const char* text;
    std::optional<MenuKeyBinding> expected;
};

TEST(MenuKeyBinding, ItemKeyBindingsOfQtAndGtk) {
    const BindingCase cases[] = {
        // Qt's key sequence text
        {"Ctrl+T", keys("T", true)},
        {"Ctrl+Shift+E", keys("E", true, true)},
        {"Ctrl++", keys("+", true)},
        {"Ctrl+-", keys("-", true)},
        {"Alt+Shift+L", keys("L", false, true, true)},
        {"F3", keys("F3")},
        {"Meta+Ctrl+Left", keys("Left", true, false, false, true)},
        {"Ctrl+PgDown", keys("PageDown", true)},
        {"Ctrl+Del", keys("Delete", true)},
        {"Ctrl+,", keys(",", true)},
        {"Ctrl+Space", keys("Space", true)},
        // GTK: mnemonic; mnemonics from the menu bar; the accelerator
        {"N;Alt+F:N;Ctrl+N", keys("N", true)},
        {"n;<Alt>f:n;<Primary>n", keys("N", true)},
        {"e;<Alt>f:e:p;<Control><Shift>e", keys("E", true, true)},
        {"p;<Alt>e:p;", std::nullopt},
        {"I;Alt+E:I;Ctrl+plus", keys("+", true)},
        {"n;<Alt>e:n;F3", keys("F3")},
        // a plain mnemonic alone is no combination
        {"N", std::nullopt},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Hyper+K", std::nullopt},
        // Qt: several bindings, the first that is one
        {"N;Ctrl+N", keys("N", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseKeyBinding(c.text), c.expected);
    }
}

TEST(MenuKeyBinding, KeyShortcutsAttribute) {
    const BindingCase cases[] = {
        {"Control+Shift+E", keys("E", true, true)},
        {"Control+N Meta+N", keys("N", true)},
        {"Alt+ArrowLeft", keys("Left", false, false, true)},
        {"", std::nullopt},
        {"Q", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseKeyShortcuts(c.text), c.expected);
    }
}

// Ctrl → command, Alt → option, Shift → shift, Super → control; characters
// stay characters (the menu scanner finds their keys), named keys become
// macOS key codes.
TEST(MenuKeyBinding, TheMacOSFormPressesTheSameKeysBack) {
    struct Case {
        MenuKeyBinding binding;
        std::optional<MenuKeyEquivalent> expected;
    };
    const Case cases[] = {
        {keys("N", true), MenuKeyEquivalent{"N", std::nullopt, 0}},
        {keys("E", true, true), MenuKeyEquivalent{"E", std::nullopt, 1}},
        {keys("L", false, true, true), MenuKeyEquivalent{"L", std::nullopt, 1 | 2 | 8}},
        {keys("K", true, false, false, true), MenuKeyEquivalent{"K", std::nullopt, 4}},
        {keys("F3"), MenuKeyEquivalent{std::nullopt, 99, 8}},
        {keys("Left", true), MenuKeyEquivalent{std::nullopt, 123, 0}},
        {keys("Delete", true), MenuKeyEquivalent{std::nullopt, 117, 0}},
        {keys("Space", true), MenuKeyEquivalent{std::nullopt, 49, 0}},
        {keys("+", true), MenuKeyEquivalent{"+", std::nullopt, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding.key);
        EXPECT_EQ(keyEquivalent(c.binding), c.expected);
    }
}

}  // namespace
}  // namespace velorin::linux_platform
