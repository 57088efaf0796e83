/*
 * Builds a fresh composer for each test through open(), then lets the test click pills and read
 * back the visible tiles, texts and haptics of whichever panel is current. Each actionEdited is
 * copied into stored and pushed back with setAction, and each chosen takes a snapshot of stored,
 * so a test can tell whether an edit landed before the choice. File requests are logged in
 * requests and answered at once only when panelAnswer holds a value; otherwise done is never
 * called.
 */
#pragma once
// An action composer in a window with a sheet host, on the simulated desktop,
// whose caller stores every edit and shows it back (as the editor and the
// studio do), with an open panel that the test answers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include "Platform/Sim/SimPlatform.h"
#include "QtTestApp.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Composer/ComposerWidgets.h"

namespace velorin {

using Kind = ComposerKind;

class ActionComposerTest : public ::testing::Test {
protected:
    // Makes sure the shared Qt application exists and turns motion instant, so animated steps
    // finish without waiting.
    ActionComposerTest() {
        testing::qtApp();
        Motion::setInstant(true);
    }
    ~ActionComposerTest() override {
        // Resetting the window before draining the pool tears down the composer laid out in it
        // first.
        window.reset();
        // A run of the Shortcuts tool uses the desktop until it is done.
        QThreadPool::globalInstance()->waitForDone();
        Motion::setInstant(false);
    }

    // Resets stored, both counts and the chosen snapshots, and replaces the window along with any
    // earlier composer; requests is left as it was and keeps accumulating.
    ActionComposer& open(Action action) {
        stored = action;
        chosen = 0;
        edits = 0;
        chosenAfterWrite.clear();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        composer = new ActionComposer(
            action, window.get(),
            [this](QWidget*, const ActionComposer::FileRequest& request, std::function<void(const std::string&)> done) {
                requests.push_back(request);
                // The answer comes back synchronously, so done runs before the request call
                // returns; with no answer the request stays pending.
                if (panelAnswer) done(*panelAnswer);
            });
        layout->addWidget(composer);
        host = new SheetHost(window.get());
        QObject::connect(composer, &ActionComposer::actionEdited, [this](const Action& a) {
            stored = a;
            ++edits;
            // Feeds each edit back, so the composer displays exactly what was stored.
            composer->setAction(a);
        });
        QObject::connect(composer, &ActionComposer::chosen, [this] {
            ++chosen;
            // Snapshots stored at the moment of choosing, so an edit emitted before chosen shows
            // up here and one emitted after does not.
            chosenAfterWrite.push_back(stored);
        });
        window->resize(600, 700);
        window->show();
        // Lets the show and the layout take effect before the test looks for visible children.
        QCoreApplication::processEvents();
        return *composer;
    }

    QAbstractButton* pill(Kind kind) const {
        // Pills are matched by their kind property against the pill text from ComposerRules, so
        // the lookup follows those texts; null when no pill matches.
        for (auto* p : composer->findChildren<QAbstractButton*>("composer.pill")) {
            if (p->property("kind").toString() == QString::fromUtf8(ComposerRules::texts(kind).pill.data())) return p;
        }
        return nullptr;
    }
    void choose(Kind kind) {
        pill(kind)->click();
        QCoreApplication::processEvents();
    }
    // The visible widget of the current panel with this name.
    template <typename T>
    T* part(const char* name) const {
        // Only visible matches count, so among several widgets with the same name the first one
        // shown wins; null when none is shown.
        for (auto* w : composer->panel()->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
        return nullptr;
    }
    std::vector<composer::OptionTile*> tiles() const {
        std::vector<composer::OptionTile*> shown;
        for (auto* t : composer->panel()->findChildren<composer::OptionTile*>("composer.tile")) {
            if (t->isVisible()) shown.push_back(t);
        }
        return shown;
    }
    std::vector<QString> titles() const {
        std::vector<QString> out;
        for (auto* t : tiles()) out.push_back(t->title());
        return out;
    }
    composer::OptionTile* tile(const QString& title) const {
        for (auto* t : tiles()) {
            if (t->title() == title) return t;
        }
        return nullptr;
    }
    std::vector<QString> onTiles() const {
        std::vector<QString> on;
        for (auto* t : tiles()) {
            if (t->isOn()) on.push_back(t->title());
        }
        return on;
    }
    QString text(const char* name) const {
        auto* t = part<ThemedText>(name);
        return t ? t->text() : QString();
    }
    // Counts the haptic effects the simulated platform has performed since the fixture was built.
    std::size_t haptics() const { return sim.haptics().performed().size(); }

    sim::SimPlatform sim;
    std::unique_ptr<QWidget> window;
    ActionComposer* composer = nullptr;
    SheetHost* host = nullptr;
    std::optional<std::string> panelAnswer;
    std::vector<ActionComposer::FileRequest> requests;
    Action stored;
    int edits = 0;
    int chosen = 0;
    std::vector<Action> chosenAfterWrite;
};

}  // namespace velorin
