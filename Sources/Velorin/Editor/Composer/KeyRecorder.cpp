/*
 * Turns Qt key events into recorded key combinations. KeyPress::of copies what matters from an
 * event and asks the platform for the key's physical position, KeyRecording::of decides whether
 * that press is ignored, cancels or records, and KeyRecorder runs every key press through both
 * while its application-wide event filter is installed. start() installs the filter and stop()
 * removes it. An outcome that ends the recording stops the recorder before emitting, so anything
 * reacting to the signals already sees it not listening.
 */
#include "Velorin/Editor/Composer/KeyRecorder.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

#include "Platform/Platform.h"

namespace velorin {
namespace {

// The same code keyTable gives Qt::Key_Escape, so Escape cancels whether its code came from the
// physical position or from the Qt key.
constexpr std::uint16_t escapeKey = 53;
// The Lock bit of the XKB modifier state that X11 and Wayland toolkits hand
// on as a key event's native modifiers.
constexpr quint32 capsLockState = 0x2;

// Qt keys at the positions of a US keyboard, shifted symbols included.
constexpr std::pair<int, std::uint16_t> keyTable[] = {
    {Qt::Key_A, 0},
    {Qt::Key_S, 1},
    {Qt::Key_D, 2},
    {Qt::Key_F, 3},
    {Qt::Key_H, 4},
    {Qt::Key_G, 5},
    {Qt::Key_Z, 6},
    {Qt::Key_X, 7},
    {Qt::Key_C, 8},
    {Qt::Key_V, 9},
    {Qt::Key_B, 11},
    {Qt::Key_Q, 12},
    {Qt::Key_W, 13},
    {Qt::Key_E, 14},
    {Qt::Key_R, 15},
    {Qt::Key_Y, 16},
    {Qt::Key_T, 17},
    {Qt::Key_O, 31},
    {Qt::Key_U, 32},
    {Qt::Key_I, 34},
    {Qt::Key_P, 35},
    {Qt::Key_L, 37},
    {Qt::Key_J, 38},
    {Qt::Key_K, 40},
    {Qt::Key_N, 45},
    {Qt::Key_M, 46},
    {Qt::Key_1, 18},
    {Qt::Key_2, 19},
    {Qt::Key_3, 20},
    {Qt::Key_4, 21},
    {Qt::Key_5, 23},
    {Qt::Key_6, 22},
    {Qt::Key_7, 26},
    {Qt::Key_8, 28},
    {Qt::Key_9, 25},
    {Qt::Key_0, 29},
    {Qt::Key_Exclam, 18},
    {Qt::Key_At, 19},
    {Qt::Key_NumberSign, 20},
    {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23},
    {Qt::Key_AsciiCircum, 22},
    {Qt::Key_Ampersand, 26},
    {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25},
    {Qt::Key_ParenRight, 29},
    {Qt::Key_Equal, 24},
    {Qt::Key_Plus, 24},
    {Qt::Key_Minus, 27},
    {Qt::Key_Underscore, 27},
    {Qt::Key_BracketRight, 30},
    {Qt::Key_BraceRight, 30},
    {Qt::Key_BracketLeft, 33},
    {Qt::Key_BraceLeft, 33},
    {Qt::Key_Apostrophe, 39},
    {Qt::Key_QuoteDbl, 39},
    {Qt::Key_Semicolon, 41},
    {Qt::Key_Colon, 41},
    {Qt::Key_Backslash, 42},
    {Qt::Key_Bar, 42},
    {Qt::Key_Comma, 43},
    {Qt::Key_Less, 43},
    {Qt::Key_Slash, 44},
    {Qt::Key_Question, 44},
    {Qt::Key_Period, 47},
    {Qt::Key_Greater, 47},
    {Qt::Key_QuoteLeft, 50},
    {Qt::Key_AsciiTilde, 50},
    {Qt::Key_Return, 36},
    {Qt::Key_Enter, 76},
    {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},
    {Qt::Key_Space, 49},
    {Qt::Key_Backspace, 51},
    {Qt::Key_Escape, 53},
    {Qt::Key_Delete, 117},
    {Qt::Key_Insert, 114},
    {Qt::Key_Help, 114},
    {Qt::Key_Home, 115},
    {Qt::Key_End, 119},
    {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121},
    {Qt::Key_Left, 123},
    {Qt::Key_Right, 124},
    {Qt::Key_Down, 125},
    {Qt::Key_Up, 126},
    {Qt::Key_Clear, 71},
    {Qt::Key_F1, 122},
    {Qt::Key_F2, 120},
    {Qt::Key_F3, 99},
    {Qt::Key_F4, 118},
    {Qt::Key_F5, 96},
    {Qt::Key_F6, 97},
    {Qt::Key_F7, 98},
    {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},
    {Qt::Key_F10, 109},
    {Qt::Key_F11, 103},
    {Qt::Key_F12, 111},
    {Qt::Key_F13, 105},
    {Qt::Key_F14, 107},
    {Qt::Key_F15, 113},
    {Qt::Key_F16, 106},
    {Qt::Key_F17, 64},
    {Qt::Key_F18, 79},
    {Qt::Key_F19, 80},
    {Qt::Key_F20, 90},
    {Qt::Key_VolumeUp, 72},
    {Qt::Key_VolumeDown, 73},
    {Qt::Key_VolumeMute, 74},
};

// The keypad's own keys.
constexpr std::pair<int, std::uint16_t> keypadTable[] = {
    {Qt::Key_0, 82},      {Qt::Key_1, 83},     {Qt::Key_2, 84},        {Qt::Key_3, 85},    {Qt::Key_4, 86},
    {Qt::Key_5, 87},      {Qt::Key_6, 88},     {Qt::Key_7, 89},        {Qt::Key_8, 91},    {Qt::Key_9, 92},
    {Qt::Key_Period, 65}, {Qt::Key_Comma, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Slash, 75},
    {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},
};

}  // namespace

// The keypad table is searched first only when `keypad` is set; a key it lacks falls through to
// the main table (Key_Enter with the keypad flag still gives 76). The first match wins, and
// shifted symbols share their base key's code: Key_Exclam gives 18, like Key_1.
std::optional<std::uint16_t> virtualKeyForQtKey(int key, bool keypad) {
    if (keypad) {
        for (const auto& [qtKey, code] : keypadTable) {
            if (qtKey == key) return code;
        }
    }
    for (const auto& [qtKey, code] : keyTable) {
        if (qtKey == key) return code;
    }
    return std::nullopt;
}

// Only these four flags carry over; KeypadModifier and any other Qt flag are dropped, so the
// keypad choice reaches the combo only through the key code.
KeyCombo::Modifiers macModifiers(Qt::KeyboardModifiers modifiers) {
    KeyCombo::Modifiers mac;
    if (modifiers & Qt::ControlModifier) mac |= KeyCombo::Modifiers::command;
    if (modifiers & Qt::AltModifier) mac |= KeyCombo::Modifiers::option;
    if (modifiers & Qt::ShiftModifier) mac |= KeyCombo::Modifiers::shift;
    if (modifiers & Qt::MetaModifier) mac |= KeyCombo::Modifiers::control;
    return mac;
}

// KeyRecording::of ignores these, so pressing Shift alone keeps the recorder listening for the key
// it modifies.
bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

KeyPress KeyPress::of(const QKeyEvent& event) {
    KeyPress press;
    press.key = event.key();
    press.modifiers = event.modifiers();
    press.autoRepeat = event.isAutoRepeat();
    // Qt::KeyboardModifiers has no Caps Lock flag, so the native modifier state is read instead.
    press.capsLock = (event.nativeModifiers() & capsLockState) != 0;
    // A zero scan code leaves physicalKey empty, and KeyRecording::of then falls back to the Qt
    // key.
    if (event.nativeScanCode() != 0) {
        press.physicalKey = platform::current().eventSystem().virtualKeyForScanCode(event.nativeScanCode());
    }
    return press;
}

KeyRecording KeyRecording::of(const KeyPress& press) {
    // A default KeyRecording is `ignored`.
    if (press.autoRepeat || isModifierKey(press.key)) return {};
    // The physical position wins when known; the keypad flag matters only for the fallback by Qt
    // key.
    const auto code = press.physicalKey ? press.physicalKey
                                        : virtualKeyForQtKey(press.key, press.modifiers.testFlag(Qt::KeypadModifier));
    if (!code) return {};
    const KeyCombo combo(*code, macModifiers(press.modifiers));
    // Escape with any modifier, or with Caps Lock on, is recorded as a combination: Shift+Escape
    // records escape with shift.
    if (*code == escapeKey && combo.modifiers.isEmpty() && !press.capsLock) return {Outcome::cancelled, {}};
    return {Outcome::recorded, combo};
}

KeyRecorder::KeyRecorder(QObject* parent) : QObject(parent) {}

KeyRecorder::~KeyRecorder() { stop(); }

void KeyRecorder::start() {
    // The guard keeps the filter from being installed twice.
    if (listening_) return;
    listening_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyRecorder::stop() {
    if (!listening_) return;
    listening_ = false;
    // The application may already be gone when this runs from the destructor.
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

// Installed on the application, so this sees every object's events; only ShortcutOverride and
// KeyPress are consumed, and only while listening.
bool KeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!listening_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken: no shortcut fires while a combination is being pressed.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            const KeyRecording result = KeyRecording::of(KeyPress::of(*static_cast<QKeyEvent*>(event)));
            switch (result.outcome) {
                case KeyRecording::Outcome::ignored:
                    // Ignored presses are still swallowed, so a bare modifier or a repeat never
                    // reaches the focused widget.
                    return true;
                case KeyRecording::Outcome::cancelled:
                    // Stopping before emitting lets KeyListenButton::showState, run on `ended`,
                    // read isListening() as false.
                    stop();
                    emit ended();
                    return true;
                case KeyRecording::Outcome::recorded:
                    stop();
                    // `recorded` comes before `ended`, so the combination is delivered before the
                    // button redraws its idle state.
                    emit recorded(result.combo);
                    emit ended();
                    return true;
            }
            // Reached only by a value outside the three outcomes; the event is swallowed all the
            // same.
            return true;
        }
        default:
            // Key releases and all other events go on as usual.
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace velorin
