// The shortcut editor sheet offscreen, on the simulated desktop with the real
// engine: recording through the record button (no shortcut runs meanwhile,
// every way out gives the request back), the clash warning against the
// user's own list or a pack's, and what Add, Save and Cancel hand back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "QtTestApp.h"
#include "RecordingFixture.h"
#include "TouchInput/MultitouchError.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/AppScopePicker.h"
#include "Velorin/Editor/BindingEditor.h"
#include "Velorin/Editor/GesturePicker.h"

namespace velorin {
namespace {

// The only action bound in the fixture, to a 3-finger tap. ran(mute) therefore shows whether the
// engine, not the editor, handled a tap.
const Action mute = Action::media(MediaKey::mute);

class BindingEditorTest : public testing::RecordingFixture {
public:
    // Starts from the starter config with every pack cleared and a single binding, so the engine
    // knows one shortcut. runUntilIdle lets the model load it before any test runs.
    BindingEditorTest() {
        testing::qtApp();
        // Animations are made instant for the fixture's lifetime and turned back to normal in the
        // destructor.
        Motion::setInstant(true);
        AppConfig config = AppConfig::starter();
        config.enabledPacks.clear();
        config.bindings = {testing::binding(Gesture::tap(3, 1), mute)};
        writeConfig(config);
        makeModel();
        sim.runUntilIdle();
    }
    ~BindingEditorTest() override {
        // Tests that reopen delete the window and set it to null first, so this delete never frees
        // it twice.
        delete window;
        Motion::setInstant(false);
    }

    // Each call makes a new window without deleting the old one, so callers delete it first. With
    // siblings absent, clashes are checked against the user's own list. Any siblings vector, even
    // an empty one, is the only thing checked. done pushes every result, and nullopt means a
    // cancel.
    BindingEditor& open(Binding draft, bool isNew = false,
                        std::optional<std::vector<Binding>> siblings = std::nullopt) {
        window = new QWidget;
        window->resize(820, 700);
        auto made = std::make_unique<BindingEditor>(
            *model, std::move(draft), isNew, std::move(siblings),
            [this](std::optional<Binding> result) { results.push_back(std::move(result)); });
        // The keys are read before made is moved into present(), since made is empty after the
        // move.
        const SheetKeys keys = made->keys();
        editor = SheetHost::over(window).present(std::move(made), keys);
        window->show();
        editor->resize(780, 680);
        return *editor;
    }
    template <typename T = QWidget>
    T* part(const char* name) const {
        return editor->findChild<T*>(name);
    }
    QString text(const char* name) const { return part<ThemedText>(name)->text(); }
    // isVisibleTo(editor) checks visibility relative to the editor, whether or not the window
    // itself is on screen.
    bool clashShown() const { return part("editor.clash")->isVisibleTo(editor); }

    QWidget* window = nullptr;
    BindingEditor* editor = nullptr;
    // One entry per call of done. nullopt marks a cancel, a value marks a confirm.
    std::vector<std::optional<Binding>> results;
};

// Generates a new identifier on every call, so a fresh binding never equals the stored one, or
// another fresh one, even with the same gesture.
Binding fresh(Gesture gesture, std::vector<std::string> apps = {}) {
    return Binding{Uuid::generate(), gesture,     Action::window(WindowCommand::center), true,
                   std::move(apps),  std::nullopt};
}

// While recording, the 3-finger tap becomes the draft's gesture instead of running Mute. Since the
// stored binding uses that gesture in every app, the clash warning shows afterwards.
TEST_F(BindingEditorTest, recordButton_takesTheNextGesture_andNoShortcutRunsMeanwhile) {
    auto& sheet = open(fresh(Gesture::tap(2, 1)));
    EXPECT_EQ(part<QAbstractButton>("editor.record")->text(), "Record Gesture");
    QTest::mouseClick(part<QAbstractButton>("editor.record"), Qt::LeftButton);
    EXPECT_TRUE(sheet.isRecording());
    EXPECT_EQ(text("editor.recordingText"), "Do the gesture on your trackpad now\u2026");
    EXPECT_EQ(part<QAbstractButton>("editor.record")->text(), "Cancel");
    EXPECT_FALSE(part("editor.gesturePicker")->isEnabled());
    EXPECT_TRUE(part("editor.composer")->isEnabled());

    tap(3);  // bound to Mute, but the editor holds the request
    EXPECT_FALSE(ran(mute));
    EXPECT_FALSE(sheet.isRecording());
    EXPECT_EQ(sheet.draft().gesture, Gesture::tap(3, 1));
    EXPECT_EQ(text("editor.recordingText"), "3-finger tap");
    EXPECT_EQ(part<GesturePicker>("editor.gesturePicker")->gesture(), Gesture::tap(3, 1));
    EXPECT_TRUE(part("editor.gesturePicker")->isEnabled());
    EXPECT_TRUE(clashShown()) << "the recorded gesture is the own Mute shortcut's";

    // A corner tap, recorded, switches the header's symbol.
    QTest::mouseClick(part<QAbstractButton>("editor.record"), Qt::LeftButton);
    cornerTap();
    EXPECT_EQ(part<SymbolTile>("editor.tile")->symbol(), "arrow.up.left.and.arrow.down.right");
    EXPECT_EQ(text("editor.recordingText"), "Corner tap: top left");
    // Recording never calls done, so no result is handed back.
    EXPECT_TRUE(results.empty());
}

TEST_F(BindingEditorTest, everyWayOut_givesTheRequestBack) {
    const struct {
        const char* name;
        std::function<void(BindingEditorTest&)> leave;
        // handsBack set to false expects done with nullopt; set to true, it expects done with the
        // draft as it was.
        std::optional<bool> handsBack;  // absent: done is not called
    } ways[] = {
        {"the recording row's Cancel",
         [](BindingEditorTest& t) { t.part<QAbstractButton>("editor.record")->click(); },
         {}},
        {"the footer's Cancel", [](BindingEditorTest& t) { t.part<QAbstractButton>("editor.cancel")->click(); }, false},
        {"Save", [](BindingEditorTest& t) { t.part<QAbstractButton>("editor.confirm")->click(); }, true},
        {"Escape", [](BindingEditorTest& t) { QTest::keyClick(t.editor, Qt::Key_Escape); }, false},
        {"Return", [](BindingEditorTest& t) { QTest::keyClick(t.editor, Qt::Key_Return); }, true},
        {"the sheet going away", [](BindingEditorTest& t) { t.editor->hide(); }, {}},
        {"the window closing", [](BindingEditorTest& t) { t.window->close(); }, {}},
        {"the window minimised", [](BindingEditorTest& t) { t.window->setWindowState(Qt::WindowMinimized); }, {}},
    };
    for (const auto& way : ways) {
        // Each way starts in a new window with results cleared, so the counts refer to this way
        // only.
        delete window;
        window = nullptr;
        results.clear();
        const Binding draft = fresh(Gesture::hold(2));
        auto& sheet = open(draft);
        // Starts recording directly rather than through the button.
        sheet.toggleRecording();
        ASSERT_TRUE(sheet.isRecording()) << way.name;
        way.leave(*this);
        EXPECT_FALSE(sheet.isRecording()) << way.name;
        // If the editor had kept the engine's request, this tap would not reach Mute.
        tap(3);
        EXPECT_TRUE(ran(mute)) << way.name << ": the engine still held the request";
        // Nothing was recorded before leaving, so the draft keeps its hold gesture.
        EXPECT_EQ(sheet.draft().gesture, Gesture::hold(2)) << way.name;
        if (way.handsBack) {
            ASSERT_EQ(results.size(), 1u) << way.name;
            EXPECT_EQ(results[0].has_value(), *way.handsBack) << way.name;
            if (results[0]) {
                EXPECT_EQ(*results[0], draft) << way.name << ": the gesture from before recording";
            }
        } else {
            EXPECT_TRUE(results.empty()) << way.name;
        }
    }
}

// isNew picks the title and the confirm wording. The result keeps every field the test does not
// touch, such as the identifier, apps and title, and takes the new gesture and enabled flag.
TEST_F(BindingEditorTest, confirm_handsBackTheWholeDraft_titleAndButtonFollowIsNew) {
    Binding draft = fresh(Gesture::tap(2, 2), {"com.a"});
    draft.title = "Kept as it came";
    auto& sheet = open(draft, true);
    EXPECT_EQ(text("editor.title"), "New shortcut");
    EXPECT_EQ(part<QAbstractButton>("editor.confirm")->text(), "Add");
    auto* kind = part<GesturePicker>("editor.gesturePicker")->kindMenu();
    kind->setCurrentIndex(1);  // Hold: three fingers
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so the signal is
    // emitted by hand.
    emit kind->activated(1);
    // Flips the draft's enabled flag from true to false.
    part<LiquidToggle>("editor.enabled")->liquidSwitch()->click();
    part<QAbstractButton>("editor.confirm")->click();
    ASSERT_EQ(results.size(), 1u);
    Binding expected = draft;
    expected.gesture = Gesture::hold(3);
    expected.enabled = false;
    EXPECT_EQ(results[0], expected);
    // The header tile follows the new hold gesture.
    EXPECT_EQ(part<SymbolTile>("editor.tile")->symbol(), "hand.raised");
    EXPECT_FALSE(sheet.isRecording());

    delete window;
    window = nullptr;
    open(draft, false);
    EXPECT_EQ(text("editor.title"), "Edit shortcut");
    EXPECT_EQ(part<QAbstractButton>("editor.confirm")->text(), "Save");
}

// The window starts 400 tall. It grows to the editor's size hint plus two margins, capped by the
// screen's available height minus the frame, and never shrinks below 400. For example, needing 760
// with 1000 of room gives 760; with 600 of room it gives 600.
TEST_F(BindingEditorTest, aShortWindow_growsToTheEditorWhileItIsOpen_andScrollsWithTheDesignsBar) {
    window = new QWidget;
    window->resize(820, 400);
    auto made = std::make_unique<BindingEditor>(*model, fresh(Gesture::tap(2, 1)), true, std::nullopt,
                                                [](std::optional<Binding>) {});
    const SheetKeys keys = made->keys();
    SheetHost& host = SheetHost::over(window);
    editor = host.present(std::move(made), keys);
    window->show();
    QCoreApplication::processEvents();
    const int needed = editor->sizeHint().height() + 2 * SheetHost::margin;
    // The part of the frame that lies outside the client area, such as a title bar. It is
    // subtracted from the screen's room.
    const int frame = window->frameGeometry().height() - window->height();
    const int room = window->screen()->availableGeometry().height() - frame;
    EXPECT_EQ(window->height(), std::max(400, std::min(needed, room)));
    EXPECT_EQ(editor->height(), window->height() - 2 * SheetHost::margin);
    // qobject_cast yields null if the scroll area's vertical bar is not a ThemedScrollBar.
    EXPECT_NE(qobject_cast<ThemedScrollBar*>(part<QScrollArea>("editor.scroll")->verticalScrollBar()), nullptr);

    // Dismissing the editor must return the window to its starting 400.
    host.dismiss(editor);
    editor = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(window->height(), 400) << "closing the editor gives the height back";
}

TEST_F(BindingEditorTest, recording_withoutATouchpadRead_saysSo) {
    // The old model is dropped before a new one is built over the touchpad that now fails, so the
    // engine never starts.
    model.reset();
    touchpad->failure = MultitouchError::noDevices();
    makeModel();
    sim.runUntilIdle();
    ASSERT_FALSE(model->engine().isRunning().get());
    open(fresh(Gesture::tap(2, 1)));
    EXPECT_FALSE(part("editor.noPad")->isVisibleTo(editor)) << "only while recording";
    QTest::mouseClick(part<QAbstractButton>("editor.record"), Qt::LeftButton);
    EXPECT_TRUE(part("editor.noPad")->isVisibleTo(editor));
    // The notice is a fixed prefix followed by the engine's own start error.
    EXPECT_EQ(text("editor.noPad").toStdString(), "No touchpad is being read: " + *model->engine().startError().get());
    QTest::mouseClick(part<QAbstractButton>("editor.record"), Qt::LeftButton);
    EXPECT_FALSE(part("editor.noPad")->isVisibleTo(editor));
}

TEST_F(BindingEditorTest, clash_againstTheOwnListOrThePacksSiblings_withTheirWording) {
    // Its own stored copy does not clash.
    open(model->config().bindings[0]);
    EXPECT_FALSE(clashShown());

    delete window;
    window = nullptr;
    // A fresh binding with the stored binding's gesture, in every app, clashes with it.
    open(fresh(Gesture::tap(3, 1)));
    EXPECT_TRUE(clashShown());
    EXPECT_EQ(text("editor.clash"), "Another of your shortcuts already uses this gesture in the same apps.");
    // Limited to an app, it no longer clashes with the shortcut for every app.
    auto* scope = part<AppScopePicker>("editor.scope");
    // Emitting the signal directly stands in for an edit made in the picker.
    emit scope->appsEdited({"com.a"});
    EXPECT_FALSE(clashShown());
    // The own list changes elsewhere: the warning follows.
    AppConfig config = model->config();
    config.bindings[0].apps = {"com.a"};
    model->setConfig(config);
    EXPECT_TRUE(clashShown());
    // The warning does not disable confirming; the shortcut can still be saved.
    EXPECT_TRUE(part("editor.confirm")->isEnabled());

    // With siblings, only they count, and the wording is the pack's.
    delete window;
    window = nullptr;
    // An empty sibling list leaves nothing to clash with, even though the user's own list has this
    // gesture.
    open(fresh(Gesture::tap(3, 1)), false, std::vector<Binding>{});
    EXPECT_FALSE(clashShown());
    delete window;
    window = nullptr;
    open(fresh(Gesture::hold(5)), false, std::vector<Binding>{fresh(Gesture::hold(5))});
    EXPECT_TRUE(clashShown());
    EXPECT_EQ(text("editor.clash"), "Another shortcut in this pack already uses this gesture in the same apps.");
}

}  // namespace
}  // namespace velorin
