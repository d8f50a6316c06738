#include "screendevices/jorsk/jorskdeviceimagedisplaywidget.h"

#include "common/languageutilities.h"

#include <QLabel>

JorskDeviceImageDisplayWidget::JorskDeviceImageDisplayWidget(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("jorskDeviceImageDisplayWidget"));
    setWindowTitle(LanguageUtilities::text("JorskDeviceImageTitle", "Jorsk 设备下发画面"));
    setFixedSize(1920, 408);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#jorskDeviceImageDisplayWidget{background:#070b0e;}"));
    imageLabel = new QLabel(this);
    imageLabel->setGeometry(rect());
    imageLabel->setAlignment(Qt::AlignCenter);
    imageLabel->setText(LanguageUtilities::text("JorskWaitingForImage", "等待下发图片"));
    imageLabel->setStyleSheet(QStringLiteral("QLabel{background:#102329;color:#83918e;border:0;}"));
}

void JorskDeviceImageDisplayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    imageLabel->setGeometry(rect());
}

void JorskDeviceImageDisplayWidget::setDeviceImage(const QImage &image)
{
    if (image.isNull()) {
        imageLabel->setPixmap(QPixmap());
        imageLabel->setText(LanguageUtilities::text("JorskWaitingForImage", "等待下发图片"));
        return;
    }
    setFixedSize(image.size());
    imageLabel->setGeometry(rect());
    imageLabel->setText(QString());
    if (imageLabel->size() == image.size())
        imageLabel->setPixmap(QPixmap::fromImage(image));
    else
        imageLabel->setPixmap(QPixmap::fromImage(image.scaled(imageLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
