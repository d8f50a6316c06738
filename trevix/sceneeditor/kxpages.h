#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The page buttons of a device view's current main scene. This is the part the view's
// assembly builds and calls: one checkable button per page, the current page, and
// sigPageChanged with the page number as text when the user or a key changes it.
class KXPages : public QWidget
{
    Q_OBJECT

public:
    explicit KXPages(QWidget *parent = nullptr);

    void setCurrentDeviceUUID(const QString &modelKey) { m_modelKey = modelKey; }
    QString getCurrentDeviceUUID() const { return m_modelKey; }
    void setCurrentDeviceSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString getCurrentDeviceSerialNumber() const { return m_serialNumber; }

    void clearPageLayout();
    // count page buttons (at least one), page 1 current.
    void createButtonAndMenus(int count, bool withMenus);
    void initPageWidget(const QJsonObject &pageData, bool first);
    int pageCount() const { return m_buttons.size(); }
    int currentPage() const { return m_currentPage; }
    // Makes a page (1-based) current; false for a page that does not exist.
    bool gotoPage(int page);

signals:
    void sigPageChanged(const QString &page);

private:
    QString m_modelKey;
    QString m_serialNumber;
    QHBoxLayout *m_row = nullptr;
    QList<QPushButton *> m_buttons;
    int m_currentPage = 0;
};
