/*
 * Tests how key presses turn into recorded key combinations. KeyRecording::of maps a KeyPress to
 * an outcome and a KeyCombo. The KeyPress carries a Qt key, Qt modifiers, an optional physical
 * key, and repeat and caps-lock flags. A round-trip test passes each recorded combo through
 * linuxCombination and checks it presses the same Linux keys again. The fixture tests drive a
 * KeyRecorder with synthesized Qt events: start() makes it listen, and the first real key is
 * reported through recorded and ended without reaching the widget it was aimed at. The fixture's
 * simulated platform supplies scan codes, so a test can place a physical key before sending its
 * event.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <linux/input-event-codes.h>

#include "Platform/Linux/Keys/KeyMap.h"
#include "Platform/Linux/Keys/KeyRules.h"
#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Editor/Composer/KeyRecorder.h"

namespace velorin {
namespace {

using M = KeyCombo::Modifiers;
using Outcome = KeyRecording::Outcome;

// Sets only the key, the modifiers and the physical key. autoRepeat and capsLock keep KeyPress's
// defaults; the tests below set them after the call.
KeyPress press(int key, Qt::KeyboardModifiers modifiers = {}, std::optional<std::uint16_t> physical = std::nullopt) {
    KeyPress p;
    p.key = key;
    p.modifiers = modifiers;
    p.physicalKey = physical;
    return p;
}

TEST(KeyRecording, translatesQtKeysAndModifiers_intoTheMacForm) {
    struct Case {
        const char* name;
        KeyPress press;
        KeyRecording result;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The cases show the modifier mapping: Ctrl becomes command, Meta (super) becomes control and
    // Alt becomes option. Backtab with Shift records the same code as Tab. KeypadModifier selects
    // the keypad code for 1 and Enter. A press that records nothing (a modifier alone, caps lock,
    // a key with no code) equals a default-constructed KeyRecording.
    const std::vector<Case> cases{
        {"ctrl shift K", press(Qt::Key_K, ctrlShift), {Outcome::recorded, KeyCombo(40, {M::command, M::shift})}},
        {"alt tab", press(Qt::Key_Tab, Qt::AltModifier), {Outcome::recorded, KeyCombo(48, M::option)}},
        {"super K is control", press(Qt::Key_K, Qt::MetaModifier), {Outcome::recorded, KeyCombo(40, M::control)}},
        {"F5 alone", press(Qt::Key_F5), {Outcome::recorded, KeyCombo(96, {})}},
        {"shift 1 gives !", press(Qt::Key_Exclam, Qt::ShiftModifier), {Outcome::recorded, KeyCombo(18, M::shift)}},
        {"shift / gives ?", press(Qt::Key_Question, Qt::ShiftModifier), {Outcome::recorded, KeyCombo(44, M::shift)}},
        {"shift tab", press(Qt::Key_Backtab, Qt::ShiftModifier), {Outcome::recorded, KeyCombo(48, M::shift)}},
        {"keypad 1", press(Qt::Key_1, Qt::KeypadModifier), {Outcome::recorded, KeyCombo(83, {})}},
        {"keypad enter", press(Qt::Key_Enter, Qt::KeypadModifier), {Outcome::recorded, KeyCombo(76, {})}},
        {"return", press(Qt::Key_Return), {Outcome::recorded, KeyCombo(36, {})}},
        {"up arrow", press(Qt::Key_Up, Qt::MetaModifier), {Outcome::recorded, KeyCombo(126, M::control)}},
        {"plain escape cancels", press(Qt::Key_Escape), {Outcome::cancelled, {}}},
        {"escape with ctrl", press(Qt::Key_Escape, Qt::ControlModifier), {Outcome::recorded, KeyCombo(53, M::command)}},
        {"shift alone", press(Qt::Key_Shift, Qt::ShiftModifier), {}},
        {"ctrl alone", press(Qt::Key_Control, Qt::ControlModifier), {}},
        {"super alone", press(Qt::Key_Super_L, Qt::MetaModifier), {}},
        {"caps lock alone", press(Qt::Key_CapsLock), {}},
        {"a key without a code", press(Qt::Key_MediaPlay), {}},
        // The physical position wins over the key a layout names.
        {"azerty A at Q's place",
         press(Qt::Key_A, Qt::ControlModifier, 12),
         {Outcome::recorded, KeyCombo(12, M::command)}},
    };
    // The case name goes into each failure message, so a broken row can be found.
    for (const auto& c : cases) EXPECT_EQ(KeyRecording::of(c.press), c.result) << c.name;

    // An auto-repeated press is ignored even though Ctrl+K alone would record, so holding a key
    // never records it again.
    KeyPress repeat = press(Qt::Key_K, Qt::ControlModifier);
    repeat.autoRepeat = true;
    EXPECT_EQ(KeyRecording::of(repeat).outcome, Outcome::ignored);
    // With caps lock set, a plain Escape no longer cancels. It records its own code with no
    // modifiers, unlike the plain-Escape case above.
    KeyPress capsEscape = press(Qt::Key_Escape);
    capsEscape.capsLock = true;
    EXPECT_EQ(KeyRecording::of(capsEscape), (KeyRecording{Outcome::recorded, KeyCombo(53, {})}));
}

// What is recorded presses the same keys again in an ordinary app.
TEST(KeyRecording, roundTrip_theRecordedCombinationPressesThePressedKeysAgain) {
    using linux_platform::DesktopKind;
    using linux_platform::KeyStyle;
    using linux_platform::LinuxCombination;
    struct Case {
        const char* name;
        KeyPress press;
        LinuxCombination pressedAgain;
    };
    // Each expected combination uses the left-hand Linux modifier keys. Command comes back as Ctrl
    // and control comes back as Meta, the reverse of the recording mapping.
    const std::vector<Case> cases{
        {"ctrl shift K",
         press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier),
         {{KEY_LEFTCTRL, KEY_LEFTSHIFT}, KEY_K}},
        {"ctrl C", press(Qt::Key_C, Qt::ControlModifier), {{KEY_LEFTCTRL}, KEY_C}},
        {"alt F4", press(Qt::Key_F4, Qt::AltModifier), {{KEY_LEFTALT}, KEY_F4}},
        {"ctrl alt T", press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier), {{KEY_LEFTCTRL, KEY_LEFTALT}, KEY_T}},
        {"shift ?", press(Qt::Key_Question, Qt::ShiftModifier), {{KEY_LEFTSHIFT}, KEY_SLASH}},
        {"F5", press(Qt::Key_F5), {{}, KEY_F5}},
        {"ctrl super K",
         press(Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier),
         {{KEY_LEFTCTRL, KEY_LEFTMETA}, KEY_K}},
    };
    for (const auto& c : cases) {
        const KeyRecording recorded = KeyRecording::of(c.press);
        ASSERT_EQ(recorded.outcome, Outcome::recorded) << c.name;
        // Rebuilds an event flag mask from the recorded modifier set, one event_flags bit per
        // modifier, because linuxCombination takes flags rather than a modifier set.
        std::uint64_t flags = 0;
        if (recorded.combo.modifiers.contains(M::command)) flags |= event_flags::command;
        if (recorded.combo.modifiers.contains(M::option)) flags |= event_flags::alternate;
        if (recorded.combo.modifiers.contains(M::shift)) flags |= event_flags::shift;
        if (recorded.combo.modifiers.contains(M::control)) flags |= event_flags::control;
        // Converts with the ordinary key style and the generic desktop kind, the setting these
        // expectations are written for.
        auto linux =
            linux_platform::linuxCombination(recorded.combo.keyCode, flags, KeyStyle::ordinary, DesktopKind::other);
        ASSERT_TRUE(linux) << c.name;
        // Both sides are sorted before comparing, so only which modifiers appear is checked, not
        // their order.
        auto sorted = [](LinuxCombination l) {
            std::sort(l.modifiers.begin(), l.modifiers.end());
            return l;
        };
        EXPECT_EQ(sorted(*linux), sorted(c.pressedAgain)) << c.name;
        // The position also survives: the physical key gives the same code.
        EXPECT_EQ(linux_platform::macVirtualKey(c.pressedAgain.key), recorded.combo.keyCode) << c.name;
    }
}

// The constructor calls testing::qtApp() before any widget is built. The SimPlatform member lives
// for one test, and its event system can be given scan codes.
class KeyRecorderTest : public ::testing::Test {
protected:
    KeyRecorderTest() { testing::qtApp(); }

    sim::SimPlatform sim;
};

TEST_F(KeyRecorderTest, recordsTheFirstKey_andSwallowsIt_soADialogNeitherAcceptsNorRejects) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    auto* close = new QAction(&dialog);
    close->setShortcut(QKeySequence("Ctrl+W"));
    dialog.addAction(close);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QSignalSpy triggered(close, &QAction::triggered);
    dialog.show();
    // The dialog is shown and made active. Without the recorder, Return would click the default OK
    // button and Ctrl+W would trigger the close action.
    QApplication::setActiveWindow(&dialog);

    KeyRecorder recorder;
    QSignalSpy recorded(&recorder, &KeyRecorder::recorded);
    QSignalSpy ended(&recorder, &KeyRecorder::ended);
    const std::vector<std::pair<QKeySequence, KeyCombo>> cases{
        {QKeySequence(Qt::Key_Return), KeyCombo(36, {})},
        {QKeySequence(Qt::CTRL | Qt::Key_W), KeyCombo(13, M::command)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), KeyCombo(40, {M::command, M::shift})},
    };
    // start() is called again on each pass because a recording stops listening after its first
    // key. takeLast empties the spy, so the Escape check below starts from no recordings.
    for (const auto& [keys, combo] : cases) {
        recorder.start();
        QTest::keySequence(&dialog, keys);
        EXPECT_FALSE(recorder.isListening());
        ASSERT_FALSE(recorded.isEmpty());
        EXPECT_EQ(recorded.takeLast().at(0).value<KeyCombo>(), combo);
    }
    // One ended signal per recording. Zero accepted and zero triggered show that neither Return
    // nor Ctrl+W reached the dialog.
    EXPECT_EQ(ended.size(), 3);
    EXPECT_EQ(accepted.size(), 0);
    EXPECT_EQ(triggered.size(), 0);

    // A plain Escape ends the recording with nothing, and the dialog stays.
    recorder.start();
    // A dialog normally rejects on Escape. Zero rejected and a visible dialog show the recorder
    // took the key.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(recorder.isListening());
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_EQ(rejected.size(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // Not listening, keys reach the dialog again.
    QTest::keyClick(&dialog, Qt::Key_Return);
    // After Escape the recorder is idle, so Return reaches the default button and the dialog is
    // accepted exactly once.
    EXPECT_EQ(accepted.size(), 1);
}

TEST_F(KeyRecorderTest, modifierPressesAndRepeatsKeepItListening) {
    QWidget target;
    target.show();
    KeyRecorder recorder;
    QSignalSpy recorded(&recorder, &KeyRecorder::recorded);
    recorder.start();
    // A bare Control press is not a combination, so the recorder keeps listening.
    QTest::keyPress(&target, Qt::Key_Control, Qt::ControlModifier);
    // The final true argument marks this event as auto-repeat. It carries a real key, yet it is
    // ignored like the repeat case in the translation test.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, "k", true);
    QCoreApplication::sendEvent(&target, &repeat);
    EXPECT_TRUE(recorder.isListening());
    EXPECT_TRUE(recorded.isEmpty());
    // The first non-repeated real key ends the wait and yields one recording, with Ctrl mapped to
    // command.
    QTest::keyClick(&target, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.at(0).at(0).value<KeyCombo>(), KeyCombo(40, M::command));
}

TEST_F(KeyRecorderTest, thePhysicalKeyOfTheDesktopWins) {
    // Gives the simulated desktop a physical key of 12 for native scan code 24 + 8.
    sim.eventSystem().setScanCode(24 + 8, 12);  // the key at Q's place
    QWidget target;
    target.show();
    KeyRecorder recorder;
    QSignalSpy recorded(&recorder, &KeyRecorder::recorded);
    recorder.start();
    // Qt names the key A, but the event's native scan code is the one set above. The recording
    // therefore takes physical key 12 from the platform, matching the layout case in the
    // translation test.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, 24 + 8, 0, 0, "a");
    QCoreApplication::sendEvent(&target, &event);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.at(0).at(0).value<KeyCombo>(), KeyCombo(12, M::command));
}

}  // namespace
}  // namespace velorin
