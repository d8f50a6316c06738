#pragma once

#include <QString>
#include <QWidget>

// The picture-editing model's parameters: the picture to edit ("Open file", cropped), the
// prompt, seed and scale. The AI image page reads the fields by object name and the picture
// as the property "pictureText"; it sends nothing while no picture is picked.
class volcenginePaintingSeedEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pictureText MEMBER imageBase64)

public:
    explicit volcenginePaintingSeedEdit(QWidget *parent = nullptr);

    // The picked picture: base64 of its PNG bytes, empty while none is picked.
    QString imageBase64;

public slots:
    void onOpenFileButtonClicked();
};
