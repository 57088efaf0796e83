/*
 * Implements the light/dark switches: a fixed failure, GSettings keys, Plasma's colour scheme and
 * Xfce's theme. It also holds runProgram, the launcher the program-based controls share. Each
 * toggle first reads the current side and then goes to the other: from the first installed key,
 * from kdeglobals, or from xfconf-query's answer. openKey stands between every GSettings access
 * and GLib, so an unknown schema or key gives null instead of an abort. The Xfce switch reads on a
 * thread of its own, passes the answer to the main queue, and there sets the new theme and GNOME's
 * key to match.
 */
#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "Platform/Linux/System/DesktopSystemControls.h"

namespace velorin::linux_platform {
namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class NoSwitch : public LightDarkSwitch {
public:
    explicit NoSwitch(std::string what) : what_(std::move(what)) {}
    std::optional<std::string> toggle(LateFailure) override { return what_; }

private:
    std::string what_;
};

// The settings of `key` when its schema is installed with a fixed path and the
// key is a string (GLib aborts on a schema or key it does not know). Null otherwise.
GSettings* openKey(const ColorSchemeKey& key, const std::string& schemaFolder) {
    GSettingsSchemaSource* source = nullptr;
    if (schemaFolder.empty()) {
        // The default source isn't the caller's to release. The extra ref lets the single unref
        // below serve both branches.
        source = g_settings_schema_source_get_default();
        if (source) g_settings_schema_source_ref(source);
    } else {
        // A folder without compiled schemas gives null, and the key reads as not installed.
        source = g_settings_schema_source_new_from_directory(schemaFolder.c_str(), nullptr, TRUE, nullptr);
    }
    if (!source) return nullptr;
    // TRUE also searches parent sources, which for the default source covers every installed
    // schema directory.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, key.schema.c_str(), TRUE);
    g_settings_schema_source_unref(source);
    if (!schema) return nullptr;
    GSettings* settings = nullptr;
    // A relocatable schema has no path and can't be opened without one, so it counts as not
    // installed.
    if (g_settings_schema_get_path(schema) && g_settings_schema_has_key(schema, key.key.c_str())) {
        GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key.key.c_str());
        const GVariantType* type = g_settings_schema_key_get_value_type(k);
        // An enum reads and writes as its nick, a string; the values must be among its choices.
        GVariant* dark = g_variant_new_string(key.dark.c_str());
        GVariant* light = g_variant_new_string(key.light.c_str());
        g_variant_ref_sink(dark);
        g_variant_ref_sink(light);
        // range_check rejects a value outside an enum's choices. If either value is outside them,
        // no settings are made and the key counts as not installed.
        if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING) && g_settings_schema_key_range_check(k, dark) &&
            g_settings_schema_key_range_check(k, light)) {
            // A null backend and a null path mean the default backend and the schema's own path.
            settings = g_settings_new_full(schema, nullptr, nullptr);
        }
        g_variant_unref(dark);
        g_variant_unref(light);
        g_settings_schema_key_unref(k);
    }
    g_settings_schema_unref(schema);
    return settings;
}

std::string readString(GSettings* settings, const std::string& key) {
    gchar* value = g_settings_get_string(settings, key.c_str());
    // A null value reads as "", which differs from every dark value and so switches to dark.
    std::string text = value ? value : "";
    g_free(value);
    return text;
}

// Sets every installed key to dark or light; false when none is installed.
// `dark` absent: the opposite of what the first installed key holds.
bool setKeys(const std::vector<ColorSchemeKey>& keys, const std::string& schemaFolder, std::optional<bool> dark) {
    bool any = false;
    for (const auto& key : keys) {
        GSettings* settings = openKey(key, schemaFolder);
        if (!settings) continue;
        // The side is decided once, from the first installed key, and kept for the rest, so every
        // key ends on the same side. For example, GNOME's key holding "default" differs from
        // "prefer-dark", so dark becomes true and each key gets its dark value.
        if (!dark) dark = readString(settings, key.key) != key.dark;
        g_settings_set_string(settings, key.key.c_str(), (*dark ? key.dark : key.light).c_str());
        g_object_unref(settings);
        any = true;
    }
    return any;
}

class GSettingsSwitch : public LightDarkSwitch {
public:
    GSettingsSwitch(std::vector<ColorSchemeKey> keys, std::string schemaFolder)
        : keys_(std::move(keys)), schemaFolder_(std::move(schemaFolder)) {}

    std::optional<std::string> toggle(LateFailure) override {
        if (setKeys(keys_, schemaFolder_, std::nullopt)) return std::nullopt;
        // Only the first key's schema is named, and keys_ must hold at least one key.
        return "the light/dark setting (" + keys_.front().schema + " is not installed)";
    }

private:
    std::vector<ColorSchemeKey> keys_;
    std::string schemaFolder_;
};

// kdeglobals' [General] ColorScheme: Plasma's schemes say "Dark" in their names.
bool plasmaIsDark(const std::string& configFolder) {
    std::ifstream file(configFolder + "/kdeglobals");
    bool general = false;
    for (std::string line; std::getline(file, line);) {
        // Lines ending in CRLF still match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Any other section header ends [General], so a ColorScheme= line in another section
            // is ignored.
            general = line == "[General]";
            continue;
        }
        // 12 is the length of "ColorScheme=". For example, "ColorScheme=BreezeDark" lowers to
        // "breezedark", which holds "dark", so the result is true.
        if (general && line.rfind("ColorScheme=", 0) == 0)
            return lower(line.substr(12)).find("dark") != std::string::npos;
    }
    // A missing file, a missing [General] or a missing key all read as light, so the toggle goes
    // to BreezeDark.
    return false;
}

class PlasmaSwitch : public LightDarkSwitch {
public:
    PlasmaSwitch(Processes& processes, std::string configFolder)
        : processes_(processes), configFolder_(std::move(configFolder)) {}

    std::optional<std::string> toggle(LateFailure failedLater) override {
        const char* scheme = plasmaIsDark(configFolder_) ? "BreezeLight" : "BreezeDark";
        // A nonzero exit reaches failedLater; only a failed launch comes back at once.
        return runProgram(processes_, "plasma-apply-colorscheme", {scheme}, std::move(failedLater));
    }

private:
    Processes& processes_;
    std::string configFolder_;
};

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    const auto start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// "Greybird-dark" → "Greybird"; "Adwaita" → "Adwaita-dark".
std::pair<std::string, bool> xfceCounterpart(const std::string& theme) {
    const std::string low = lower(theme);
    // The test is case-insensitive, but the cut keeps the theme's own case, so "Greybird-DARK"
    // becomes "Greybird". A theme named just "-dark" fails size > 5 and becomes "-dark-dark".
    if (low.size() > 5 && low.compare(low.size() - 5, 5, "-dark") == 0)
        return {theme.substr(0, theme.size() - 5), false};
    return {theme + "-dark", true};
}

class XfceSwitch : public LightDarkSwitch {
public:
    XfceSwitch(Processes& processes, std::shared_ptr<MainQueue> queue, std::vector<std::string> themeFolders,
               std::string schemaFolder)
        : processes_(processes),
          queue_(std::move(queue)),
          themeFolders_(std::move(themeFolders)),
          schemaFolder_(std::move(schemaFolder)),
          alive_(std::make_shared<XfceSwitch*>(this)) {}
    ~XfceSwitch() override {
        // Waits for a read still under way, so the thread never outlives the processes_ it uses.
        if (reader_.joinable()) reader_.join();
    }

    std::optional<std::string> toggle(LateFailure failedLater) override {
        // reading_ is cleared only in themeRead, which the main queue runs. A toggle before then
        // is dropped and still reports success.
        if (reading_) return std::nullopt;  // the last switch is still on its way; one at a time
        // A std::thread must be joined before it is assigned again, or the assignment calls
        // std::terminate.
        if (reader_.joinable()) reader_.join();
        reading_ = true;
        // xfconf-query answers over D-Bus: read off the main thread, carry on there.
        std::weak_ptr<XfceSwitch*> alive = alive_;
        reader_ = std::thread([this, alive, queue = queue_, failedLater = std::move(failedLater)] {
            // Blocks this thread until xfconf-query exits. A missing or blank answer ends in the
            // "xfconf-query" failure.
            auto theme = processes_.runAndReadOutput("xfconf-query", {"-c", "xsettings", "-p", "/Net/ThemeName"});
            queue->async([alive, theme = std::move(theme), failedLater] {
                // If the switch was destroyed before the queue ran this, the answer is dropped.
                if (auto self = alive.lock()) (*self)->themeRead(theme, failedLater);
            });
        });
        // Success here only means the read started; every later failure goes through failedLater.
        return std::nullopt;
    }

private:
    void themeRead(const std::optional<std::string>& output, const LateFailure& failedLater) {
        reading_ = false;
        const std::string theme = trimmed(output.value_or(""));
        auto fail = [&](const std::string& what) {
            if (failedLater) failedLater(what);
        };
        if (theme.empty()) return fail("xfconf-query");
        const auto [target, dark] = xfceCounterpart(theme);
        // Going to dark needs the variant's folder in one of themeFolders_, for example
        // "Adwaita-dark" for "Adwaita". Going back to light is not checked.
        if (dark && !installed(target)) return fail("a dark variant of the theme \"" + theme + "\"");
        // runProgram itself reports a nonzero exit through failedLater; only a failed launch is
        // reported here.
        if (auto failure = runProgram(processes_, "xfconf-query",
                                      {"-c", "xsettings", "-p", "/Net/ThemeName", "-s", target}, failedLater)) {
            return fail(*failure);
        }
        // GNOME's key follows the new theme's side, and its result is not checked.
        setKeys({gnomeColorScheme()}, schemaFolder_, dark);
    }

    bool installed(const std::string& theme) const {
        std::error_code ec;
        return std::any_of(themeFolders_.begin(), themeFolders_.end(), [&](const std::string& folder) {
            // ec keeps a filesystem error from throwing, and such a folder counts as not having
            // the theme.
            return std::filesystem::is_directory(std::filesystem::path(folder) / theme, ec);
        });
    }

    Processes& processes_;
    std::shared_ptr<MainQueue> queue_;
    std::vector<std::string> themeFolders_;
    std::string schemaFolder_;
    bool reading_ = false;
    std::thread reader_;
    std::shared_ptr<XfceSwitch*> alive_;
};

}  // namespace

// The values are GSettings nicks; openKey checks them against the installed key's choices.
ColorSchemeKey gnomeColorScheme() { return {"org.gnome.desktop.interface", "color-scheme", "prefer-dark", "default"}; }
ColorSchemeKey cinnamonColorScheme() { return {"org.x.apps.portal", "color-scheme", "prefer-dark", "prefer-light"}; }

std::unique_ptr<LightDarkSwitch> noLightDarkSwitch(std::string what) {
    return std::make_unique<NoSwitch>(std::move(what));
}

std::unique_ptr<LightDarkSwitch> gsettingsLightDark(std::vector<ColorSchemeKey> keys, std::string schemaFolder) {
    return std::make_unique<GSettingsSwitch>(std::move(keys), std::move(schemaFolder));
}

std::unique_ptr<LightDarkSwitch> plasmaLightDark(Processes& processes, std::string configFolder) {
    return std::make_unique<PlasmaSwitch>(processes, std::move(configFolder));
}

std::unique_ptr<LightDarkSwitch> xfceLightDark(Processes& processes, std::shared_ptr<MainQueue> queue,
                                               std::vector<std::string> themeFolders, std::string schemaFolder) {
    return std::make_unique<XfceSwitch>(processes, std::move(queue), std::move(themeFolders), std::move(schemaFolder));
}

std::optional<std::string> runProgram(Processes& processes, const std::string& program,
                                      const std::vector<std::string>& arguments, LateFailure failedLater) {
    LaunchOptions options;
    // The callback holds copies of the name and callback, since the process may exit after this
    // call has returned.
    options.exited = [program, failedLater](int status) {
        if (status != 0 && failedLater) failedLater(program);
    };
    // A failed launch is reported here and never through failedLater.
    if (!processes.launch(program, arguments, options)) return program;
    return std::nullopt;
}

}  // namespace velorin::linux_platform
