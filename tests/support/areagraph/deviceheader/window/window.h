#pragma once

#include <QObject>

// #include "kxlibrary/kxdevice.h" in a comment is no include.
class Window : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("kxlibrary/protocol/deviceprotocol.h")
};
