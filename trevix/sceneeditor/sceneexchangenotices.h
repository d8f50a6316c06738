#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct ProfileInformation;

// Tells the user how an export or import command of the scene editor ended: once every file
// it handed to the scene store is done, one message says where the scenes went or which
// scenes were added. The store works in the background; this follows its signals. Every file
// of the command that was refused, at once (not there, not a scene archive) or while it was
// unpacked (a damaged archive), is listed with its reason in that one message.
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
        QStringList done; // written files, or names of the added scenes the shown device lists
        QStringList elsewhere; // what became of scenes added for another model
        QStringList failed; // the file and why: failed exports, imports refused at once
    };

    void onExportFinished(const QString &target, bool ok, const QString &text);
    void onImportFinished(const QString &archive, const ProfileInformation &scene);
    void onImportRefused(const QString &archive, const QString &reason, bool toldByCaller);
    Command *commandWaitingFor(bool exporting, const QString &path);
    void endIfDone(Command *command);
    void tell(const Command &command) const;

    Teller m_tell;
    QList<Command> m_commands;
};
