#pragma once

#include <QWidget>

// The text-to-image model's parameters. The AI image page reads them by object name; the
// "Super Resolution" box is offered but the service request has no member for it.
class volcenginePaintingCommon2L_T2I : public QWidget
{
    Q_OBJECT

public:
    explicit volcenginePaintingCommon2L_T2I(QWidget *parent = nullptr);
};
