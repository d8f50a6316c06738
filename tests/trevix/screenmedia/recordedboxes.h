#pragma once

#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QSize>
#include <QStringList>

// The message boxes the screensaver windows show while a test fixture lives, each recorded
// as "title|text" and answered with OK, and the boxes both windows refuse an upload with.
class RecordedBoxes
{
public:
    RecordedBoxes()
    {
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            messages.append(request.title + QLatin1Char('|') + request.text);
            return QMessageBox::Ok;
        });
    }
    ~RecordedBoxes() { CustomMessageBox::setAnswerer({}); }
    RecordedBoxes(const RecordedBoxes &) = delete;
    RecordedBoxes &operator=(const RecordedBoxes &) = delete;

    static QString box(const char *title, const char *titleDefault, const char *text, const char *textDefault)
    {
        return LanguageUtilities::text(title, titleDefault) + QLatin1Char('|')
               + LanguageUtilities::text(text, textDefault);
    }
    static QString noDevice() { return box("Tips", "提示", "MakeSureDeviceConnedted", "请确保设备已连接！"); }
    static QString emptyPath() { return box("Error", "错误", "ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"); }
    static QString resolution(QSize size)
    {
        return box("Tips", "提示", "MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！").arg(size.width()).arg(size.height());
    }

    QStringList messages;
};
