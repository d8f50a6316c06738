#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct ProfileInformation;

// Tells the user how an export or import command of the scene editor ended: once every file
// it handed to the scene store is done, one message says where the scenes went or which
// scenes were added. The store works in the background; this follows its signals. Archives
// the store refused while unpacking are told by the main window, one message each, and are not
// repeated here; files it refused at once (not there, not a scene archive) are listed here.
class SceneExchangeNotices : public QObject
{
    Q_OBJECT

public:
    // How a message reaches the user: information (true) or a warning, and its text.
    using Teller = std::function<void(bool information, const QString &text)>;

    SceneExchangeNotices(Teller tell, QObject *parent);

    // One command: begun, each file announced before it is handed to the store (so an end the
    // store reports at once is not missed), a file the store refused at once named with why,
    // and finished; it is told once it is finished and every file has ended.
    void begin(bool exporting);
    void expect(const QString &path);
    void refusedAtOnce(const QString &path, const QString &reason);
    void finish();

private:
    struct Command
    {
        bool exporting = true;
        bool open = true;
        QStringList waiting;
        QStringList done; // written files, or names of the added scenes
        QStringList failed; // the file and why: failed exports, imports refused at once
    };

    void onExportFinished(const QString &target, bool ok, const QString &text);
    void onImportFinished(const QString &archive, const ProfileInformation &scene);
    void onImportRefused(const QString &archive, const QString &reason);
    Command *commandWaitingFor(bool exporting, const QString &path);
    void endIfDone(Command *command);
    void tell(const Command &command) const;

    Teller m_tell;
    QList<Command> m_commands;
};
