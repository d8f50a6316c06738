#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>

#include <atomic>

class IconLoaderThread;

// The grid of one icon pack: reads the pack's manifest and icon list ("icons.json", entries
// {path, name, tags} relative to the pack's "icons" folder), decodes the pictures in the
// background the first time it is shown, picks an icon on a left press and, for an installed
// pack, offers the uninstall in a context menu. An entry whose path is absolute or leaves the
// "icons" folder shows the broken picture and cannot be picked.
class KXIconListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kNameRole = Qt::UserRole + 1;
    static constexpr int kTagsRole = Qt::UserRole + 2;

    explicit KXIconListWidget(QWidget *parent = nullptr);
    ~KXIconListWidget() override;

    void initIconListWidget(const QString &packFolderName, const QString &folderPath);
    // Starts the picture loading on the first call (again after a stop), then shows the grid.
    void show();
    void stopIconLoading();
    // Stops the loading, then deletes the pack's folder (installed packs inside the installed
    // icons folder only).
    void uninstallThisIconPack();
    void showMenu(const QPoint &globalPosition);

    QList<QListWidgetItem *> getItemsList() const { return m_items; }
    QString getIconPackName() const;
    QString getIconPackVersion() const;
    QString getIconPackDescription() const;
    QString getIconPackAuthor() const;
    QString getIconPackURL() const;
    QString getIconPackIcon() const;
    QString getIconPackLicense() const;
    QString getIconPackFileName() const { return m_packName; }
    QString getIconPackFilePath() const { return m_folderPath; }
    QString getIconPackAbsolutePath() const { return m_absolutePath; }
    QJsonArray getIconPackIcons() const { return m_icons; }
    QJsonObject getIconPackManifest() const { return m_manifest; }
    void setIsPrivateIconPack(bool isPrivate) { m_private = isPrivate; }
    bool isPrivateIconPack() const { return m_private; }
    void setIsVisibleBefaultSearch(bool visible) { m_visibleBeforeSearch = visible; }
    bool isVisibleBefaultSearch() const { return m_visibleBeforeSearch; }
    bool isLoading() const { return m_loading.load(); }
    IconLoaderThread *currentLoader() const { return m_loader; }
    quint64 generation() const { return m_generation; }

    // Runs the context menu at a global point (default QMenu::exec); tests answer it.
    using MenuRunner = std::function<QAction *(QMenu *, const QPoint &)>;
    static void setMenuRunner(MenuRunner runner);

signals:
    void sigSelectIcon(const QString &iconFilePath, bool isIconLibrary);
    void sigUninstallIconPack();

public slots:
    void onImageLoaded(int row, const QString &path, const QImage &image, quint64 generation);
    void uninstallThisIconLibraryTriggered();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString manifestText(const char *key) const;

    QList<QListWidgetItem *> m_items;
    bool m_menuShown = false;
    bool m_visibleBeforeSearch = false;
    bool m_private = false;
    QString m_packName;
    QString m_folderPath;
    QString m_absolutePath;
    QJsonArray m_icons;
    QJsonObject m_manifest;
    std::atomic_bool m_loading{false};
    QPointer<IconLoaderThread> m_loader;
    quint64 m_generation = 0;
};
