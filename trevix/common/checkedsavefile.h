#pragma once

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <functional>

// Replaces a file in one rename, and only once every byte is on disk: each write, the sync
// and the close are checked, so a full disk (or any other failing write) leaves the old file
// exactly as it was and removes the temporary. Qt's QSaveFile renames a temporary whose
// buffered bytes never reached the disk; this one writes unbuffered and renames nothing
// that failed. The temporary is "<name>.XXXXXX" beside the target; the file is owner-only
// unless told otherwise.
class CheckedSaveFile : public QIODevice
{
public:
    // What went wrong first.
    enum class Step { None, Open, Write, Sync, Close, Rename };

    static constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    explicit CheckedSaveFile(const QString &path, QFileDevice::Permissions permissions = kOwnerOnly);
    ~CheckedSaveFile() override; // a file never committed leaves no temporary

    bool open(OpenMode mode = QIODevice::WriteOnly) override;
    // Syncs, closes and renames the temporary over the target; false on any failure, which
    // leaves the target untouched.
    bool commit();
    void cancelWriting();

    bool isSequential() const override { return true; }
    QString fileName() const { return m_path; }
    Step failedStep() const { return m_failedStep; }
    int errorCode() const { return m_errno; }
    // The disk (or the user's quota or file size limit) has no room for the file.
    bool isDiskFull() const;
    static bool isDiskFullError(int errorCode);

    // Writes data to path in one checked replacement; false with the reason in errorText.
    static bool writeFile(const QString &path, const QByteArray &data, QString *errorText = nullptr,
                          bool *diskFull = nullptr, QFileDevice::Permissions permissions = kOwnerOnly);

    // Tests: consulted before each step of every file; a non-zero errno makes that step fail
    // with it (the step is not done). An empty function switches injection off.
    using FaultInjector = std::function<int(Step step, const QString &path)>;
    static void setFaultInjector(FaultInjector injector);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    bool fail(Step step, int error);
    void discardTemporary();

    QString m_path;
    QString m_target; // the path with its links followed
    QString m_temporary;
    QFileDevice::Permissions m_permissions;
    int m_fd = -1;
    Step m_failedStep = Step::None;
    int m_errno = 0;
};
