#pragma once

#include "settings/settingsstylepage.h"
#include "appearance/titlestylecontrols.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The editor's value set: what the controls show.
struct FontStyleState
{
    Qt::CheckState showState = Qt::Unchecked; // Checked: the title is hidden
    int alignment = TitleStyleControls::kBottom;
    QString fontFamily;
    int fontSize = 10;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderLine = false;
    QColor fontColor = Qt::white;
};

// The style page of the settings window: the global title style of the device selected in
// the user interface, with a small preview. Apply writes the style into the device's group
// "<model>-<serial>-TitleStyle" and reloads the shared table (GlobalTitleStyleTable, which the
// keys' title getters read, from any thread, under its lock); Restore writes the defaults.
// Both then announce sigFontStyleGlobalChanged, upon which the current device's keys are
// redrawn and sent again.
class FontStyleGlobalWidget : public QWidget, public SettingsStylePage
{
    Q_OBJECT

public:
    explicit FontStyleGlobalWidget(QWidget *parent = nullptr);

    // Reads the device's group into the shared table, replacing its entry.
    static void insertDeviceFontStyleGlobal(QString modelKey, QString serialNumber);

    void initWidget();
    // Loads the current device's stored style into the controls and the applied set.
    void getFontStyleGlobal() override;
    void initControlState(Qt::CheckState state, int alignment, QString family, int size, bool bold, bool italic,
                          bool underline, QColor colour);
    void applyGlobalFontStyle();
    void RecoveryDefautGlobalFontStyle();
    bool isCanClickedApply();
    bool isCanClickedDefault();
    void setButtonStyle(QPushButton *button, bool enabled);
    void drawTextToPixmap(QPixmap &pixmap, bool outlined);
    // The key title's layout (the same helper the keys draw with).
    QPainterPath addPathText(QRect rect, QFont font, const QString &text, const QString &alignment);
    void addRoundedCorners(QPixmap &pixmap, double rx, double ry);
    void changedBottomCenterStytle();
    void changedCenterStytle();
    void changedTopCenterStytle();
    void changedBoldStytle();
    void changedItalicStyle();
    void changedUnderLineStyle();
    void changedColorStyle();

    FontStyleState currentFontStyle() const { return m_current; }
    FontStyleState appliedFontStyle() const { return m_applied; }
    FontStyleState defaultFontStyle() const { return m_default; }
    const TitleStyleControls &controls() const { return m_controls; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *restoreButton() const { return m_restore; }
    QLabel *previewLabel() const { return m_preview; }

signals:
    void sigFontStyleGlobalChanged();

public slots:
    void clickedNoShowTitle(int state);
    void clickedFontPositionButton();
    void changedFontFamily(const QString &fontFamily);
    void changedFontSize(int size);
    void clickedBoldButton();
    void clickedItalicButton();
    void clickedUnderLineButton();
    void changedFontColor();
    void changeTitleStyle();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static bool same(const FontStyleState &a, const FontStyleState &b);
    void writeGroup(const QString &modelKey, const QString &serialNumber);

    TitleStyleControls m_controls;
    QLabel *m_title = nullptr;
    QLabel *m_preview = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_restore = nullptr;
    QPixmap m_base;
    FontStyleState m_current;
    FontStyleState m_applied;
    FontStyleState m_default;
};
