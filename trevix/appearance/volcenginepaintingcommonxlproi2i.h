#pragma once

#include <QString>
#include <QWidget>

// The image-to-image model's parameters: a source picture ("Open file", cropped), the
// prompt and numbers, and the ControlNet and style-reference sections. The AI image page
// reads the fields by object name and the picture as the property "pictureText".
class volcenginePaintingCommonXLProI2I : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pictureText MEMBER imageBase64)

public:
    explicit volcenginePaintingCommonXLProI2I(QWidget *parent = nullptr);

    // The picked picture: base64 of its PNG bytes, empty while none is picked.
    QString imageBase64;

public slots:
    void onOpenFileButtonClicked();
};
