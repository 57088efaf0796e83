/*
 * Declares the window, media and system command enums, their text names and the media keys' event
 * numbers, and registers each enum with StoredEnum by a type name and a list of every case. Hashes
 * go through the text name, so each equals hashing that name as a string_view.
 */
#pragma once
// The payloads of window, media and system actions, stored as their case names.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "Actions/StoredEnum.h"

namespace velorin {

// A case added here must also go into the StoredEnum list below and into rawValue, or it can't be
// stored or named.
enum class WindowCommand { leftHalf, rightHalf, topHalf, bottomHalf, maximize, center, nextDisplay };

enum class MediaKey { playPause, next, previous, volumeUp, volumeDown, mute };

enum class SystemCommand {
    lockScreen,
    showDesktop,
    missionControl,
    appWindows,
    spaceLeft,
    spaceRight,
    sleepDisplay,
    screenSaver,
    darkMode,
    brightnessUp,
    brightnessDown,
};

std::string_view rawValue(WindowCommand command);
std::string_view rawValue(MediaKey key);
std::string_view rawValue(SystemCommand command);

// The system's auxiliary-key type of a media key (play 16, next 17, previous 18,
// sound up 0, sound down 1, mute 7).
std::int32_t nxKeyType(MediaKey key);

template <>
struct StoredEnum<WindowCommand> {
    static constexpr std::string_view typeName = "WindowCommand";
    // The array size must match the enum's case count; a case missing here could never be decoded.
    static constexpr std::array<WindowCommand, 7> allCases = {
        WindowCommand::leftHalf, WindowCommand::rightHalf, WindowCommand::topHalf,     WindowCommand::bottomHalf,
        WindowCommand::maximize, WindowCommand::center,    WindowCommand::nextDisplay,
    };
};

template <>
struct StoredEnum<MediaKey> {
    static constexpr std::string_view typeName = "MediaKey";
    static constexpr std::array<MediaKey, 6> allCases = {
        MediaKey::playPause, MediaKey::next,       MediaKey::previous,
        MediaKey::volumeUp,  MediaKey::volumeDown, MediaKey::mute,
    };
};

template <>
struct StoredEnum<SystemCommand> {
    static constexpr std::string_view typeName = "SystemCommand";
    // Eleven entries, one per SystemCommand case, in declaration order.
    static constexpr std::array<SystemCommand, 11> allCases = {
        SystemCommand::lockScreen,   SystemCommand::showDesktop,    SystemCommand::missionControl,
        SystemCommand::appWindows,   SystemCommand::spaceLeft,      SystemCommand::spaceRight,
        SystemCommand::sleepDisplay, SystemCommand::screenSaver,    SystemCommand::darkMode,
        SystemCommand::brightnessUp, SystemCommand::brightnessDown,
    };
};

}  // namespace velorin

// Hashed by stored text, as the stored forms are.
template <>
struct std::hash<velorin::WindowCommand> {
    // Equal commands give equal text and so equal hashes; different cases have different names, so
    // they hash apart unless the string hash collides.
    std::size_t operator()(velorin::WindowCommand c) const noexcept {
        return std::hash<std::string_view>{}(velorin::rawValue(c));
    }
};
template <>
struct std::hash<velorin::MediaKey> {
    std::size_t operator()(velorin::MediaKey k) const noexcept {
        return std::hash<std::string_view>{}(velorin::rawValue(k));
    }
};
template <>
struct std::hash<velorin::SystemCommand> {
    std::size_t operator()(velorin::SystemCommand c) const noexcept {
        return std::hash<std::string_view>{}(velorin::rawValue(c));
    }
};
