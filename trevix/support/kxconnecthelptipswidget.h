#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The troubleshooting wizard for a device whose HID connection will not open: a fixed series
// of checks, then the HID inspection report and the way to support. One object for the run.
class KXConnectHelpTipsWidget : public QWidget
{
    Q_OBJECT

public:
    static KXConnectHelpTipsWidget *instance();
    static void release();

    int pageIndex() const { return m_pageIndex; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QPushButton *button(const QString &name) const;
    QCheckBox *automaticDetection() const { return m_automatic; }

    QPushButton *addDeviceBtn(const QString &name);
    static void setBtnStyle(QPushButton *button, bool selected);

public slots:
    void showWidget();
    void updatePage();
    void pageAdditions();
    void closeWidget();
    void openSupportUrl();
    void openFolder();
    void inspectionReport();

private:
    KXConnectHelpTipsWidget();
    QPushButton *makeButton(const QString &name, const char *key, const QString &fallback);
    void showOnly(const QList<QPushButton *> &visible);
    QString pageText(int page) const;

    int m_pageIndex = 0;
    QLabel *m_pageLabel = nullptr;
    QCheckBox *m_automatic = nullptr;
    QWidget *m_modelPage = nullptr;
    QWidget *m_modelGrid = nullptr;
    QList<QPushButton *> m_buttons;
    QList<QPushButton *> m_modelButtons;
    QPointer<QPushButton> m_selectedModel;
};
