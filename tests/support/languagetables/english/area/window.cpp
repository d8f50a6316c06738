// English texts handed straight to widgets and dialogs, beside the shapes that go through the
// tables or are no text.
void Window::build()
{
    setWindowTitle(QStringLiteral("Scene Editor"));
    m_save = new QPushButton(QStringLiteral("Save the scene"), this);
    QMessageBox::warning(this, LanguageUtilities::text("SaveTitle", "Save the scene"),
                         QStringLiteral("The scene could not be "
                                        "saved: %1").arg(m_reason));
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Images (*.png *.jpg *.bmp)"));
    m_menu->addAction(tr("Close the window"));
    m_hint->setToolTip(LanguageUtilities::text("SaveTitle", QStringLiteral("Save the scene")));
    m_button->setText(QStringLiteral("Save"));
    m_align->addItem(LanguageUtilities::text("Left", "Left"), QStringLiteral("align left"));
    m_name->setObjectName(QStringLiteral("scene name"));
    m_path->setText(QStringLiteral("docs/kxlibrary.md"));
    m_brand->setText(QStringLiteral("Trevix"));
    qWarning() << QStringLiteral("The scene could not be saved");
    /* setText(QStringLiteral("A comment")); */
}
