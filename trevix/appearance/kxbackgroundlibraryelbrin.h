#pragma once

#include "appearance/librarywindowframe.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// One interactive background: an action of an installed plug-in whose manifest says
// "InteractiveBackground": true.
struct InteractivePluginActionBackgroundData
{
    QString iconPath;
    QString actionName;
    QJsonObject actionObject;
    QJsonObject pluginManifest;
    QString pluginsPath;
    QString pluginFolder;
    QString pluginName;
    bool reservedFlag = false;
};
Q_DECLARE_METATYPE(InteractivePluginActionBackgroundData)

// The background library of the Grelp family: the video backgrounds ("dynamic") and the
// interactive backgrounds of installed plug-ins, in two collapsible sections. Apply emits
// sigSelectVideoPath with kind 0 (a video, empty record) or 1 (the plug-in action's record);
// Delete removes a user's video or, after the user confirms, an installed plug-in.
class KXBackgroundLibraryElbrin : public QWidget
{
    Q_OBJECT

public:
    explicit KXBackgroundLibraryElbrin(QWidget *parent = nullptr, int mode = 0);

    // The action list's call for each plug-in that offers interactive backgrounds; a plug-in
    // loaded again replaces its earlier records.
    static void addInteractivePluginActionBackgroundData(const QJsonObject &manifest, const QString &pluginsPath,
                                                         const QString &pluginFolder);
    static QList<InteractivePluginActionBackgroundData> &InteractivePluginActionList();
    // The program's plug-in removal (its rows, store data, process and folder), given the
    // plug-in's folder name and the plug-ins folder. Without one, a confirmed uninstall only
    // stops the plug-in and deletes its folder.
    using PluginUninstaller = std::function<void(const QString &pluginFolder, const QString &pluginsPath)>;
    static void setPluginUninstaller(PluginUninstaller uninstaller);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void initInteractivePlugin();
    void loadBackgroundVideo(const QString &fileName, const QString &folder);
    void setLabelStyle(QLabel *label, bool selected);
    void rearrangeLabels();
    void rearrangeInteractiveLabels();
    QList<QLabel *> getAllLabel() const;
    void uninstallThisIconLibraryTriggered(QLabel *label);

    void apply();
    void deleteSelected();

    QLabel *selectedThumbnail() const { return m_selected; }
    QList<QLabel *> dynamicThumbnails() const { return m_dynamic; }
    QList<QLabel *> interactiveThumbnails() const { return m_interactive; }
    QWidget *dynamicSection() const { return m_dynamicSection.body; }
    QWidget *interactiveSection() const { return m_interactiveSection.body; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *deleteButton() const { return m_delete; }
    QWidget *listArea() const { return m_list; }

signals:
    void sigSelectVideoPath(const QString &videoPath, int mode, InteractivePluginActionBackgroundData interactiveAction);
    void sigSelectMotionGraphSet(const QString &videoPath, int mode, int modeAll_Key, bool useAll);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadDynamicFolder(const QString &folder, bool local);

    QLabel *m_selected = nullptr;
    bool m_deletable = true;
    int m_mode = 0;
    QSize m_thumbnailSize{130, 100};
    QStringList m_filters{QStringLiteral("*.mp4")};
    LibraryWindowFrame::Section m_dynamicSection;
    LibraryWindowFrame::Section m_interactiveSection;
    QList<QLabel *> m_dynamic;
    QList<QLabel *> m_interactive;
    // The record behind each interactive thumbnail, taken when the section was built: a
    // plug-in reloaded meanwhile changes the shared list, not what the user clicked.
    QList<InteractivePluginActionBackgroundData> m_interactiveRecords;
    QPushButton *m_apply = nullptr;
    QPushButton *m_delete = nullptr;
    QWidget *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
};
