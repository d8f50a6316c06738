#pragma once

#include <QWidget>

// The store window (top-level, hidden until asked for). Its pages come with the store
// component; this holds the page request and the signals the main window wires.
class KXStore : public QWidget
{
    Q_OBJECT

public:
    explicit KXStore(QWidget *parent = nullptr);
    QString requestedPage() const { return m_page; }

public slots:
    void showPage(const QString &page);
    void reloadStore() {}

signals:
    void sigPrintLog(const QString &text);
    void sigShowTrevix();
    void sigLoadPlugin(const QString &path, const QString &name);
    void sigUninstallPlugin(const QString &path, const QString &name);
    void sigLoadIconPack(const QString &path, const QString &name);
    void sigUninstallIconPack(const QString &name, const QString &folder);
    void sigUninstallScenes(const QString &path, const QString &name);
    // A plug-in downloaded again, or hidden again, in the store: the action list follows.
    void sigShowRedownloadedPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void sigHideRedownloadedPlugin(const QString &kxPluginName, const QString &kxPluginPath);

private:
    QString m_page;
};
