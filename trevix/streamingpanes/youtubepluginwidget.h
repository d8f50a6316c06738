#pragma once

#include "inspector/streamingpanehosts.h"
#include "streaming/youtube/youtube.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The pane of the two YouTube actions (chat message, viewer count): the Google account with
// sign-in and sign-out, the chat message of the selected key (200 characters count), and the
// last result of each action. It also runs both actions for the keys.
class YouTubePluginWidget : public KXYouTubePaneHost
{
    Q_OBJECT

public:
    explicit YouTubePluginWidget(QWidget *parent = nullptr);
    YouTubePluginWidget(const YouTube::Configuration &configuration, QWidget *parent);

    static constexpr int kChatMessageLimit = 200;

    void setChatMessage(const QString &message, int length) override;
    void doOAuth() override;
    void updateAccountOAuthRequestResult(const QString &text);
    void showChatMessageWidget() override;
    void showViewersCountsWidget() override;
    void sendChatMessage(const QString &message) override;
    void showViewersCounts() override;
    void updateViewersCounts(const QString &count);
    void updateChatMessageRequestResult(const QString &text);
    void updateViewersCountsRequestResult(const QString &text);

    YouTube &client() { return m_youtube; }

public slots:
    void onLinkingFailed();
    void onLinkingSucceeded();

private:
    void build();
    void showSignedIn(const QString &email);
    static void showElided(QLabel *label, const QString &text);

    YouTube m_youtube;
    QLabel *m_accountLabel = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_logoutButton = nullptr;
    QWidget *m_chatPage = nullptr;
    QTextEdit *m_messageEdit = nullptr;
    QLabel *m_counter = nullptr;
    QWidget *m_chatResultRow = nullptr;
    QLabel *m_chatResultLabel = nullptr;
    QWidget *m_viewersPage = nullptr;
    QLabel *m_viewersCountLabel = nullptr;
    QWidget *m_viewersResultRow = nullptr;
    QLabel *m_viewersResultLabel = nullptr;
    bool m_chatBusy = false;
    bool m_viewersBusy = false;
};
