/*
 * Exercises the app-scope picker widget on a simulated platform, offscreen. Each test builds a
 * picker through open(), which seeds its identifier list and wires appsEdited back into setApps,
 * so the widget behaves as if a caller stored each edit and showed it again. FakePanel stands in
 * for the open panel and answers with chosen paths or a cancel. The simulated bundle registry
 * turns those paths into identifiers. The helpers find children by object name and count only
 * visible rows. Every emitted list lands in edits, so a test can check both how many writes
 * happened and what each one held.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>

#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Editor/AppScopePicker.h"

namespace velorin {
namespace {

using Ids = std::vector<std::string>;

// Encodes a 16×16 solid red image as PNG bytes, so a simulated app can carry an icon that decodes.
// Its row then shows a non-null pixmap, while an app without one shows none.
std::vector<std::uint8_t> pngData() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes through the QBuffer, which must be open for writing first; the bytes end
    // up in the QByteArray it wraps.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The open panel as a test answers it: the locations to "choose", or a cancel.
struct FakePanel {
    // An empty optional stands for a cancel: the callback is never called, so the picker gets no
    // answer.
    std::optional<std::vector<std::string>> answer;
    // Counts every opening of the panel, whether or not it answers.
    int shown = 0;
    AppScopePicker::OpenPanel panel() {
        // The lambda captures this. That works because panel is declared before picker, so the
        // picker and the function it holds are destroyed first.
        return [this](QWidget*, std::function<void(const std::vector<std::string>&)> chosen) {
            ++shown;
            // The answer is delivered synchronously, inside the picker's call, so any edit has
            // been emitted by the time click() returns.
            if (answer) chosen(*answer);
        };
    }
};

class AppScopePickerTest : public ::testing::Test {
protected:
    AppScopePickerTest() {
        // Registers three bundle paths with their identifiers. Any path not registered here, like
        // the Broken one in the adding test, has no identifier to add.
        sim.bundle().addBundleOnDisk("/Applications/Notes.app", "com.apple.Notes");
        sim.bundle().addBundleOnDisk("/Applications/Safari.app", "com.apple.Safari");
        sim.bundle().addBundleOnDisk("/Applications/Mail.app", "com.apple.mail");
    }

    // Each call replaces any earlier picker, so a test may open several times, while edits keeps
    // growing across them. setApps runs before the connection, so seeding the list is never
    // recorded as an edit.
    AppScopePicker& open(Ids apps) {
        picker = std::make_unique<AppScopePicker>(nullptr, panel.panel());
        picker->setApps(std::move(apps));
        // The lambda reads the picker member when it runs, so it always echoes into the current
        // picker.
        QObject::connect(picker.get(), &AppScopePicker::appsEdited, [this](const Ids& apps) {
            edits.push_back(apps);
            picker->setApps(apps);  // the caller stores the list and shows it back
        });
        // Showing is required: rows() and shown() test isVisible, which stays false for the
        // children of a widget that was never shown.
        picker->show();
        return *picker;
    }
    template <typename T>
    T* part(const char* name) const {
        // findChild searches every descendant and returns null when no child has that object name.
        return picker->findChild<T*>(name);
    }
    // The names of the rows shown, in order.
    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        // Rows the picker keeps hidden are skipped, so only rows a user would see are counted, in
        // the order findChildren returns them.
        for (auto* row : picker->findChildren<QWidget*>("appScope.row")) {
            if (row->isVisible()) names.push_back(row->findChild<QLabel*>("appScope.name")->text().toStdString());
        }
        return names;
    }
    bool shown(const char* name) const { return part<QWidget>(name)->isVisible(); }
    // Indexes the same visible rows that rows() reports, so index 0 is the first name shown.
    void removeRow(std::size_t index) {
        std::vector<QWidget*> visible;
        for (auto* row : picker->findChildren<QWidget*>("appScope.row")) {
            if (row->isVisible()) visible.push_back(row);
        }
        // at() throws std::out_of_range when the index is past the visible rows.
        visible.at(index)->findChild<QAbstractButton*>("appScope.remove")->click();
        // Lets events posted by the click be handled before the test reads edits.
        QCoreApplication::processEvents();
    }

    // Members are initialised in declaration order, so the QApplication exists before the
    // simulated platform and any widget.
    QApplication& app = testing::qtApp();
    sim::SimPlatform sim;
    FakePanel panel;
    std::unique_ptr<AppScopePicker> picker;
    std::vector<Ids> edits;
};

// A non-empty list opens on "Only these apps" with one named row per identifier. An empty list
// opens on "Every app", with no rows and no Add button.
TEST_F(AppScopePickerTest, opensOnTheChoiceItsListStandsFor) {
    open({"com.apple.Notes", "com.apple.Safari"});
    EXPECT_TRUE(part<QAbstractButton>("appScope.onlyThese")->isChecked());
    EXPECT_FALSE(part<QAbstractButton>("appScope.everyApp")->isChecked());
    EXPECT_EQ(part<QAbstractButton>("appScope.everyApp")->text(), "Every app");
    EXPECT_EQ(part<QAbstractButton>("appScope.onlyThese")->text(), "Only these apps");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Notes", "Safari"}));
    EXPECT_TRUE(shown("appScope.add"));
    EXPECT_EQ(part<QAbstractButton>("appScope.add")->text(), "Add App\u2026");
    EXPECT_FALSE(shown("appScope.warning"));

    // Reopening replaces the picker. Neither open records an edit, because seeding comes before
    // the echo connection.
    open({});
    EXPECT_TRUE(part<QAbstractButton>("appScope.everyApp")->isChecked());
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(shown("appScope.add"));
    EXPECT_FALSE(shown("appScope.warning"));
    EXPECT_TRUE(edits.empty());
}

TEST_F(AppScopePickerTest, everyAppEmptiesTheList_andBackShowsTheWarning) {
    open({"com.apple.Notes", "com.apple.Safari", "com.apple.mail"});
    part<QAbstractButton>("appScope.everyApp")->click();
    // Choosing Every app emits exactly one edit, the empty list. The fixture echoes it back, which
    // removes the rows.
    EXPECT_EQ(edits, (std::vector<Ids>{Ids{}}));
    EXPECT_TRUE(rows().empty());
    // Going back to "Only these apps" keeps the list empty, so Add and the warning appear without
    // anything being written.
    part<QAbstractButton>("appScope.onlyThese")->click();
    EXPECT_EQ(edits.size(), 1u);  // choosing "Only these apps" writes nothing
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(shown("appScope.add"));
    EXPECT_TRUE(shown("appScope.warning"));
    EXPECT_EQ(part<QLabel>("appScope.warning")->text(), "Add at least one app, or choose Every app.");
}

TEST_F(AppScopePickerTest, adding_appendsNewAppsInPanelOrder_once) {
    open({"com.apple.Notes"});
    // In this answer the second path is already listed, the third has no registered identifier and
    // the fifth repeats the first. Only the first and fourth are appended, in panel order, so the
    // list grows from one entry to three in a single edit.
    panel.answer = Ids{"/Applications/Safari.app", "/Applications/Notes.app", "/Applications/Broken.app",
                       "/Applications/Mail.app", "/Applications/Safari.app"};
    part<QAbstractButton>("appScope.add")->click();
    EXPECT_EQ(panel.shown, 1);
    EXPECT_EQ(edits, (std::vector<Ids>{{"com.apple.Notes", "com.apple.Safari", "com.apple.mail"}}));
    EXPECT_EQ(rows().size(), 3u);

    // A choice made only of apps already listed, and a cancel, both emit nothing, so edits stays
    // at one.
    panel.answer = Ids{"/Applications/Notes.app"};  // already listed
    part<QAbstractButton>("appScope.add")->click();
    panel.answer.reset();  // cancelled
    part<QAbstractButton>("appScope.add")->click();
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(AppScopePickerTest, rows_nameUninstalledAppsWithoutIcon_andRemovingTheLastKeepsOnlyThese) {
    sim.workspace().installApp("com.example.paint", "/Applications/Paint.app");
    // Only the installed app gets an icon; the other identifier has neither an installed app nor
    // an icon.
    sim.workspace().setIcon("/Applications/Paint.app", Icon{{}, pngData()});
    open({"com.example.gone", "com.example.paint"});
    const auto all = picker->findChildren<QWidget*>("appScope.row");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->findChild<QLabel*>("appScope.name")->text(), "gone");
    // The app without an icon keeps the icon's slot: both names start in one column.
    for (auto* row : all) {
        ASSERT_NE(row->findChild<QLabel*>("appScope.icon"), nullptr);
        // Both icon labels are 20×20, even the one with no pixmap.
        EXPECT_EQ(row->findChild<QLabel*>("appScope.icon")->size(), QSize(20, 20));
    }
    EXPECT_TRUE(all[0]->findChild<QLabel*>("appScope.icon")->pixmap().isNull());
    EXPECT_FALSE(all[1]->findChild<QLabel*>("appScope.icon")->pixmap().isNull());
    // Lets the layout settle before label positions are compared in the picker's coordinates.
    QCoreApplication::processEvents();
    EXPECT_EQ(all[0]->findChild<QLabel*>("appScope.name")->mapTo(picker.get(), QPoint()).x(),
              all[1]->findChild<QLabel*>("appScope.name")->mapTo(picker.get(), QPoint()).x());

    // The first removal drops the uninstalled identifier. The second leaves the list empty, but
    // the picker stays on "Only these apps" and warns rather than switching to Every app.
    removeRow(0);
    EXPECT_EQ(edits.back(), Ids{"com.example.paint"});
    removeRow(0);
    EXPECT_EQ(edits.back(), Ids{});
    EXPECT_TRUE(part<QAbstractButton>("appScope.onlyThese")->isChecked());
    EXPECT_TRUE(shown("appScope.warning"));
}

TEST_F(AppScopePickerTest, rowsAreKeptByIdentifier_whenTheListChanges) {
    open({"com.apple.Notes", "com.apple.Safari"});
    // Takes the second row in findChildren order, which is expected to be the second identifier's
    // row.
    QWidget* safari = picker->findChildren<QWidget*>("appScope.row")[1];
    picker->setApps({"com.apple.Safari", "com.apple.mail"});
    QCoreApplication::processEvents();
    const auto now = picker->findChildren<QWidget*>("appScope.row");
    // The same widget is still among the rows after setApps, so a row whose identifier stays in
    // the list is reused rather than rebuilt.
    EXPECT_TRUE(std::find(now.begin(), now.end(), safari) != now.end());
    EXPECT_EQ(rows(), (std::vector<std::string>{"Safari", "mail"}));
}

}  // namespace
}  // namespace velorin
