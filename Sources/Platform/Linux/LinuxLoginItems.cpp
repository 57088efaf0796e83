/*
 * Keeps the login item as one XDG autostart desktop entry in a folder chosen at construction.
 * Registration writes the entry to a temporary file and renames it over the final path, so a
 * reader never sees a half-written entry. Status reads the entry back and counts it only when it
 * parses and isn't marked deleted or switched off; unregistration removes the file. The program
 * the entry starts is the one given at construction or, when that is empty, the installed program
 * found through the application folders, else this process's own executable.
 */
#include "Platform/Linux/LinuxLoginItems.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Platform/Linux/Logging.h"
#include "Platform/Linux/Translations.h"

namespace velorin::linux_platform {
namespace {

// An XDG_CONFIG_HOME that is set but empty counts as unset; with HOME unset too, the result is
// /.config/autostart at the filesystem root.
std::string defaultFolder() {
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c) return std::string(c) + "/autostart";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/autostart";
}

// Reads the /proc/self/exe link; when it can't be read, the bare name velorin is used instead.
std::string ownExecutable() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("velorin") : p.string();
}

}  // namespace

// Folders are searched in order. A missing or unparsable velorin.desktop is skipped, and a deleted
// one ends the search. Otherwise, an entry whose first Exec argument the finder accepts returns
// that argument, and one it rejects sends the search on to the next folder. Example: an entry with
// Exec=/usr/bin/velorin that the finder accepts gives /usr/bin/velorin.
std::string autostartProgram(const std::string& running, const std::vector<std::string>& applicationFolders,
                             const ProgramFinder& installed) {
    for (const auto& folder : applicationFolders) {
        std::error_code ec;
        const std::string path = folder + "/velorin.desktop";
        // The error_code form makes an unreadable path count as absent instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        const auto entry = readDesktopEntry(path, applicationFolders);
        if (!entry) continue;
        // The user removed the app from the menus: nothing installed counts.
        if (entry->deleted) break;
        const auto arguments = execArguments(entry->exec);
        if (arguments && !arguments->empty() && installed(arguments->front())) return arguments->front();
    }
    return running;
}

LinuxLoginItems::LinuxLoginItems(std::string autostartFolder, std::string executable)
    : folder_(autostartFolder.empty() ? defaultFolder() : std::move(autostartFolder)),
      entryPath_(folder_ + "/velorin.desktop"),
      executable_(std::move(executable)) {}

LoginItemStatus LinuxLoginItems::status() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(entryPath_, ec)) return LoginItemStatus::notRegistered;
    // The desktop's session settings switch an autostart entry off by marking it.
    std::ifstream in(entryPath_);
    std::stringstream text;
    text << in.rdbuf();
    const auto entry = parseDesktopEntry(text.str(), "velorin", entryPath_);
    // A file that doesn't parse is reported as not registered rather than as an error, so
    // registering again simply replaces it.
    if (!entry || entry->deleted || entry->autostartOff) {
        qCDebug(logLoginItems) << entryPath_.c_str()
                               << (!entry ? "isn't a desktop entry" : "is switched off by the desktop");
        return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

void LinuxLoginItems::registerMainApp() {
    // A program given at construction wins; otherwise it is resolved anew at each registration, so
    // a later install is picked up.
    const std::string program =
        executable_.empty() ? autostartProgram(ownExecutable(), applicationFolders()) : executable_;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) throw LoginItemError("Couldn't create " + folder_ + ": " + ec.message());
    // The temporary file sits beside the entry, so the rename stays within one folder and replaces
    // any earlier entry in a single step.
    const std::string temp = entryPath_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Velorin\n"
               "Comment=Touchpad shortcuts\n"
               "Exec="
            << quoteExecArgument(program)
            << "\n"
               "Icon=velorin\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n";
        // Flushing before the check makes a failed write show in the stream state; the temporary
        // file is removed so no stray .tmp stays behind.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw LoginItemError("Couldn't write " + entryPath_);
        }
    }
    // Only after a successful rename does the new entry take the place of the old one; on failure
    // the old entry, if any, is left as it was.
    std::filesystem::rename(temp, entryPath_, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw LoginItemError("Couldn't write " + entryPath_ + ": " + ec.message());
    }
    qCDebug(logLoginItems) << "autostart entry" << entryPath_.c_str() << "starts" << program.c_str();
}

void LinuxLoginItems::unregisterMainApp() {
    std::error_code ec;
    // An entry that isn't there, or whose presence can't be checked, leaves nothing to do, so
    // unregistering twice is allowed.
    if (!std::filesystem::exists(entryPath_, ec)) return;
    std::filesystem::remove(entryPath_, ec);
    if (ec) throw LoginItemError("Couldn't remove " + entryPath_ + ": " + ec.message());
}

}  // namespace velorin::linux_platform
