#include "deviceview/lorvadialogs.h"

#include "common/languageutilities.h"
#include "common/settingsstore.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kDialogStyle[] =
    "QDialog { background-color: #2D2D2D; color: white; border: 1px solid #555; border-radius: 8px; }"
    "QLabel { color: white; text-align: left; }"
    "QPushButton { background-color: #555555; color: white; min-width: 40px; min-height: 15px; "
    "border-radius: 4px; font-size: 9pt; padding: 2px 6px; }"
    "QPushButton:pressed { background-color: #388E3C; }QPushButton:hover { background-color: #45a049; }";

// The frame both dialogs share: an invisible title, a close button, 205 x 120.
void setUpSmallDialog(QDialog *dialog)
{
    dialog->setWindowTitle(QString(QChar(0x200B)));
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, true);
    dialog->setFixedSize(205, 120);
}

} // namespace

OkDialog::OkDialog(QWidget *parent) : QDialog(parent)
{
    setUpSmallDialog(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LanguageUtilities::text("ReplaceSuccTips", QStringLiteral("替换成功。")), this));
    auto *ok = new QPushButton(LanguageUtilities::text("OK", QStringLiteral("OK")), this);
    ok->setFixedWidth(80);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setStyleSheet(QString::fromLatin1(kDialogStyle));
}

LorvaCustomMessageBox::LorvaCustomMessageBox(const QString &settingsFilePath, QWidget *parent)
    : QDialog(parent), m_settingsFilePath(settingsFilePath)
{
    setUpSmallDialog(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto *tips = new QLabel(LanguageUtilities::text("TransferSpaceTips", QStringLiteral("检测到您的设备当前皮肤数\n量已达上限，请问是否要替\n换已有的皮肤风格之一？")), this);
    tips->setWordWrap(true);
    layout->addWidget(tips);
    m_dontAskAgain = new QCheckBox(LanguageUtilities::text("DontShowAgain", QStringLiteral("不再询问")), this);
    layout->addWidget(m_dontAskAgain);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_confirm = new QPushButton(LanguageUtilities::text("Confirm", QStringLiteral("确认")), this);
    m_cancel = new QPushButton(LanguageUtilities::text("Cancel", QStringLiteral("取消")), this);
    m_cancel->setProperty("role", QStringLiteral("reject"));
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_dontAskAgain, &QCheckBox::stateChanged, this,
            [this](int state) { storeAnswer(state == Qt::Checked); });
    setStyleSheet(QString::fromLatin1(kDialogStyle) +
                  QStringLiteral("QPushButton[role='reject'] { background-color: #f44336; }"
                                 "QPushButton[role='reject']:hover { background-color: #d32f2f; }"
                                 "QPushButton[role='reject']:pressed { background-color: #b71c1c; }"
                                 "QCheckBox { color: white; }; "));
}

QString LorvaCustomMessageBox::dontAskAgainKey(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).dontAskAgainSettingsKey();
}

void LorvaCustomMessageBox::storeAnswer(bool checked)
{
    const QString key = dontAskAgainKey(Utilities::getCurrentDevice());
    if (key.isEmpty())
        return;
    SettingsStore settings(m_settingsFilePath); // checked write when it goes
    settings.setValue(key, checked);
}
