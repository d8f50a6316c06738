// Chinese texts shown without a lookup, beside the shapes that do go through the tables.
void Dialog::build()
{
    setWindowTitle(QStringLiteral("新建场景"));
    m_group = new QGroupBox(QString::fromUtf8("选择布局"), this);
    m_body->setText(LanguageUtilities::text("Wrapped", heading(QStringLiteral("标题")) + QStringLiteral("正文"
                                                                                                     "续行")));
    m_note->setText(LanguageUtilities::text("Wrapped", kNotice));
    qWarning() << QStringLiteral("日志里的中文");
    emit sigPrintLog(QStringLiteral("发送了 %1").arg(1));
    m_font = QFont(QStringLiteral("微软雅黑"));
    /* 注释里的中文 */ // 也不算
}

const char kNotice[] = "通知";
const Choice kChoices[] = {{"Done", "完成"}, {"Apply", "应用"}};
