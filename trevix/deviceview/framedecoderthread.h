#pragma once

#include "devicemodels/backgroundmediarecords.h"

#include <QString>
#include <QThread>

// A thread that decodes a background video and hands each frame to a device view through
// the view's sigSendData2Dev_Vedio. The screen media engine derives its decoders from it;
// the view only needs to tell one to finish and to join it before its device goes away.
class FrameDecoderThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    // Asks the thread to finish and wakes it; it ends soon after.
    virtual void SetDone(bool done) = 0;
    // What the thread plays (the background editor reads a running whole-screen decoder).
    virtual VedioFloatPair GetVedioFloatPairData() const { return {}; }
    virtual QString videoPath() const { return {}; }
};
