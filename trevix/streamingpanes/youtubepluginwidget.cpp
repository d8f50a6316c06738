/*
 * Builds the YouTube pane in one pass and connects it to the client object it owns, which does the
 * sign-in, the sending and the counting. Requests go down through the pane's methods to the
 * client; answers come back as client signals that update the labels, and the message text and
 * viewer count are passed on as the pane's own signals. Each of the two actions has a busy flag,
 * set when a request starts and cleared by its result text, so one action never waits for the
 * other. The chat and viewer pages share the same space and are switched in pairs with their
 * result rows.
 */
#include "streamingpanes/youtubepluginwidget.h"

#include "common/languageutilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The fixed 80 by 24 size gives the captions one width, so the fields beside them start at the
// same column.
QLabel *caption(const char *key, const QString &defaultText, QWidget *parent)
{
    auto *label = new QLabel(LanguageUtilities::text(key, defaultText), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    return label;
}

// With a parent, the layout installs itself on that widget at once. Without one it belongs to
// nobody until the caller passes it to addLayout, as build does with the account and message rows.
QHBoxLayout *row(QWidget *parent = nullptr)
{
    auto *layout = parent ? new QHBoxLayout(parent) : new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

YouTubePluginWidget::YouTubePluginWidget(QWidget *parent) : KXYouTubePaneHost(parent) { build(); }

// The client member is constructed before the body runs, so build can already connect to its
// signals.
YouTubePluginWidget::YouTubePluginWidget(const YouTube::Configuration &configuration, QWidget *parent)
    : KXYouTubePaneHost(parent), m_youtube(configuration)
{
    build();
}

void YouTubePluginWidget::build()
{
    setObjectName(QStringLiteral("youTubePane"));
    setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(255, 255, 255); border: none; }QPushButton { color: rgb(255, 255, 255); background-color: "
        "rgb(50, 50, 50); border: 1px solid rgb(71, 71, 71); border-radius: 5px 5px 0px 0px; }QPushButton:hover { "
        "background-color: rgb(60, 60, 60); }QTextEdit { color: rgb(255, 255, 255); border: 1px solid rgb(122, 122, "
        "122); }"));

    auto *accountRow = row();
    m_accountLabel = new QLabel(LanguageUtilities::text("PleaseLogin", QStringLiteral("请登录")), this);
    m_accountLabel->setObjectName(QStringLiteral("youTubeAccount"));
    m_accountLabel->setFixedHeight(24);
    m_loginButton = new QPushButton(LanguageUtilities::text("Login", QStringLiteral("登录")), this);
    m_loginButton->setObjectName(QStringLiteral("youTubeLogin"));
    m_loginButton->setToolTip(LanguageUtilities::text("LoginYouTube", QStringLiteral("登录YouTube账号")));
    m_loginButton->setFixedSize(60, 24);
    m_logoutButton = new QPushButton(LanguageUtilities::text("Logout", QStringLiteral("注销")), this);
    m_logoutButton->setObjectName(QStringLiteral("youTubeLogout"));
    m_logoutButton->setToolTip(LanguageUtilities::text("LogoutYouTube", QStringLiteral("退出当前登录的YouTube账号")));
    m_logoutButton->setFixedSize(60, 24);
    // The pane starts signed out. From here on the login and logout buttons swap places:
    // showSignedIn shows logout, and the logout handler shows login again.
    m_logoutButton->hide();
    accountRow->addWidget(caption("Account_", QStringLiteral("账号："), this));
    accountRow->addWidget(m_accountLabel, 2);
    accountRow->addWidget(m_loginButton);
    accountRow->addWidget(m_logoutButton);

    m_chatPage = new QWidget(this);
    auto *chatLayout = new QVBoxLayout(m_chatPage);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    auto *messageRow = row();
    m_messageEdit = new QTextEdit(m_chatPage);
    m_messageEdit->setObjectName(QStringLiteral("youTubeMessage"));
    m_messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_messageEdit->setPlaceholderText(
        LanguageUtilities::text("YouTubeMessagePlaceholderText", QStringLiteral("在此输入 YouTube 聊天消息。")));
    messageRow->addWidget(caption("Message_", QStringLiteral("消息："), m_chatPage));
    messageRow->addWidget(m_messageEdit);
    // This literal does not follow kChatMessageLimit: a changed limit needs changing here too, or
    // the first text disagrees with the later ones.
    m_counter = new QLabel(QStringLiteral("0/200"), m_chatPage);
    m_counter->setObjectName(QStringLiteral("youTubeCounter"));
    m_counter->setFixedHeight(24);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->setFocusPolicy(Qt::NoFocus);
    chatLayout->addLayout(messageRow);
    chatLayout->addWidget(m_counter);

    m_chatResultRow = new QWidget(this);
    auto *chatResult = row(m_chatResultRow);
    QLabel *chatCaption = caption("OperationResult_", QStringLiteral("操作结果："), m_chatResultRow);
    chatCaption->setToolTip(LanguageUtilities::text("ChatMessageOperationResultToolTips",
                                                    QStringLiteral("最后一次执行“聊天消息”操作返回的结果。")));
    m_chatResultLabel = new QLabel(m_chatResultRow);
    m_chatResultLabel->setObjectName(QStringLiteral("youTubeChatResult"));
    m_chatResultLabel->setFixedHeight(24);
    // No layout has run when the first result text is set at the end of build, and showElided cuts
    // to the label's current width. The explicit 290 pixels stand in until then; a new child
    // widget would otherwise be only 100 wide.
    m_chatResultLabel->resize(290, 24);
    chatResult->addWidget(chatCaption);
    chatResult->addWidget(m_chatResultLabel);

    m_viewersPage = new QWidget(this);
    auto *viewersRow = row(m_viewersPage);
    m_viewersCountLabel = new QLabel(m_viewersPage);
    m_viewersCountLabel->setObjectName(QStringLiteral("youTubeViewers"));
    m_viewersCountLabel->setToolTip(LanguageUtilities::text("ViewersCountsTips", QStringLiteral("在此显示观众人数")));
    m_viewersCountLabel->setFixedHeight(24);
    viewersRow->addWidget(caption("ViewersCounts_", QStringLiteral("观众人数："), m_viewersPage));
    viewersRow->addWidget(m_viewersCountLabel);

    m_viewersResultRow = new QWidget(this);
    auto *viewersResult = row(m_viewersResultRow);
    QLabel *viewersCaption = caption("OperationResult_", QStringLiteral("操作结果："), m_viewersResultRow);
    viewersCaption->setToolTip(LanguageUtilities::text("ViewCountOperationResultToolTips",
                                                       QStringLiteral("最后一次执行“观众”操作返回的结果。")));
    m_viewersResultLabel = new QLabel(m_viewersResultRow);
    m_viewersResultLabel->setObjectName(QStringLiteral("youTubeViewersResult"));
    m_viewersResultLabel->setFixedHeight(24);
    m_viewersResultLabel->resize(290, 24);
    viewersResult->addWidget(viewersCaption);
    viewersResult->addWidget(m_viewersResultLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(accountRow);
    layout->addWidget(m_chatPage);
    layout->addWidget(m_viewersPage);
    layout->addWidget(m_chatResultRow);
    layout->addWidget(m_viewersResultRow);

    // The busy flags are still clear here: these only put the first texts up.
    updateChatMessageRequestResult(LanguageUtilities::text("NonExecutionChatMessageOperation",
                                                           QStringLiteral("未执行“聊天消息”操作。")));
    updateViewersCountsRequestResult(
        LanguageUtilities::text("NonExecutionViewCountOperation", QStringLiteral("未执行“观众”操作。")));

    // The button goes straight to the client and so skips the conditions that the pane's own
    // doOAuth checks first.
    connect(m_loginButton, &QPushButton::clicked, &m_youtube, &YouTube::doOAuth);
    connect(m_logoutButton, &QPushButton::clicked, this, [this] {
        // The client logs out before the label is written, so a status it might emit during the
        // call does not remain on show.
        m_youtube.logoutCurrentAccount();
        m_accountLabel->setText(LanguageUtilities::text("PleaseLogin", QStringLiteral("请登录")));
        m_accountLabel->setToolTip(QString());
        m_logoutButton->hide();
        m_loginButton->show();
    });
    // This runs for text set by the program as well as for typing. The edit itself is not
    // shortened: with 250 characters in it, the counter reads 200/200 and the signal carries the
    // first 200. The size counts UTF-16 units, so most emoji take two.
    connect(m_messageEdit, &QTextEdit::textChanged, this, [this] {
        const QString kept = m_messageEdit->toPlainText().left(kChatMessageLimit);
        m_counter->setText(QStringLiteral("%1/%2").arg(kept.size()).arg(kChatMessageLimit));
        emit chatMessageChanged(kept);
    });
    connect(&m_youtube, &YouTube::linkingFailed, this, &YouTubePluginWidget::onLinkingFailed);
    connect(&m_youtube, &YouTube::linkingSucceeded, this, &YouTubePluginWidget::onLinkingSucceeded);
    // Signed in is what the client says through its e-mail signal, never a guess from the
    // wording of a status text (which differs from language to language).
    connect(&m_youtube, &YouTube::emailChanged, this, [this](const QString &email) {
        // An empty address is ignored here and does not bring the login button back; only the
        // logout handler does that.
        if (!email.isEmpty())
            showSignedIn(email);
    });
    // One signal carries both progress texts and the address. A status equal to the client's
    // current e-mail switches the buttons; any other text only replaces the account label.
    connect(&m_youtube, &YouTube::updateLoginStatus, this, [this](const QString &status) {
        if (!status.isEmpty() && status == m_youtube.getEmail())
            showSignedIn(status);
        else
            updateAccountOAuthRequestResult(status);
    });
    // The count and the result text arrive separately. The count fills its label but leaves the
    // busy flag alone; only the result text clears it.
    connect(&m_youtube, &YouTube::updateViewersCounts, this, &YouTubePluginWidget::updateViewersCounts);
    connect(&m_youtube, &YouTube::updateGetViewersCountsRequestResult, this,
            &YouTubePluginWidget::updateViewersCountsRequestResult);
    connect(&m_youtube, &YouTube::updateSendChatMessageRequestResult, this,
            &YouTubePluginWidget::updateChatMessageRequestResult);
}

// Clears the tooltip because an earlier status shown through showElided would have left its full
// text there.
void YouTubePluginWidget::showSignedIn(const QString &email)
{
    m_loginButton->hide();
    m_logoutButton->show();
    m_accountLabel->setText(email);
    m_accountLabel->setToolTip(QString());
}

// Cuts the text for the width the label has at this moment and does not redo it on a later resize;
// the tooltip keeps the whole text.
void YouTubePluginWidget::showElided(QLabel *label, const QString &text)
{
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(text);
}

// The order matters: setText runs the textChanged handler, which emits chatMessageChanged and
// writes its own count, and the length given by the caller then replaces that count.
void YouTubePluginWidget::setChatMessage(const QString &message, int length)
{
    m_messageEdit->setText(message);
    m_counter->setText(QStringLiteral("%1/%2").arg(length).arg(kChatMessageLimit));
}

// Starts a sign-in only while the client reports the linked status and has no e-mail yet;
// otherwise the call does nothing.
void YouTubePluginWidget::doOAuth()
{
    if (m_youtube.getLinkedStatus() && m_youtube.getEmail().isEmpty())
        m_youtube.doOAuth();
}

void YouTubePluginWidget::updateAccountOAuthRequestResult(const QString &text) { showElided(m_accountLabel, text); }

void YouTubePluginWidget::showChatMessageWidget()
{
    m_viewersPage->hide();
    m_viewersResultRow->hide();
    m_chatPage->show();
    m_chatResultRow->show();
}

void YouTubePluginWidget::showViewersCountsWidget()
{
    m_chatPage->hide();
    m_chatResultRow->hide();
    m_viewersPage->show();
    m_viewersResultRow->show();
}

// A call made while an earlier message is pending is dropped, not queued. An empty argument sends
// what the edit holds at that moment.
void YouTubePluginWidget::sendChatMessage(const QString &message)
{
    if (m_chatBusy)
        return;
    // Set before the client is called: if a result came back within the call, setting the flag
    // afterwards would leave the action busy with no answer left to clear it.
    m_chatBusy = true;
    showElided(m_chatResultLabel, LanguageUtilities::text("ExecutingChatMessageOperationToolTips",
                                                          QStringLiteral("正在执行“聊天消息”操作，请稍候...")));
    // Every outcome, failures included, comes back as one result text, which ends the busy
    // state (the client's chains of different kinds never void each other).
    m_youtube.sendChatMessage(QString(), message.isEmpty() ? m_messageEdit->toPlainText() : message);
}

// Follows the same pattern as sendChatMessage with its own flag, so a count can be fetched while a
// message is still being sent.
void YouTubePluginWidget::showViewersCounts()
{
    if (m_viewersBusy)
        return;
    m_viewersBusy = true;
    m_viewersResultLabel->setText(
        LanguageUtilities::text("ExecutingViewCountOperationToolTips", QStringLiteral("正在执行“观众”操作，请稍候...")));
    m_youtube.getViewersCounts(QString());
}

void YouTubePluginWidget::updateViewersCounts(const QString &count)
{
    m_viewersCountLabel->setText(count);
    emit viewersCountsChanged(count);
}

// Besides showing the text, this is the only place that lets the next message through, so each
// path that ends a send has to reach it.
void YouTubePluginWidget::updateChatMessageRequestResult(const QString &text)
{
    showElided(m_chatResultLabel, text);
    m_chatBusy = false;
}

void YouTubePluginWidget::updateViewersCountsRequestResult(const QString &text)
{
    showElided(m_viewersResultLabel, text);
    m_viewersBusy = false;
}

// Only the label changes. The buttons stay as they are, so someone not yet signed in still has the
// login button for another try.
void YouTubePluginWidget::onLinkingFailed()
{
    updateAccountOAuthRequestResult(LanguageUtilities::text("YouTubeSignInFailed", QStringLiteral("User login failure!")));
}

// Nothing is shown at this point because the success signal brings no address; the account appears
// once emailChanged or updateLoginStatus delivers it.
void YouTubePluginWidget::onLinkingSucceeded() {}
