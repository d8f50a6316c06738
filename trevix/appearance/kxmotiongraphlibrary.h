#pragma once

#include "appearance/librarywindowframe.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// The motion graph library: animated key effects (GIFs) that come with the program or that
// the user added, in two collapsible sections (key effects; full-screen effects, built but
// not reachable), with how the effect is to be played. Apply emits sigSelectMotionGraphSet
// (file, play mode 0 none / 1 random, 0 key effect / 1 full-screen, apply to all keys) and
// closes the window. Frame, selection and Delete as in KXBackgroundLibrary.
class KXMotionGraphLibrary : public QWidget
{
    Q_OBJECT

public:
    explicit KXMotionGraphLibrary(QWidget *parent = nullptr, int mode = 1);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadBackgroundVideo(const QString &fileName, const QString &folder);
    void loadFullVideo(const QString &fileName, const QString &folder);
    void setLabelStyle(QLabel *label, bool selected);

    void apply();
    void deleteSelected();

    QList<QLabel *> thumbnails() const { return m_labels; }
    QLabel *selectedThumbnail() const { return m_selected; }
    QPushButton *keyEffectHeader() const { return m_keyEffects.header; }
    QPushButton *fullScreenHeader() const { return m_fullScreenEffects.header; }
    QWidget *keyEffectSection() const { return m_keyEffects.body; }
    QCheckBox *applyToAllBox() const { return m_useAll; }
    QComboBox *playModeBox() const { return m_playMode; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *deleteButton() const { return m_delete; }
    QWidget *listArea() const { return m_list; }

signals:
    void sigSelectMotionGraphSet(const QString &videoPath, int mode, int modeAll_Key, bool useAll);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void place(LibraryWindowFrame::Section &section, const QString &path, double scale);

    QList<QLabel *> m_labels;
    QLabel *m_selected = nullptr;
    bool m_deletable = true;
    int m_mode = 1;
    QSize m_thumbnailSize{80, 80};
    QStringList m_filters{QStringLiteral("*.gif")};
    LibraryWindowFrame::Section m_keyEffects;
    LibraryWindowFrame::Section m_fullScreenEffects;
    QCheckBox *m_useAll = nullptr;
    QLabel *m_playLabel = nullptr;
    QComboBox *m_playMode = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_delete = nullptr;
    QWidget *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
};
