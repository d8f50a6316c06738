#pragma once

#include <QList>
#include <QWidget>

class KXIconLibraryCategory;
class KXIconListWidget;
class KXSearchWidget;
class QScrollArea;
class QVBoxLayout;

// The icon library window: every icon pack on disk (built-in ones from the installed data
// folder, then those installed in the data location's "icons" folder, each in order of
// creation) as a collapsible section, one search field over all packs (names and tags), a
// pick that sends the icon's path to the key being edited, and the uninstall of installed
// packs. Store and account installs, updates and uninstalls reach an open window through
// loadIconPack, requestUpadteIconPack and requestUninstallIconPack.
class KXIconLibrary : public QWidget
{
    Q_OBJECT

public:
    explicit KXIconLibrary(QWidget *parent = nullptr);
    ~KXIconLibrary() override;

    // Whether a folder name carries an icon pack suffix (".diRuduPack", or ".polvekicon" in
    // any letter case).
    static bool isIconPackName(const QString &name);
    // The pack folder named by a peer, as a path, when name is one plain folder name with a
    // pack suffix and folder is the installed icons folder itself; empty otherwise.
    static QString installedPackPath(const QString &name, const QString &folder);
    static QString builtInPacksFolder();
    static QString installedPacksFolder();

    void loadIconPack(QString name, QString folderPath, bool isPrivate);
    void requestUpadteIconPack(const QString &name, const QString &folderPath);
    void requestUninstallIconPack(const QString &name, const QString &folderPath);

    QList<KXIconLibraryCategory *> headers() const { return m_headers; }
    QList<KXIconListWidget *> grids() const { return m_grids; }
    KXSearchWidget *searchWidget() const { return m_search; }
    QWidget *contentWidget() const { return m_content; }
    bool isSearching() const { return m_searching; }
    int getCurrentHeight() const;

signals:
    void sigUpdateActionIcon(const QString &iconFilePath, bool isIconLibrary);
    void sigUninstallIconLibrary(const QString &module, const QString &iconName);
    void sigReleaseIconLibrary();

public slots:
    void uninstallIconPack();
    void updateIconPackWidgetDisplayState();
    void onSearchContentChanged(const QString &searchContent);
    void onCancelSearch();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadPacksOf(const QString &folder, bool isPrivate);
    KXIconListWidget *newGrid(const QString &name, const QString &folderPath, bool isPrivate);
    void describe(KXIconLibraryCategory *header, KXIconListWidget *grid) const;
    int findGrid(const QString &name, const QString &folderPath) const;
    void takePack(int index);
    void setGridHeight(KXIconListWidget *grid, int visibleIcons, int headerWidth) const;
    void updateContentHeight();

    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    KXSearchWidget *m_search = nullptr;
    bool m_recordVisibility = true;
    QList<KXIconLibraryCategory *> m_headers;
    QList<KXIconListWidget *> m_grids;
    bool m_searching = false;
};
