// A Qt app with a menu bar, for the tests that read and press other apps'
// menus over the accessibility bus. It prints "ready" once its window shows and
// "triggered <path>" whenever a menu command runs, one line each.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

namespace {

QAction* add(QMenu* menu, const QString& path, const QString& title, const QKeySequence& key = {}) {
    QAction* action = menu->addAction(title);
    if (!key.isEmpty()) action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, [path, title] {
        std::printf("triggered %s > %s\n", qPrintable(path), qPrintable(title));
        std::fflush(stdout);
    });
    return action;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Qt menus");
    QMenuBar* bar = window.menuBar();

    QMenu* file = bar->addMenu("File");
    add(file, "File", "New Tab", QKeySequence("Ctrl+T"));
    add(file, "File", "Open…", QKeySequence("Ctrl+O"));
    add(file, "File", "Disabled Thing", QKeySequence("Ctrl+D"))->setEnabled(false);
    file->addSeparator();
    QMenu* recent = file->addMenu("Open Recent");
    add(recent, "File > Open Recent", "a.txt");
    QMenu* exportMenu = file->addMenu("Export");
    add(exportMenu, "File > Export", "As PDF", QKeySequence("Ctrl+Shift+E"));
    add(exportMenu, "File > Export", "As Text");
    file->addSeparator();
    add(file, "File", "Close Window", QKeySequence("Ctrl+W"));

    QMenu* edit = bar->addMenu("Edit");
    add(edit, "Edit", "Zoom In", QKeySequence("Ctrl++"));
    add(edit, "Edit", "Find Next", QKeySequence("F3"));
    add(edit, "Edit", "Select Line", QKeySequence("Alt+Shift+L"));
    add(edit, "Edit", "Preferences");

    QMenu* windows = bar->addMenu("Window");
    add(windows, "Window", "Minimize", QKeySequence("Ctrl+M"));
    add(windows, "Window", "notes.txt");

    window.resize(400, 300);
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
