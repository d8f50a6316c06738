#include "support/kxconnecthelptipswidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "settings/kxsetting.h"
#include "devicecontrol/devicecontroller.h"
#include "support/filedebugstream.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

KXConnectHelpTipsWidget *g_instance = nullptr;

QString heading(const QString &text) { return QStringLiteral("<span style=\"font-weight: bold;\">") + text + QStringLiteral("</span><br><br>"); }

QString edition() { return KXCoreConfiguration::getSoftwareUUID(); }

// A link value of the edition enters rich text: escaped, so it stays one attribute value.
QString linkTarget(const QString &value) { return value.toHtmlEscaped(); }

const QString kSelectedStyle = QStringLiteral(
    "QPushButton { background-color: #2f54eb; color: white; border: none; border-radius: 6px; font-size: 14px; }"
    "QPushButton:hover { background-color: #1d39c4; }QPushButton:pressed { background-color: #1028a6; }");
const QString kNormalStyle = QStringLiteral(
    "QPushButton { background-color: #f5f7fa; color: #333333; border: 1px solid #e5e6eb; border-radius: 6px; font-size: 14px; }"
    "QPushButton:hover { background-color: #eef1f6; border: 1px solid #dcdfe6; }"
    "QPushButton:pressed { background-color: #e5e9f2; border: 1px solid #c0c6d0; }");

} // namespace

KXConnectHelpTipsWidget *KXConnectHelpTipsWidget::instance()
{
    if (!g_instance)
        g_instance = new KXConnectHelpTipsWidget;
    return g_instance;
}

void KXConnectHelpTipsWidget::release()
{
    delete g_instance;
    g_instance = nullptr;
}

KXConnectHelpTipsWidget::KXConnectHelpTipsWidget() : QWidget(nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(405, 236);
    setWindowTitle(QStringLiteral("Tips"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *content = new QWidget(this);
    content->setAttribute(Qt::WA_StyledBackground, true);
    // Dark text on the white page, whatever the application's palette.
    content->setStyleSheet(QStringLiteral(" background-color: #FFFFFF; color: #333333; "));
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(20, 0, 20, 0);
    m_pageLabel = new QLabel(content);
    m_pageLabel->setTextFormat(Qt::RichText);
    m_pageLabel->setOpenExternalLinks(true);
    m_pageLabel->setWordWrap(true);
    m_pageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contentLayout->addWidget(m_pageLabel);

    // The model choice is built but no step of the flow shows it.
    m_modelPage = new QWidget(content);
    auto *modelLayout = new QVBoxLayout(m_modelPage);
    modelLayout->addWidget(new QLabel(
        LanguageUtilities::text("ConnectHelpTips10", QStringLiteral("<b>请选择您未能正常连接的设备型号（单选）</b>")), m_modelPage));
    auto *scroll = new QScrollArea(m_modelPage);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidgetResizable(true);
    m_modelGrid = new QWidget(scroll);
    new QGridLayout(m_modelGrid);
    scroll->setWidget(m_modelGrid);
    modelLayout->addWidget(scroll);
    modelLayout->addWidget(new QLabel(
        LanguageUtilities::text("ConnectHelpTips11", QStringLiteral("为了更好地检测结果，请您确保仅连接了未识别的设备型号。")), m_modelPage));
    for (const QString &name : KXCoreConfiguration::getSupportDevice())
        addDeviceBtn(name.trimmed());
    contentLayout->addWidget(m_modelPage);
    m_modelPage->hide();
    layout->addWidget(content);

    auto *buttonArea = new QWidget(this);
    buttonArea->setFixedHeight(64);
    // The check box's text is black: the area under it stays light in the program's dark look.
    buttonArea->setObjectName(QStringLiteral("connectHelpButtonArea"));
    buttonArea->setAttribute(Qt::WA_StyledBackground, true);
    buttonArea->setStyleSheet(QStringLiteral("#connectHelpButtonArea { background-color: #ECECEC; }"));
    auto *buttonLayout = new QVBoxLayout(buttonArea);
    buttonLayout->setSpacing(4);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto *checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(10, 0, 0, 0);
    m_automatic = new QCheckBox(LanguageUtilities::text("AutomaticallyDetect", QStringLiteral("自动检测并提示")), buttonArea);
    m_automatic->setFixedHeight(20);
    QFont font = m_automatic->font();
    font.setPointSize(9);
    m_automatic->setFont(font);
    m_automatic->setStyleSheet(QStringLiteral("QCheckBox { color: black; spacing: 6px;  }"));
    // Set before connecting, so building the wizard writes nothing.
    m_automatic->setChecked(Utilities::isAutomaticallyDetect());
    connect(m_automatic, &QCheckBox::toggled, this, [](bool on) {
        Utilities::setAutomaticallyDetect(on);
        // The settings window's General page shows the same choice.
        if (KXSetting *settings = KXSetting::GetInstance())
            settings->updateAutomaticallyDetectState();
    });
    checkRow->addWidget(m_automatic);
    checkRow->addStretch();
    buttonLayout->addLayout(checkRow);

    auto *row = new QHBoxLayout;
    row->addStretch();
    connect(makeButton(QStringLiteral("Cancel"), "Cancel", QStringLiteral("取消")), &QPushButton::clicked, this,
            &KXConnectHelpTipsWidget::closeWidget);
    connect(makeButton(QStringLiteral("Enter"), "Enter", QStringLiteral("进入")), &QPushButton::clicked, this,
            &KXConnectHelpTipsWidget::pageAdditions);
    connect(makeButton(QStringLiteral("StartGuide"), "StartGuide", QStringLiteral("开始指引")), &QPushButton::clicked, this,
            &KXConnectHelpTipsWidget::pageAdditions);
    connect(makeButton(QStringLiteral("ProblemResolve"), "ProblemResolve", QStringLiteral("问题已解决")),
            &QPushButton::clicked, this, &KXConnectHelpTipsWidget::closeWidget);
    connect(makeButton(QStringLiteral("ProblemUnresolved"), "ProblemUnresolved", QStringLiteral("问题未解决")),
            &QPushButton::clicked, this, &KXConnectHelpTipsWidget::pageAdditions);
    connect(makeButton(QStringLiteral("CancelDetection"), "CancelDetection", QStringLiteral("取消检测")),
            &QPushButton::clicked, this, &KXConnectHelpTipsWidget::closeWidget);
    connect(makeButton(QStringLiteral("DetectionDevice"), "DetectionDevice", QStringLiteral("检测设备")),
            &QPushButton::clicked, this, &KXConnectHelpTipsWidget::inspectionReport);
    connect(makeButton(QStringLiteral("Finish"), "Finish", QStringLiteral("完成")), &QPushButton::clicked, this,
            &KXConnectHelpTipsWidget::closeWidget);
    connect(makeButton(QStringLiteral("openFolder"), "openFolder", QStringLiteral("打开文件夹")), &QPushButton::clicked,
            this, &KXConnectHelpTipsWidget::openFolder);
    connect(makeButton(QStringLiteral("Support"), "SUPPORT_Urmask", QStringLiteral("技术支持")), &QPushButton::clicked,
            this, &KXConnectHelpTipsWidget::openSupportUrl);
    for (QPushButton *b : std::as_const(m_buttons))
        row->addWidget(b);
    row->addStretch();
    buttonLayout->addLayout(row);
    buttonLayout->addStretch();
    layout->addWidget(buttonArea);
    button(QStringLiteral("Cancel"))->setFixedSize(70, 36);
    button(QStringLiteral("Enter"))->setFixedSize(70, 36);

    updatePage();
}

QPushButton *KXConnectHelpTipsWidget::makeButton(const QString &name, const char *key, const QString &fallback)
{
    auto *b = new QPushButton(LanguageUtilities::text(key, fallback), this);
    b->setObjectName(name);
    b->setFixedHeight(36);
    m_buttons.append(b);
    return b;
}

QPushButton *KXConnectHelpTipsWidget::button(const QString &name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QPushButton *KXConnectHelpTipsWidget::addDeviceBtn(const QString &name)
{
    auto *b = new QPushButton(name, m_modelGrid);
    b->setFixedHeight(36);
    auto *grid = static_cast<QGridLayout *>(m_modelGrid->layout());
    const int index = int(m_modelButtons.size());
    grid->addWidget(b, index / 4, index % 4);
    m_modelButtons.append(b);
    setBtnStyle(b, false);
    connect(b, &QPushButton::clicked, this, [this, b] {
        for (QPushButton *other : std::as_const(m_modelButtons))
            setBtnStyle(other, other == b);
        m_selectedModel = b;
    });
    return b;
}

void KXConnectHelpTipsWidget::setBtnStyle(QPushButton *button, bool selected)
{
    if (button)
        button->setStyleSheet(selected ? kSelectedStyle : kNormalStyle);
}

void KXConnectHelpTipsWidget::showWidget()
{
    m_pageIndex = 0;
    updatePage();
    show();
}

void KXConnectHelpTipsWidget::showOnly(const QList<QPushButton *> &visible)
{
    for (QPushButton *b : std::as_const(m_buttons))
        b->setVisible(visible.contains(b));
}

QString KXConnectHelpTipsWidget::pageText(int page) const
{
    switch (page) {
    case 0:
        return LanguageUtilities::text("ConnectHelpTips0",
                   QStringLiteral("<span style=\"font-weight: bold;\">您似乎遇到了点问题 ~ </span><br><br>"
                                  "未能正常识别到您的设备，是否进入故障排查帮您更好地解决问题？这可能会占用您一些时间"));
    case 2:
        return LanguageUtilities::text("ConnectHelpTips2", heading(QStringLiteral("请您根据提示，进行相应检测(1)"))
                                           + QStringLiteral("我已将设备直接连接到PC上而非拓展坞&amp;HUB等接口。<br>"
                                                            "为了保障供电稳定，建议使用USB3.0以上接口。"));
    case 3: {
        const bool quenby = edition() == QLatin1String("Quenby");
        QString link;
        QString text;
        if (quenby) {
            const QString page = KXCoreConfiguration::getSupportValue(QStringLiteral("DownloadPage"));
            link = page.isEmpty() ? QString() : page + QStringLiteral("/mac");
            text = LanguageUtilities::text("ConnectHelpTips3_2", heading(QStringLiteral("请您根据提示，进行相应操作(2)"))
                                               + QStringLiteral("我已是最新版本软件。<br>软件内更新：Setting - General - Check for update<br>"
                                                                "<a href=\"%1\">前往下载</a>。"));
        } else {
            link = KXCoreConfiguration::getSupportValue(QStringLiteral("WebsiteHost"));
            text = LanguageUtilities::text("ConnectHelpTips3", heading(QStringLiteral("请您根据提示，进行相应操作(2)"))
                                               + QStringLiteral("我已是最新版本软件。<br>软件内更新：Setting - General - Check for update<br>"
                                                                "<a href=\"%1\">前往官网</a> 下载。"));
        }
        if (link.isEmpty())
            qWarning() << "KXConnectHelpTipsWidget: the edition gives no download address";
        return text.arg(linkTarget(link));
    }
    case 4:
        return LanguageUtilities::text("ConnectHelpTips4", heading(QStringLiteral("请您根据提示，进行相应操作(3)"))
                                           + QStringLiteral("我已尝试过更换电脑接口、USB线材。"));
    case 5:
        return LanguageUtilities::text("ConnectHelpTips5", heading(QStringLiteral("请您根据提示，进行相应操作(4)"))
                                           + QStringLiteral("我已接入设备底座标记的PC接口而非其它接口。"));
    case 6:
        return LanguageUtilities::text("ConnectHelpTips6", QStringLiteral("请您点击下方按钮，进行设备检测操作，将会生成一份检测报告存储到您的电脑本地，"
                                                      "请您联系技术支持时候进行提交。"));
    case 7:
        if (edition() == QLatin1String("Quenby"))
            return LanguageUtilities::text("ConnectHelpTips7_2", QStringLiteral("感谢您的配合<br>如果可以，您可以在软件右下角的社区以联系我们，"
                                                            "我们会在第一时间给您提供技术支持。"));
        return LanguageUtilities::text("ConnectHelpTips7", QStringLiteral("感谢您的配合<br>如果可以，您可以点击技术支持以联系我们，"
                                                      "我们会在第一时间对您的问题进行分析处理。"));
    default:
        return QString();
    }
}

void KXConnectHelpTipsWidget::updatePage()
{
    QPushButton *resolve = button(QStringLiteral("ProblemResolve"));
    QPushButton *unresolved = button(QStringLiteral("ProblemUnresolved"));
    QPushButton *support = button(QStringLiteral("Support"));
    const QList<QPushButton *> checks{resolve, unresolved, support};
    if (m_pageIndex == 1 || m_pageIndex > 7)
        return;
    m_pageLabel->show();
    m_modelPage->hide();
    if (m_pageIndex == 3 && edition() != QLatin1String("QARNDovrin") && edition() != QLatin1String("Quenby"))
        m_pageIndex = 4;
    switch (m_pageIndex) {
    case 0:
        m_pageLabel->setText(pageText(0));
        showOnly({button(QStringLiteral("Cancel")), button(QStringLiteral("Enter"))});
        m_pageIndex = 1;
        break;
    case 2:
    case 3:
    case 5:
        m_pageLabel->setText(pageText(m_pageIndex));
        showOnly(checks);
        break;
    case 4: {
        m_pageLabel->setText(pageText(4));
        showOnly(checks);
        const QString model = m_selectedModel ? m_selectedModel->text() : QString();
        if (model != QLatin1String("Pirrel Pro") && model != QLatin1String("Pirrel"))
            m_pageIndex = 5;
        break;
    }
    case 6:
        m_pageLabel->setText(pageText(6));
        showOnly({support, button(QStringLiteral("CancelDetection")), button(QStringLiteral("DetectionDevice"))});
        break;
    case 7:
        m_pageLabel->setText(pageText(7));
        showOnly({support, button(QStringLiteral("Finish")), button(QStringLiteral("openFolder"))});
        break;
    default:
        break;
    }
    if (edition() == QLatin1String("Quenby"))
        support->hide();
}

void KXConnectHelpTipsWidget::pageAdditions()
{
    ++m_pageIndex;
    updatePage();
}

void KXConnectHelpTipsWidget::closeWidget()
{
    m_pageIndex = 0;
    close();
}

void KXConnectHelpTipsWidget::openSupportUrl()
{
    const QString address = KXCoreConfiguration::getSupportValue(QStringLiteral("SupportEmail"));
    if (address.isEmpty()) {
        qWarning() << "KXConnectHelpTipsWidget: the edition gives no support address";
        return;
    }
    Utilities::openWebUrl(QStringLiteral("mailto:") + address);
}

void KXConnectHelpTipsWidget::openFolder() { Utilities::openFileUrl(FileDebugStream::reportFolder()); }

void KXConnectHelpTipsWidget::inspectionReport()
{
    ++m_pageIndex;
    InspectionReport::write(DeviceController::connectedInterfaces);
    updatePage();
}
