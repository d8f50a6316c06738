#pragma once

#include <QObject>

class KXSetting;
class QCheckBox;
class QEvent;
class QLabel;
class QWidget;
struct PackageImportResult;

// The settings window's Plug-ins page: the import hint, the OBS Studio switch for the selected
// model, plug-in debugging, and the import of a plug-in archive or folder dropped on the page
// (while drops are on). Its results leave as the window's sigUpdateActionList and sigLoadPlugin.
class PluginsPage : public QObject
{
public:
    // style: the page's own style sheet (empty: the window's).
    PluginsPage(KXSetting *window, const QString &style);
    void wire();

    QWidget *page() const { return m_page; }
    QLabel *tips() const { return m_tips; }
    QCheckBox *obsBox() const { return m_obs; }
    QCheckBox *debuggingBox() const { return m_debugging; }
    void setDropImportEnabled(bool enabled) { m_dropImport = enabled; }
    bool isDropImportEnabled() const { return m_dropImport; }

    // See KXSetting::importPlugin and KXSetting::clickEnableOBSPluginCheckBox.
    void importPlugin(const QString &path);
    void setObsPluginEnabled(bool enable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The end of a plug-in import: an installed plug-in is recorded and loaded, a failure shown.
    void onImportDone(const PackageImportResult &result);
    void handleDrop(QEvent *event);

    KXSetting *m_window;
    QWidget *m_page;
    QLabel *m_tips = nullptr;
    QCheckBox *m_obs = nullptr;
    QCheckBox *m_debugging = nullptr;
    bool m_dropImport = false;
};
