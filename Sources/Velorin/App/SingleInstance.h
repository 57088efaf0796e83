#pragma once
// One running app per user: a second start hands over to the first, which
// shows its settings window, and then ends. Without it a second start would
// run a second engine beside the first, and every gesture would act twice;
// and on desktops without a tray, starting the app again is how its window
// is reached once closed.
//
// The channel is a socket in a folder that only this user can enter, so that
// another user cannot listen there first and keep the app from starting.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace velorin {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the app's channel, a socket in channelFolder().
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR, the user's own; where that is unset (or not private), a folder
    // in the temporary folder that Qt makes with mode 0700 and checks: a folder, not a
    // link, the user's, mode 0700. Empty when there is no such folder.
    static QString channelFolder();

    // Asks a running instance to come forward. True when one answered: this
    // process should end. Otherwise this process becomes the running instance;
    // without a private folder it runs with no channel.
    bool handOverToRunningInstance();

signals:
    // Another start asked this instance to come forward.
    void showRequested();

private:
    void listen();

    QString channel_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace velorin
