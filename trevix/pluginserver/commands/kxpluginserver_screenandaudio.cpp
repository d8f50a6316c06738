// Screenshots and system-audio levels for plug-ins: the two requester lists, the level
// computation from each spectrum update and the two replies.
#include "pluginserver/kxpluginserver.h"

#include <QJsonDocument>
#include <cmath>

#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/screencapturer.h"
#include "kxlibrary/volumecontroller.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/audio/simplespectrumanalyzer.h"

// Answers plug-in requests for screenshots and system-audio levels, which arrive as signals from
// the dispatcher. Each request puts its socket on a waiting list; when a capture or a spectrum
// update delivers a result, the whole list is emptied and each live socket gets one frame. Audio
// levels are measured against a stored peak, and the finished levels go out through the audio
// capturer's signal, which leads back to onAudioLevels. setUpScreenAndAudio must run first, as it
// creates the capturers and makes the connections.
double KXPluginServer::lastLeft = -120.0;
// The right level of the update that set lastLeft, not the loudest right level. Both values are
// static, so they outlive a stop and restart of the capture.
double KXPluginServer::lastRight = -120.0;

namespace {
// A socket that asks twice before the result arrives gets one reply, and a null socket is never
// listed.
void appendOnce(QList<QPointer<QWebSocket>> &list, const QPointer<QWebSocket> &socket)
{
    if (socket && !list.contains(socket))
        list.append(socket);
}

// Mean power of the bands, back in decibels (single precision, band order).
float meanLevel(const QList<float> &bands)
{
    // Averages ratios, not decibels: bands of 0 and -20 become 1.0 and 0.1, their mean is 0.55,
    // and the result is about -5.2. The list must not be empty, because the division uses its
    // size; onSpectrumDataUpdated tests for that.
    float sum = 0;
    for (float value : bands)
        sum += std::pow(10.0f, value / 20.0f);
    return 20.0f * std::log10(sum / float(bands.size()));
}
} // namespace

void KXPluginServer::setUpScreenAndAudio()
{
    // Kept as a replaceable function; both level methods read the volume as 0 when it is not set.
    m_systemVolumeReader = [] { return VolumeControllerMac::getSystemVolume(); };
    m_screenCapturer = new ScreenCapturer(this);
    m_audioCapturer = new AudioCapturer(this);
    connect(m_screenCapturer, &ScreenCapturer::sigCaptureComplete, this, &KXPluginServer::onScreenCaptureComplete);
    connect(m_audioCapturer, &AudioCapturer::sigCaptureComplete, this, &KXPluginServer::onAudioLevels);
    connect(this, &KXPluginServer::sigGetScreenshot, this, &KXPluginServer::requestScreenshot);
    connect(this, &KXPluginServer::sigStartAudioCapture, this, &KXPluginServer::startSpectrumCapture);
    connect(this, &KXPluginServer::sigStopAudioCapture, this, &KXPluginServer::stopSpectrumCapture);
    connect(this, &KXPluginServer::sigGetSystemAudioVolume, this, &KXPluginServer::requestSystemAudioVolume);
    // Only this edition's plug-ins read system-audio levels.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("pelbrix")) {
        // startSpectrumCapture, stopSpectrumCapture and requestSystemAudioVolume test this
        // pointer, so audio requests do nothing without an analyzer.
        m_spectrumAnalyzer = new SimpleSpectrumAnalyzer(this);
        connect(m_spectrumAnalyzer, &SimpleSpectrumAnalyzer::spectrumDataUpdated, this,
                &KXPluginServer::onSpectrumDataUpdated);
        m_spectrumAnalyzer->configureFFT(512, 64);
    }
}

// Needs a registered id, a record that is not an inspector's, and a plug-in name. Screenshots,
// user info and screen-saver registration all rely on this one test.
bool KXPluginServer::isStartedPlugin(const PluginCode &record)
{
    return !record.pluginUUID.isEmpty() && !record.isPropertyInspector && !record.pluginName.isEmpty();
}

void KXPluginServer::requestScreenshot(const QPointer<QWebSocket> &sender)
{
    // The screen may show anything the user has open: only plug-ins Trevix started see it.
    if (!sender || KXPluginManager::isInstancePointerRelease()
        || !isStartedPlugin(KXPluginManager::instance()->getPluginCode(sender)))
        return;
    // Listed before the capture starts, so the requester is already waiting even if the result
    // comes back at once.
    appendOnce(m_screenshotRequesters, sender);
    m_screenCapturer->captureScreen();
}

void KXPluginServer::startSpectrumCapture()
{
    // The flag makes repeated requests harmless: the analyzer is started once until
    // stopSpectrumCapture clears it.
    if (m_captureRunning || !m_spectrumAnalyzer)
        return;
    m_spectrumAnalyzer->startCapture();
    m_captureRunning = true;
}

void KXPluginServer::stopSpectrumCapture()
{
    if (!m_captureRunning || !m_spectrumAnalyzer)
        return;
    m_spectrumAnalyzer->stopCapture();
    m_captureRunning = false;
}

void KXPluginServer::requestSystemAudioVolume(const QPointer<QWebSocket> &sender)
{
    if (!m_spectrumAnalyzer)
        return;
    // The reply comes with a later spectrum update, so the capture has to be running. It goes on
    // after the reply, until stopSpectrumCapture is called.
    startSpectrumCapture();
    appendOnce(m_audioLevelRequesters, sender);
}

void KXPluginServer::onSpectrumDataUpdated(const QList<float> &left, const QList<float> &right, float, int)
{
    if (left.isEmpty() || right.isEmpty())
        return;
    const float dbL = meanLevel(left);
    const float dbR = meanLevel(right);
    // The levels are the formula this edition's plug-ins were written against: the loudest
    // left level ever seen is kept, and the result is taken modulo 10.
    if (int(lastLeft) == -120 || dbL > lastLeft) {
        // A new peak, or the first update, only sets the reference and sends nothing; waiting
        // sockets stay listed until a later update that is not louder.
        lastLeft = dbL;
        lastRight = dbR;
        return;
    }
    // The conversion to int drops the fraction, so any level from -120 down to just above -121
    // counts as silence, and the waiting sockets are answered with zeros.
    if (int(dbL) == -120) {
        emit m_audioCapturer->sigCaptureComplete(0, 0);
        return;
    }
    const double volume = m_systemVolumeReader ? double(m_systemVolumeReader()) : 0.0;
    // With lastLeft -20, dbL -33 and volume 0.5: 20 + 2 * 13 = 46, times 0.5 is 23, and modulo 10
    // leaves 3.
    const double a = std::fabs(lastLeft) + std::fabs(2.0 * (double(dbL) - lastLeft));
    const double b = std::fabs(lastRight) + std::fabs(2.0 * (double(dbR) - lastRight));
    const double levelLeft = double(qint64(a * volume) % 10);
    const double levelRight = double(qint64(b * volume) % 10);
    emit m_audioCapturer->sigCaptureComplete(levelLeft, levelRight);
}

void KXPluginServer::audioLevelsCallback(float left, float right)
{
    if (int(lastLeft) == -240 || left > lastLeft) {
        lastLeft = left;
        lastRight = right;
        return;
    }
    const float volume = m_systemVolumeReader ? m_systemVolumeReader() : 0.0f;
    // Same distance from the peak as in onSpectrumDataUpdated, but scaled and without the modulo:
    // lastLeft -20, left -33 and volume 0.5 give 46 / 6 + 50, about 57.7.
    const float levelLeft = float(std::fabs(lastLeft) + std::fabs(2.0 * (double(left) - lastLeft))) / 6.0f + 100.0f * volume;
    const float levelRight =
        float(std::fabs(lastRight) + std::fabs(2.0 * (double(right) - lastRight))) / 6.0f + 100.0f * volume;
    emit m_audioCapturer->sigCaptureComplete(levelLeft, levelRight);
}

void KXPluginServer::onScreenCaptureComplete(const QByteArray &image)
{
    while (!m_screenshotRequesters.isEmpty()) {
        const QPointer<QWebSocket> socket = m_screenshotRequesters.takeFirst();
        // A socket destroyed while it waited has become null in its QPointer and is skipped.
        if (socket)
            onGetScreenCapture(socket, image);
    }
}

void KXPluginServer::onAudioLevels(double left, double right)
{
    while (!m_audioLevelRequesters.isEmpty()) {
        const QPointer<QWebSocket> socket = m_audioLevelRequesters.takeFirst();
        if (socket)
            onGetSystemAudioVolume(socket, left, right);
    }
}

void KXPluginServer::onGetScreenCapture(const QPointer<QWebSocket> &socket, const QByteArray &image)
{
    // The image bytes go into the JSON as text, so they must already be valid UTF-8; raw binary
    // would be altered by the decoding.
    const QJsonObject frame{{QStringLiteral("event"), QStringLiteral("getScreenshot")},
                            {QStringLiteral("payload"),
                             QJsonObject{{QStringLiteral("image"), QString::fromUtf8(image)}}}};
    onGetScreenCapture(socket, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void KXPluginServer::onGetScreenCapture(const QPointer<QWebSocket> &socket, const QString &frame)
{
    sendToRequester(socket, frame);
}

void KXPluginServer::onGetSystemAudioVolume(const QPointer<QWebSocket> &socket, double left, double right)
{
    const QJsonObject payload{{QStringLiteral("leftChannel"), QJsonObject{{QStringLiteral("volume"), left}}},
                              {QStringLiteral("rightChannel"), QJsonObject{{QStringLiteral("volume"), right}}}};
    const QJsonObject frame{{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")},
                            {QStringLiteral("payload"), payload}};
    onGetSystemAudioVolume(socket, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void KXPluginServer::onGetSystemAudioVolume(const QPointer<QWebSocket> &socket, const QString &frame)
{
    sendToRequester(socket, frame);
}

void KXPluginServer::sendToRequester(const QPointer<QWebSocket> &socket, const QString &frame)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || !socket)
        return;
    // The record is looked up at reply time, so a socket that has no registration by then gets
    // nothing. The frame goes to the socket held in the record.
    const PluginCode record = KXPluginManager::instance()->getPluginCode(socket);
    if (record.pluginUUID.isEmpty() || !isUsable(record.webSocket))
        return;
    record.webSocket->sendTextMessage(frame);
}
