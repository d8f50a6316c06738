#pragma once

#include "support/kxautovisible.h"

// The support strip's link buttons. Each decides once, at its first show, by the edition and
// the interface language; its click reads the edition anew and opens that edition's page.
// Some editions give a button another network's icon and target (an X profile on the
// Facebook button, a Messenger chat on the Discord button, ...).
class KXSupportForumButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportForumButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
    // The forum's language code for a stored interface-language index of an edition.
    static QString forumLanguage(const QString &edition, int languageIndex);
};

class KXSupportFacebookButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportFacebookButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};

class KXSupportDiscordButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportDiscordButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};

class KXSupportRedditButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportRedditButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};

class KXSupportTiktokButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportTiktokButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};

class KXSupportInstagramButton : public KXAutoVisibleButton
{
    Q_OBJECT
public:
    explicit KXSupportInstagramButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};
