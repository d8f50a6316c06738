#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The page buttons of a device view's current main scene: one checkable button per page,
// the current page, and sigPageChanged with the page's folder name when the user or a key
// changes it. It also remembers which main scene and which scene (page or open folder) the
// device shows; the device view has no folder stack of its own.
class KXPages : public QWidget
{
    Q_OBJECT

public:
    explicit KXPages(QWidget *parent = nullptr);

    void setCurrentDeviceUUID(const QString &modelKey) { m_modelKey = modelKey; }
    QString getCurrentDeviceUUID() const { return m_modelKey; }
    void setCurrentDeviceSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString getCurrentDeviceSerialNumber() const { return m_serialNumber; }

    void setCurrentMainProfileName(const QString &name) { m_mainName = name; }
    QString getCurrentMainProfileName() const { return m_mainName; }
    void setCurrentMainProfilePath(const QString &path) { m_mainPath = path; }
    QString getCurrentMainProfilePath() const { return m_mainPath; }
    void setCurrentProfileName(const QString &name) { m_sceneName = name; }
    QString getCurrentProfileName() const { return m_sceneName; }
    void setCurrentProfilePath(const QString &path) { m_scenePath = path; }
    QString getCurrentProfilePath() const { return m_scenePath; }

    void clearPageLayout();
    // count page buttons (at least one), page 1 current.
    void createButtonAndMenus(int count, bool withMenus);
    void initPageWidget(const QJsonObject &pageData, bool first);
    int pageCount() const { return m_buttons.size(); }
    int currentPage() const { return m_currentPage; }
    // Makes a page (1-based) current; false for a page that does not exist.
    bool gotoPage(int page);
    // Clicks the page button before / after the current one; both wrap around.
    void previousPage();
    void nextPage();
    // Clicks page button n (1-based); nothing for a page that does not exist. A click on
    // the current page's button does nothing.
    void clickPage(int page);
    // The folder name of a page from the main scene's page list (page 1 is the main scene
    // itself); empty when the list does not name it.
    QString pageFolderName(int page) const;

signals:
    void sigPageChanged(const QString &page);

private:
    QString m_modelKey;
    QString m_serialNumber;
    QString m_mainName;
    QString m_mainPath;
    QString m_sceneName;
    QString m_scenePath;
    QStringList m_pageNames;
    QHBoxLayout *m_row = nullptr;
    QList<QPushButton *> m_buttons;
    int m_currentPage = 0;
};
