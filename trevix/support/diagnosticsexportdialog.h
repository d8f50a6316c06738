#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class ZipManager;

// Packs what support asks for (the newest logs and crash dumps, the link-loss record and a
// short info.txt) into one "Diagnostics_<time>.zip" in AppData/support, then opens its
// folder. One dialog serves one successful export; while it works it cannot be closed.
class DiagnosticsExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DiagnosticsExportDialog(QWidget *parent = nullptr);

    void updateExportButtonState();
    bool isBusy() const { return busy; }
    // Called with each export's packer and archive path before packing starts (tests use it
    // to make packing fail).
    void setPackerSetup(std::function<void(ZipManager &, const QString &archivePath)> setup) { packerSetup = std::move(setup); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onExportClicked();
    void onCollectFinished();

private:
    void resetAfterFailure();

    QLabel *tipsLabel = nullptr;
    QCheckBox *logsCheck = nullptr;
    QCheckBox *dumpsCheck = nullptr;
    QCheckBox *linkLossCheck = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *closeButton = nullptr;
    QFutureWatcher<QString> *watcher = nullptr;
    bool busy = false;
    QPointer<ZipManager> packer;
    std::function<void(ZipManager &, const QString &)> packerSetup;
};

// Gathers the chosen files into a new staging folder below AppData/support and returns its
// path, or "" when no staging folder could be made. Runs on a worker thread.
QString collectDiagnostics(bool logs, bool dumps, bool linkLoss);

// Copies up to maximum of the newest regular files of source matching pattern into
// destination; links are never followed. Returns how many were copied.
int copyRecentFiles(const QString &source, const QString &pattern, int maximum, const QString &destination);
