// The text and password panes. Both store "pastedText", "isSendingEnter" and
// "useCopyAndPaste"; a password is held by the key as typed and sealed by it whenever the
// scene is written (ActionSecrets), so the panes never see or log the sealed form.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/panerows.h"
#include "keys/actionsecrets.h"
#include "keys/kxactioncanvaslabel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QTextEdit>

using InspectorDispatch::Pane;

namespace {

QCheckBox *optionBox(QWidget *parent, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setToolTip(text);
    return box;
}

// The eye of the password field: the build's picture, else a drawn eye.
QPixmap eyePicture()
{
    QPixmap picture(QStringLiteral(":/images/password_show.png"));
    if (!picture.isNull())
        return picture;
    picture = QPixmap(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 1.5));
    QPainterPath outline;
    outline.moveTo(3, 12);
    outline.quadTo(12, 3, 21, 12);
    outline.quadTo(12, 21, 3, 12);
    painter.drawPath(outline);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawEllipse(QPointF(12, 12), 3, 3);
    return picture;
}

QString passwordTipText()
{
    return LanguageUtilities::text("PasswordActionTip", "Password data is stored locally on this computer.");
}

} // namespace

void KXPropertyInspectorWidget::createTextPanes()
{
    ActionPaneWidgets &w = d->m_actionPanes;

    QWidget *text = d->m_panes.value(Pane::Text);
    QVBoxLayout *textColumn = PaneRows::column(text);
    w.textEdit = new QTextEdit(text);
    w.textEdit->setAcceptRichText(false);
    w.textEdit->setPlaceholderText(LanguageUtilities::text("TextPlaceholderText", "在此处添加文本。"));
    w.textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHBoxLayout *textRow = PaneRows::row(textColumn);
    textRow->addWidget(PaneRows::caption(text, LanguageUtilities::text("Text_", "文本：")), 0, Qt::AlignTop);
    textRow->addWidget(w.textEdit, 1);
    w.textCounter = new QLabel(QStringLiteral("0 / %1").arg(d->m_textMaxLength), text);
    w.textCounter->setFixedSize(80, 15);
    w.textCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.textCounter->setFocusPolicy(Qt::NoFocus);
    QHBoxLayout *counterRow = PaneRows::row(textColumn);
    counterRow->addStretch();
    counterRow->addWidget(w.textCounter);
    w.textEnterBox = optionBox(text, LanguageUtilities::text("TextEnter", "在发出信息后按“回车”键"));
    w.textCopyBox = optionBox(text, LanguageUtilities::text("UseCopyAndPaste", "使用复制粘贴的方式输入"));
    QHBoxLayout *textOptions = PaneRows::row(textColumn);
    textOptions->addWidget(new QLabel(text), 0, Qt::AlignTop);
    textOptions->itemAt(0)->widget()->setFixedSize(80, 24);
    auto *textBoxes = new QVBoxLayout;
    textBoxes->setContentsMargins(0, 0, 0, 0);
    textBoxes->addWidget(w.textEnterBox);
    textBoxes->addWidget(w.textCopyBox);
    textOptions->addLayout(textBoxes, 1);

    QWidget *password = d->m_panes.value(Pane::Password);
    QVBoxLayout *passwordColumn = PaneRows::column(password);
    w.passwordFrame = new QFrame(password);
    w.passwordFrame->setObjectName(QStringLiteral("passwordframe"));
    w.passwordEdit = new QLineEdit(w.passwordFrame);
    w.passwordEdit->setFixedHeight(24);
    w.passwordEdit->setPlaceholderText(LanguageUtilities::text("PasswordPlaceholderText", "在此处输入密码。"));
    w.passwordEdit->setContextMenuPolicy(Qt::NoContextMenu);
    w.passwordEdit->setEchoMode(QLineEdit::Password);
    w.passwordEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    w.passwordEdit->setStyleSheet(QStringLiteral("QLineEdit{border:none;}"));
    // Up to 32 characters, none of them a CJK ideograph.
    w.passwordEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x{4E00}-\\x{9FA5}]{32}")), w.passwordEdit));
    w.passwordEye = new QLabel(w.passwordFrame);
    w.passwordEye->setFixedSize(24, 24);
    w.passwordEye->setPixmap(eyePicture());
    w.passwordEye->installEventFilter(this);
    auto *frameRow = new QHBoxLayout(w.passwordFrame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    frameRow->setSpacing(0);
    frameRow->addWidget(w.passwordEdit, 1);
    frameRow->addWidget(w.passwordEye);
    QHBoxLayout *passwordRow = PaneRows::row(passwordColumn);
    passwordRow->addWidget(PaneRows::caption(password, LanguageUtilities::text("Password_", "密码：")));
    passwordRow->addWidget(w.passwordFrame, 1);
    w.passwordEnterBox = optionBox(password, LanguageUtilities::text("PasswordEnter", "自动输入“回车”键"));
    w.passwordCopyBox = optionBox(password, LanguageUtilities::text("UseCopyAndPaste", "使用复制粘贴的方式输入"));
    QHBoxLayout *passwordOptions = PaneRows::row(passwordColumn);
    auto *passwordIndent = new QLabel(password);
    passwordIndent->setFixedSize(80, 24);
    passwordOptions->addWidget(passwordIndent, 0, Qt::AlignTop);
    auto *passwordBoxes = new QVBoxLayout;
    passwordBoxes->setContentsMargins(0, 0, 0, 0);
    passwordBoxes->addWidget(w.passwordEnterBox);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO"))
        w.passwordCopyBox->hide();
    else
        passwordBoxes->addWidget(w.passwordCopyBox);
    passwordOptions->addLayout(passwordBoxes, 1);
    w.passwordTip = new QLabel(passwordTipText(), password);
    w.passwordTip->setAlignment(Qt::AlignCenter);
    w.passwordTip->setFixedHeight(64);
    w.passwordTip->setContentsMargins(40, 0, 0, 0);
    passwordColumn->addWidget(w.passwordTip);

    connect(w.textEdit, &QTextEdit::textChanged, this, &KXPropertyInspectorWidget::textEditContentChanged);
    for (QCheckBox *box : {w.textEnterBox, w.passwordEnterBox})
        connect(box, &QCheckBox::stateChanged, this, &KXPropertyInspectorWidget::textCheckStateChanged);
    for (QCheckBox *box : {w.textCopyBox, w.passwordCopyBox})
        connect(box, &QCheckBox::stateChanged, this, &KXPropertyInspectorWidget::useCopyAndPasteStateChanged);
    connect(w.passwordEdit, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::passwordLineEditContentChanged);
}

void KXPropertyInspectorWidget::textEditContentChanged()
{
    ensureBody();
    ensureBuilt(PaneGroup::Text);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    const QString kept = d->m_actionPanes.textEdit->toPlainText().left(d->m_textMaxLength);
    d->m_actionPanes.textCounter->setText(QStringLiteral("%1 / %2").arg(kept.size()).arg(d->m_textMaxLength));
    if (d->m_filling)
        return;
    if (kept != key->getTextActionText())
        writeSetting(QStringLiteral("pastedText"), kept);
}

void KXPropertyInspectorWidget::textCheckStateChanged(int state)
{
    ensureBody();
    ensureBuilt(PaneGroup::Text);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    const bool on = state != Qt::Unchecked;
    if (on != key->getTextActionIsSendingEnter())
        writeSetting(QStringLiteral("isSendingEnter"), on);
}

void KXPropertyInspectorWidget::useCopyAndPasteStateChanged(int state)
{
    ensureBody();
    ensureBuilt(PaneGroup::Text);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    const bool on = state != Qt::Unchecked;
    if (on != key->getTextActionUseCopyAndPaste())
        writeSetting(QStringLiteral("useCopyAndPaste"), on);
}

// The key keeps the password as typed; the scene receives it sealed. A password that cannot
// be sealed (no key for it can be read or made) is refused, never stored empty or in clear:
// the key and its scene keep the earlier password, the field keeps what was typed, and the
// pane says why in its own line (a box would take the keyboard from the field).
void KXPropertyInspectorWidget::passwordLineEditContentChanged(const QString &text)
{
    ensureBody();
    ensureBuilt(PaneGroup::Text);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    if (!ActionSecrets::canBeSealed(text)) {
        showPasswordRefused(true);
        return;
    }
    showPasswordRefused(false);
    if (text != key->getTextActionText())
        writeSetting(QStringLiteral("pastedText"), text);
}

void KXPropertyInspectorWidget::showPasswordRefused(bool refused)
{
    QLabel *tip = d->m_actionPanes.passwordTip;
    tip->setProperty("passwordRefused", refused);
    tip->setText(refused ? LanguageUtilities::text("PasswordCannotBeSealed",
                                                   "This password cannot be stored: the file that locks passwords on "
                                                   "this computer cannot be read or made. The key keeps its earlier "
                                                   "password.")
                         : passwordTipText());
    tip->setWordWrap(refused);
    tip->setStyleSheet(refused ? QStringLiteral("QLabel { color: rgb(255, 90, 90); }") : QString());
}

void KXPropertyInspectorWidget::fillTextPane(KXActionCanvasLabel *key)
{
    ActionPaneWidgets &w = d->m_actionPanes;
    d->m_filling = true;
    w.textEdit->setPlainText(key->getTextActionText());
    w.textCounter->setText(QStringLiteral("%1 / %2").arg(w.textEdit->toPlainText().size()).arg(d->m_textMaxLength));
    w.textEnterBox->setChecked(key->getTextActionIsSendingEnter());
    w.textCopyBox->setChecked(key->getTextActionUseCopyAndPaste());
    d->m_filling = false;
    d->m_panes.value(Pane::Text)->show();
}

void KXPropertyInspectorWidget::fillPasswordPane(KXActionCanvasLabel *key)
{
    ActionPaneWidgets &w = d->m_actionPanes;
    d->m_filling = true;
    w.passwordEdit->setEchoMode(QLineEdit::Password);
    w.passwordEdit->setText(key->getTextActionText());
    showPasswordRefused(false);
    w.passwordEnterBox->setChecked(key->getTextActionIsSendingEnter());
    w.passwordCopyBox->setChecked(key->getTextActionUseCopyAndPaste());
    d->m_filling = false;
    d->m_panes.value(Pane::Password)->show();
}
