#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "../Support/ScopedEnv.h"
#include "QtTestApp.h"
#include "Velorin/App/SingleInstance.h"

namespace velorin {
namespace {

using ::velorin::testing::ScopedEnv;

bool isSocket(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Each test has a runtime folder and a temporary folder of its own (QTemporaryDir makes
// them with mode 0700), so tests never meet a running app or each other.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() { testing::qtApp(); }

    QTemporaryDir runtime;
    QTemporaryDir temporary;
    const QString runtimePath = runtime.path();
    const QString temporaryPath = temporary.path();
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtimePath).constData()};
    ScopedEnv temporaryEnv{"TMPDIR", QFile::encodeName(temporaryPath).constData()};
    const QString name = "velorin";
};

TEST_F(SingleInstanceTest, aSecondStart_handsOverAndTheFirstComesForward) {
    SingleInstance first(name);
    ASSERT_FALSE(first.handOverToRunningInstance());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(name);
    EXPECT_TRUE(second.handOverToRunningInstance());
    ASSERT_TRUE(shown.count() == 1 || shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(SingleInstanceTest, onceTheFirstHasEnded_theNextStartRuns) {
    {
        SingleInstance first(name);
        ASSERT_FALSE(first.handOverToRunningInstance());
    }
    SingleInstance next(name);
    EXPECT_FALSE(next.handOverToRunningInstance());
    SingleInstance third(name);
    EXPECT_TRUE(third.handOverToRunningInstance());
}

// Another local user could listen in the shared temporary folder first, where the channel
// used to be; the channel is in the user's runtime folder now, so the app still starts.
TEST_F(SingleInstanceTest, aForeignListenerInTheTemporaryFolder_doesNotStopTheStart) {
    QLocalServer formerPlace;
    ASSERT_TRUE(formerPlace.listen(QDir::tempPath() + "/" + name + "-" + QString::number(::getuid())));
    QLocalServer plainName;
    ASSERT_TRUE(plainName.listen(QDir::tempPath() + "/" + name));

    SingleInstance app(name);
    EXPECT_FALSE(app.handOverToRunningInstance());
    EXPECT_TRUE(isSocket(runtimePath + "/" + name));
    EXPECT_FALSE(formerPlace.waitForNewConnection(0));
    EXPECT_FALSE(plainName.waitForNewConnection(0));
}

TEST_F(SingleInstanceTest, withoutARuntimeFolder_theChannelIsInAFolderOfTheUsersAlone) {
    ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    SingleInstance first(name);
    ASSERT_FALSE(first.handOverToRunningInstance());

    const QString folder = SingleInstance::channelFolder();
    ASSERT_TRUE(folder.startsWith(temporaryPath + "/")) << folder.toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(isSocket(folder + "/" + name));

    SingleInstance second(name);
    EXPECT_TRUE(second.handOverToRunningInstance());
}

// What another user could leave where the private folder would be made, with a listener
// of theirs inside: the app refuses the folder and starts without a channel.
TEST_F(SingleInstanceTest, aPrivateFolderThatIsNotTheUsersAlone_isRefusedAndTheAppStarts) {
    ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    struct Case {
        const char* what;
        std::function<bool(const QString& place, const QString& theirs)> plant;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a link to another folder",
         [](const QString& place, const QString& theirs) { return QFile::link(theirs, place); }},
        {"a folder others may enter",
         [](const QString& place, const QString&) {
             return QDir().mkdir(place) && ::chmod(QFile::encodeName(place).constData(), 0777) == 0;
         }},
        {"another user's folder",
         [](const QString& place, const QString&) {
             return QDir().mkdir(place) && ::chmod(QFile::encodeName(place).constData(), 0700) == 0 &&
                    ::chown(QFile::encodeName(place).constData(), 4242, 4242) == 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a folder away
        QTemporaryDir shared;
        const QString sharedPath = shared.path();
        ScopedEnv temporaryHere("TMPDIR", QFile::encodeName(sharedPath).constData());
        // Where the private folder goes: asked once, then taken away for the planted one.
        const QString place = SingleInstance::channelFolder();
        ASSERT_FALSE(place.isEmpty());
        ASSERT_TRUE(QDir(place).removeRecursively());

        QTemporaryDir theirs;
        ASSERT_TRUE(c.plant(place, theirs.path()));
        QLocalServer listener;
        const QString inside = (QFileInfo(place).isSymLink() ? theirs.path() : place) + "/" + name;
        ASSERT_TRUE(listener.listen(inside));

        EXPECT_EQ(SingleInstance::channelFolder(), QString());
        SingleInstance app(name);
        EXPECT_FALSE(app.handOverToRunningInstance());
        EXPECT_FALSE(listener.waitForNewConnection(0));
        listener.close();
        EXPECT_EQ(QDir(QFileInfo(inside).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList());
        QFile::remove(place);  // the link
        QDir(place).removeRecursively();
    }
}

}  // namespace
}  // namespace velorin
