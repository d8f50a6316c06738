#pragma once

#include <QList>
#include <QWidget>

// The icon library window. Its gallery comes with the appearance libraries; this holds the
// window and the signals the main window wires: closing it asks to be released.
class KXIconLibrary : public QWidget
{
    Q_OBJECT

public:
    explicit KXIconLibrary(QWidget *parent = nullptr);

    // One installed icon pack as the library lists it.
    struct IconPack
    {
        QString name;
        QString path;
        int iconCount = 0;
    };
    QList<IconPack> iconPacks() const { return m_packs; }

public slots:
    // Adds the pack (a folder name inside location, or a path) with its icon count; a pack
    // that cannot be read is logged and not listed.
    void loadIconPack(const QString &pack, const QString &location, bool fromLibrary);
    // Replaces the listed entry of that pack (same name and path) by a fresh reading.
    void requestUpadteIconPack(const QString &pack, const QString &location);

signals:
    void sigReleaseIconLibrary();
    void sigUninstallIconLibrary(const QString &productId, const QString &path);
    void sigUpdateActionIcon(const QString &imagePath, bool isCustom);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static bool readPack(const QString &pack, const QString &location, IconPack &read);

    QList<IconPack> m_packs;
};
