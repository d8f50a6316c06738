#pragma once

#include "support/kxautovisible.h"
#include "support/supportpages.h"

#include <QStringList>

// The tool bar's support buttons. Each decides its visibility by the edition (and, for the
// store and tutorials buttons, the current device) and opens a page or asks the tool bar to.
class KXToolbarForumButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXToolbarForumButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
    // The forum's language code for a stored interface-language index.
    static QString forumLanguage(const QString &edition, int languageIndex);
};

class KXToolbarGuideButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXToolbarGuideButton(QWidget *parent = nullptr);
    bool shouldShow() const override { return true; }
};

class KXToolbarSettingButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXToolbarSettingButton(QWidget *parent = nullptr);
    bool shouldShow() const override { return true; }
signals:
    void sigOpenSettingInterface();
};

class KXToolbarStoreButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXToolbarStoreButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
    static QString storePage(const QString &edition);
signals:
    void sigOpenStorePage(const QString &defaultDisplay);
};

class KXToolbarTutorialsButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXToolbarTutorialsButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
signals:
    void sigOpenStorePage(const QString &defaultDisplay);
};
