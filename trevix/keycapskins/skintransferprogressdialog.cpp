#include "keycapskins/skintransferprogressdialog.h"

#include "common/languageutilities.h"

SkinTransferProgressDialog::SkinTransferProgressDialog()
{
    setLabelText(LanguageUtilities::text("ImageTrans", QStringLiteral("正在替换中，请您耐心等待...")));
    setCancelButtonText(LanguageUtilities::text("Cancel", QStringLiteral("取消")));
    setRange(0, 100);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(QString(QChar(0x200B)));
    hide();
    reset();
    setCancelButton(nullptr);
    setStyleSheet(QStringLiteral("QProgressDialog { background-color: #2D2D2D; color: white; } QLabel { color: white; } "
                                 "QProgressBar { color: white; } "));
    // The dialog fits itself to its contents whenever they change and when it appears by
    // itself; without the cancel button that would be far smaller than its size.
    setMinimumSize(450, 150);
    resize(450, 150);
}
