#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>

// The image buttons of the capture toolbars: each paints one image over its whole area and
// swaps it when the pointer enters or leaves, some also when the toolbar enables or locks
// them. One class holds the behaviour; each member of the family is a row of its table.
class CaptureImageButton : public QPushButton
{
    Q_OBJECT

public:
    enum class Kind { Record, Finish, ReSet, AutoSize, Close, RecordDovrin, FinishDovrin, ReSetDovrin, AutoSizeDovrin,
                      CloseDovrin, ScreenshotRecord, ScreenshotClose };

    // One member: its size, its construction image, its hover images (null: the event does
    // nothing) and its images for setButtonEnabled (null: it has none).
    struct Look
    {
        QSize size;
        const char *initial;
        const char *enter;
        const char *leave;
        const char *enabledOn;
        const char *enabledOff;
        bool unscaledHover = false;
    };
    static const Look &look(Kind kind);

    CaptureImageButton(Kind kind, QWidget *parent = nullptr);

    // The resource the button shows now.
    QString imagePath() const { return m_imagePath; }
    const QImage &image() const { return m_image; }
    void setButtonEnabled(bool on);

    bool isLocked = false;    // the auto-size buttons: set by the toolbar
    bool isRecording = false; // the Dovrin record button: its toolbar records

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showImage(const QString &path, bool scaled = true);
    // The path a hover shows, or empty when the hover changes nothing.
    virtual QString hoverImage(bool entering) const;

private:
    Kind m_kind;
    QString m_imagePath;
    QImage m_image;
};

class RecordButton : public CaptureImageButton
{
public:
    explicit RecordButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::Record, parent) {}
};
class FinishButton : public CaptureImageButton
{
public:
    explicit FinishButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::Finish, parent) {}
};
class ReSetButton : public CaptureImageButton
{
public:
    explicit ReSetButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::ReSet, parent) {}
};
class autoSizeButton : public CaptureImageButton
{
public:
    explicit autoSizeButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::AutoSize, parent) {}
};
class CloseButton : public CaptureImageButton
{
public:
    explicit CloseButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::Close, parent) {}
};
class RecordButton_Dovrin : public CaptureImageButton
{
public:
    explicit RecordButton_Dovrin(QWidget *parent = nullptr) : CaptureImageButton(Kind::RecordDovrin, parent) {}
};
class FinishButton_Dovrin : public CaptureImageButton
{
public:
    explicit FinishButton_Dovrin(QWidget *parent = nullptr) : CaptureImageButton(Kind::FinishDovrin, parent) {}
};
class ReSetButton_Dovrin : public CaptureImageButton
{
public:
    explicit ReSetButton_Dovrin(QWidget *parent = nullptr) : CaptureImageButton(Kind::ReSetDovrin, parent) {}
};
// Reads the capture tool's size lock ("isSizeLocked" property) at construction and on hover.
class autoSizeButton_Dovrin : public CaptureImageButton
{
public:
    explicit autoSizeButton_Dovrin(QWidget *captureTool);
    void setLocked(bool on);
    QWidget *captureTool() const { return m_captureTool.data(); }

protected:
    QString hoverImage(bool entering) const override;

private:
    bool toolLocked() const;
    QPointer<QWidget> m_captureTool;
};
class CloseButton_Dovrin : public CaptureImageButton
{
public:
    explicit CloseButton_Dovrin(QWidget *parent = nullptr) : CaptureImageButton(Kind::CloseDovrin, parent) {}
};
class screenshot_RecordButton : public CaptureImageButton
{
public:
    explicit screenshot_RecordButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::ScreenshotRecord, parent) {}
};
class screenshot_CloseButton : public CaptureImageButton
{
public:
    explicit screenshot_CloseButton(QWidget *parent = nullptr) : CaptureImageButton(Kind::ScreenshotClose, parent) {}
};
