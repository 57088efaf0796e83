/*
 * Reads .desktop files into DesktopEntry values and turns them into a program to run.
 * readDesktopEntry loads a file, derives its id from the applications folder that holds it and
 * hands the text to parseDesktopEntry. installedEntries walks the folders in order and settles
 * each id by the first entry that parses and passes TryExec. entryLaunch builds the command with
 * execArguments, fills %c through translatedName and, for Terminal=true, puts the command behind
 * the first installed terminal emulator. Environment variables are read on each call, and the
 * ProgramFinder parameters let callers replace isInstalledProgram.
 */
#include "Platform/Linux/Apps/DesktopEntry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace velorin::linux_platform {
namespace {

// Strips spaces and tabs from both ends, plus a trailing \r, so files with CRLF line endings parse
// the same as others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The escapes of string values: \s \n \t \r \\.
std::string unescapeValue(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is copied as it is by
        // the else branch.
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char c = v[++i];
            switch (c) {
                case 's':
                    out += ' ';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case '\\':
                    out += '\\';
                    break;
                // An unknown escape such as \x is kept as the two characters \x.
                default:
                    out += '\\';
                    out += c;
            }
        } else {
            out += v[i];
        }
    }
    return out;
}

bool isTrue(std::string_view v) { return v == "true"; }

// These are the one-letter codes execArguments recognises after %. Inside quotes they are removed;
// outside quotes its own branches decide what each one becomes.
bool isFieldCode(char c) { return std::string_view("fFuUdDnNickvm").find(c) != std::string_view::npos; }

// Whether a ;-separated list value holds `item`.
bool hasListItem(std::string_view list, std::string_view item) {
    std::size_t start = 0;
    while (start < list.size()) {
        // Example: "Utility;TerminalEmulator;" yields Utility and then TerminalEmulator, and the
        // loop stops at the trailing ';' without producing an extra empty item.
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (list.substr(start, end - start) == item) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id, std::string path) {
    DesktopEntry entry;
    entry.id = std::move(id);
    entry.path = std::move(path);
    bool inGroup = false, sawGroup = false;
    std::string type;
    std::size_t pos = 0;
    // The <= handles a last line that has no newline; with a final newline, one empty slice is
    // read and skipped.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header ends the main group. A second [Desktop Entry] reopens it, and
            // keys read later overwrite earlier ones.
            inGroup = line == "[Desktop Entry]";
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const auto eq = line.find('=');
        // Lines inside the group that have no '=' are ignored rather than rejecting the file.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string value = unescapeValue(trim(line.substr(eq + 1)));
        // Keys match exactly, case included. For "Name[pt_BR]", substr(5, size - 6) gives "pt_BR",
        // and size > 6 rules out "Name[]". A repeated plain key keeps its last value, while
        // localized names keep every occurrence in file order.
        if (key == "Type")
            type = value;
        else if (key == "Name")
            entry.name = value;
        else if (key.starts_with("Name[") && key.ends_with("]") && key.size() > 6)
            entry.localizedNames.emplace_back(key.substr(5, key.size() - 6), value);
        else if (key == "Exec")
            entry.exec = value;
        else if (key == "Icon")
            entry.icon = value;
        else if (key == "StartupWMClass")
            entry.startupWMClass = value;
        else if (key == "NoDisplay")
            entry.hidden = isTrue(value);
        else if (key == "Hidden")
            entry.deleted = isTrue(value);
        else if (key == "X-GNOME-Autostart-enabled")
            entry.autostartOff = value == "false";
        else if (key == "Categories")
            entry.terminalEmulator = hasListItem(value, "TerminalEmulator");
        else if (key == "TryExec")
            entry.tryExec = value;
        else if (key == "Path")
            entry.workingDirectory = value;
        else if (key == "Terminal")
            entry.terminal = isTrue(value);
        else if (key == "DBusActivatable")
            entry.dbusActivatable = isTrue(value);
        else if (key == "StartupNotify")
            entry.startupNotify = isTrue(value);
    }
    // Type is checked only after the whole text is read, so it may appear anywhere in the group; a
    // missing Type also rejects the entry.
    if (!sawGroup || type != "Application") return std::nullopt;
    return entry;
}

std::string messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty value counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
        if (value && *value) return value;
    }
    return {};
}

std::string translatedName(const DesktopEntry& entry, std::string_view locale) {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding plays no part in the match.
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view{} : locale.substr(at + 1);
    std::string_view base = locale.substr(0, at);
    base = base.substr(0, base.find('.'));
    const std::size_t underscore = base.find('_');
    const std::string lang(base.substr(0, underscore));
    const std::string country(underscore == std::string_view::npos ? std::string_view{} : base.substr(underscore + 1));
    // Example: "sr_RS.UTF-8@latin" gives lang "sr", country "RS" and modifier "latin", so the keys
    // tried are sr_RS@latin, sr_RS, sr@latin and then sr.
    std::vector<std::string> keys;
    if (!country.empty() && !modifier.empty()) keys.push_back(lang + "_" + country + "@" + std::string(modifier));
    if (!country.empty()) keys.push_back(lang + "_" + country);
    if (!modifier.empty()) keys.push_back(lang + "@" + std::string(modifier));
    keys.push_back(lang);
    for (const auto& key : keys) {
        // An empty locale yields only the empty key, which is skipped here, so the plain Name is
        // returned.
        if (key.empty()) continue;
        for (const auto& [name, value] : entry.localizedNames) {
            // Empty translations are passed over, so the next, less specific key or the plain Name
            // is used instead.
            if (name == key && !value.empty()) return value;
        }
    }
    return entry.name;
}

// `current` collects the word in progress, `quoted` tracks an open double quote, and `inWord`
// records that something started a word. Because of this, "" gives an empty argument while a lone
// %f gives none.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, const FieldValues& values) {
    std::vector<std::string> args;
    std::string current;
    bool inWord = false, quoted = false;
    // A word made only of a field code is dropped whole, not left as "".
    bool onlyFieldCodes = true;
    auto finish = [&] {
        if (inWord && !(onlyFieldCodes && current.empty())) args.push_back(current);
        current.clear();
        inWord = false;
        onlyFieldCodes = true;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
                onlyFieldCodes = false;
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                current += '%';
                ++i;
                onlyFieldCodes = false;
            } else if (c == '%' && i + 1 < exec.size() && isFieldCode(exec[i + 1])) {
                // Field codes have no meaning inside quotes; passing one on as
                // text would hand the app a "%f" it never asked for.
                ++i;
            } else {
                current += c;
                onlyFieldCodes = false;
            }
            continue;
        }
        // A blank outside quotes ends the word. A run of blanks adds nothing, because finish
        // ignores a word that was never started.
        if (c == ' ' || c == '\t') {
            finish();
            continue;
        }
        inWord = true;
        // A quote may open in the middle of a word, so ab"c d" becomes the single argument "abc
        // d".
        if (c == '"') {
            quoted = true;
            onlyFieldCodes = false;
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            if (code == '%') {
                current += '%';
                onlyFieldCodes = false;
            } else if (code == 'i') {
                // Two arguments of their own, and only as a word of its own.
                const bool alone =
                    current.empty() && (i + 1 == exec.size() || exec[i + 1] == ' ' || exec[i + 1] == '\t');
                if (alone && !values.icon.empty()) {
                    args.push_back("--icon");
                    args.push_back(values.icon);
                }
            } else if (code == 'c' || code == 'k') {
                // %c and %k may join other text in the same word. An empty value leaves
                // onlyFieldCodes set, so "%k" standing alone with no location adds no argument.
                const std::string& value = code == 'c' ? values.name : values.location;
                current += value;
                if (!value.empty()) onlyFieldCodes = false;
            }
            // The file and address codes stand for what we never pass, the
            // deprecated ones for nothing: dropped.
        } else {
            current += c;
            onlyFieldCodes = false;
        }
    }
    // An unclosed quote rejects the whole value instead of guessing where the quote ends.
    if (quoted) return std::nullopt;
    finish();
    // An empty or blank Exec=, or one made only of dropped codes such as "%U", leaves no program
    // to run.
    if (args.empty()) return std::nullopt;
    return args;
}

// With neither XDG_DATA_HOME nor HOME set, the user's own folder is left out. Order matters,
// because installedEntries and desktopEntryId use the first folder that matches.
std::vector<std::string> applicationFolders() {
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome) {
        folders.push_back(std::string(dataHome) + "/applications");
    } else if (home && *home) {
        folders.push_back(std::string(home) + "/.local/share/applications");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::stringstream ss(dirs);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (!dir.empty()) folders.push_back(dir + "/applications");
    }
    return folders;
}

// Example: /usr/share/applications/kde4/foo.desktop, with folder /usr/share/applications, gives
// kde4/foo.desktop, then kde4/foo, then kde4-foo.
std::string desktopEntryId(const std::string& path, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(path).lexically_normal();
    for (const auto& folder : folders) {
        const fs::path relative = file.lexically_relative(fs::path(folder).lexically_normal());
        // A file outside the folder gives a path starting with "..", and an empty result means the
        // two paths could not be related, for example one absolute and one relative; either way
        // the next folder is tried.
        if (relative.empty() || *relative.begin() == "..") continue;
        std::string id = fs::path(relative).replace_extension().string();
        std::replace(id.begin(), id.end(), '/', '-');
        return id;
    }
    // Outside every folder the id is the bare file name, so two such files with the same name
    // share an id.
    return file.stem().string();
}

std::optional<DesktopEntry> readDesktopEntry(const std::string& path, const std::vector<std::string>& folders) {
    std::ifstream in(path);
    // A missing or unreadable file gives no entry, the same result as a non-application entry.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parseDesktopEntry(text.str(), desktopEntryId(path, folders), path);
}

bool isInstalledProgram(const std::string& program) {
    if (program.empty()) return false;
    auto runnable = [](const std::string& p) {
        std::error_code ec;
        // access checks execute permission for the real user. is_regular_file rules out
        // directories, and any error counts as not installed.
        return access(p.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(p, ec);
    };
    // A name containing a slash is never searched on PATH, and a relative path such as ./run is
    // refused.
    if (program.find('/') != std::string::npos) return program.front() == '/' && runnable(program);
    const char* path = std::getenv("PATH");
    // An unset or empty PATH falls back to a fixed default. Empty PATH elements are skipped rather
    // than standing for the current directory.
    std::stringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && runnable(dir + "/" + program)) return true;
    }
    return false;
}

std::optional<EntryLaunch> entryLaunch(const DesktopEntry& entry, const std::vector<std::string>& extra,
                                       const ProgramFinder& installed, const std::string& locale) {
    // %k becomes the entry's file path and %c its name in `locale`, so the same Exec= can give
    // different arguments in different locales.
    auto args = execArguments(entry.exec, FieldValues{entry.icon, translatedName(entry, locale), entry.path});
    if (!args) return std::nullopt;
    // `extra` is appended after expansion, so its strings are never scanned for quotes or field
    // codes.
    args->insert(args->end(), extra.begin(), extra.end());
    EntryLaunch launch;
    if (!entry.workingDirectory.empty()) launch.workingDirectory = entry.workingDirectory;
    if (entry.terminal) {
        // The terminal emulators and how each takes the command to run, the
        // desktop's own choice first.
        static const std::pair<const char*, const char*> terminals[] = {
            {"xdg-terminal-exec", nullptr},
            {"x-terminal-emulator", "-e"},
            {"gnome-terminal", "--"},
            {"konsole", "-e"},
            {"xfce4-terminal", "-x"},
            {"kitty", nullptr},
            {"alacritty", "-e"},
            {"xterm", "-e"},
        };
        // `installed` is asked in table order and the first hit wins; a null flag means the
        // command follows the terminal's name directly. Example: Exec=htop with only xterm
        // installed gives xterm -e htop.
        const auto found =
            std::find_if(std::begin(terminals), std::end(terminals), [&](const auto& t) { return installed(t.first); });
        // When no terminal is found, no launch is returned at all, rather than one that runs the
        // program without a terminal.
        if (found == std::end(terminals)) return std::nullopt;
        launch.program = found->first;
        if (found->second) launch.arguments.push_back(found->second);
        launch.arguments.insert(launch.arguments.end(), args->begin(), args->end());
        return launch;
    }
    // args is not empty here, because execArguments returns nothing rather than an empty list, so
    // front() is valid.
    launch.program = args->front();
    launch.arguments.assign(args->begin() + 1, args->end());
    return launch;
}

std::vector<DesktopEntry> installedEntries(const std::vector<std::string>& folders, const ProgramFinder& installed) {
    namespace fs = std::filesystem;
    std::vector<DesktopEntry> entries;
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        std::error_code ec;
        // A missing or unreadable folder sets ec and is skipped. An error partway through stops
        // that folder but keeps the entries it already gave.
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
            // The id is computed against this folder alone, and it is checked before the file is
            // read, so shadowed copies in later folders are never parsed.
            const std::string id = desktopEntryId(it->path().string(), {folder});
            if (seen.count(id)) continue;
            auto entry = readDesktopEntry(it->path().string(), {folder});
            if (!entry) continue;
            // Without its TryExec program the entry is not there; a copy
            // further down may still be.
            if (!entry->deleted && !entry->tryExec.empty() && !installed(entry->tryExec)) continue;
            // The id is claimed even by a deleted entry, which is how it hides copies of the same
            // id in later folders while adding nothing itself.
            seen.insert(id);
            if (!entry->deleted) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

}  // namespace velorin::linux_platform
