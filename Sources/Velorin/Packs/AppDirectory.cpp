/*
 * Provides one process-wide app directory that answers "is it installed" from the app icon lookup
 * and "what is it called" from app info, both keyed by app id.
 */
#include "Velorin/Packs/AppDirectory.h"

#include "Velorin/App/AppIcons.h"
#include "Velorin/App/AppInfo.h"

namespace velorin {

const AppDirectory& AppDirectory::system() {
    static const AppDirectory directory{
        [](const std::string& id) { return AppIcons::isInstalled(id); },
        [](const std::string& id) { return AppInfo::name(id); },
    };
    return directory;
}

}  // namespace velorin
