/*
 * Declares a widget whose build() sets texts translated under Q_OBJECT's context.
 */
#pragma once

#include <QWidget>

class Window : public QWidget
{
    Q_OBJECT

public:
    void build();
};
