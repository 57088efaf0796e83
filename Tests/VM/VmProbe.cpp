// Linked into the program for the real-kernel tier beside its own main(): a local
// socket (at the path VELORIN_PROBE names) where a guest's test reads what the program
// shows. It only reads. One request a line, one answer a line:
//
//     text NAME    the text of the widget with that object name, shown or not, or "none"
//     texts NAME   the texts of the widget with that object name and of everything in it,
//                  tab-separated, or "none" when there is no such widget
//     menu         the texts of every menu's items, tab-separated
//     taps ID...   the taps and corner taps that the built-in packs ID... bind, one JSON
//                  object {"pack", "title", "gesture", "apps"} a line, then "end"
//     front        the bundle identifier of the app in front, as the program sees it, or "none"

// Before Qt's headers, whose keywords (emit, signals) are macros.
#include "Config/PackCatalog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QWidget>

#include "Platform/Platform.h"
#include "Platform/Workspace.h"

namespace {

QByteArray answer(const QString& request) {
    const QString command = request.section(' ', 0, 0);
    const QString rest = request.section(' ', 1);
    if (command == "text") {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() != rest) continue;
            const QVariant value = widget->property("text");
            if (value.isValid()) return value.toString().replace('\n', ' ').toUtf8();
        }
        return "none";
    }
    if (command == "texts") {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() != rest) continue;
            QStringList texts;
            QList<QWidget*> all{widget};
            all += widget->findChildren<QWidget*>();
            for (QWidget* w : all) {
                const QVariant value = w->property("text");
                if (value.isValid() && !value.toString().isEmpty()) texts << value.toString().replace('\n', ' ');
            }
            return texts.join('\t').toUtf8();
        }
        return "none";
    }
    if (command == "menu") {
        QStringList texts;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                for (QAction* action : menu->actions()) {
                    if (!action->text().isEmpty()) texts << action->text();
                }
            }
        }
        return texts.join('\t').toUtf8();
    }
    if (command == "taps") {
        QByteArray lines;
        for (const QString& id : rest.split(' ', Qt::SkipEmptyParts)) {
            const velorin::Pack* pack = velorin::PackCatalog::pack(id.toStdString());
            if (!pack) continue;
            for (const velorin::Binding& binding : pack->bindings) {
                if (!binding.enabled || binding.gesture.asHold()) continue;
                const velorin::Json row = {{"pack", pack->id},
                                           {"title", binding.title.value_or("")},
                                           {"gesture", binding.gesture.toJson()},
                                           {"apps", binding.apps}};
                lines += QByteArray::fromStdString(row.dump()) + "\n";
            }
        }
        return lines + "end";
    }
    if (command == "front") {
        const auto front = velorin::platform::current().workspace().frontmostApplication();
        if (!front || !front->bundleIdentifier) return "none";
        return QByteArray::fromStdString(*front->bundleIdentifier);
    }
    return "unknown request";
}

void startProbe() {
    const QString path = qEnvironmentVariable("VELORIN_PROBE");
    if (path.isEmpty()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [path] {
            auto* server = new QLocalServer(QCoreApplication::instance());
            QLocalServer::removeServer(path);
            if (!server->listen(path)) qFatal("the probe cannot listen at %s", qPrintable(path));
            QObject::connect(server, &QLocalServer::newConnection, server, [server] {
                while (QLocalSocket* socket = server->nextPendingConnection()) {
                    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                        while (socket->canReadLine()) {
                            socket->write(answer(QString::fromUtf8(socket->readLine()).trimmed()) + "\n");
                        }
                    });
                }
            });
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
