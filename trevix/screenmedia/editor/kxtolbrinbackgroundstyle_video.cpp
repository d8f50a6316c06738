// Apply of a video source: probe and length limit, the bake on a worker thread under a
// cancellable progress dialog, the record of the baked clip and the area's decoder.
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"

#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/backgroundmediarecords.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "screenmedia/engine/backgroundvideokeys.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The observer lives in a function-local static, so one instance serves the whole process and
// every style object shares it. It is empty until setBakeProgressObserver fills it.
std::function<void(QProgressDialog &)> &bakeObserver()
{
    static std::function<void(QProgressDialog &)> observer;
    return observer;
}

} // namespace

// Replaces the shared observer; passing an empty function switches it off. bakeVideo calls it from
// its progress loop on the calling thread, without a lock, so set it from that same thread.
void KXTolbrinBackGroundStyle::setBakeProgressObserver(std::function<void(QProgressDialog &)> observer)
{
    bakeObserver() = std::move(observer);
}

// Turns the chosen file into a clip cropped and scaled for the area. It returns only when the bake
// has ended, but keeps handling events meanwhile. On success m_filePath names the temporary clip
// and geometry describes it, which is the state recordVideo works from; on failure both are left
// as they were.
bool KXTolbrinBackGroundStyle::bakeVideo(ApplyGeometry &geometry)
{
    KxVideoInfo info;
    std::string error;
    // A file that opens but reports no positive duration counts as a failed probe, and the logged
    // error text can then be empty.
    if (!KxVideoDecoder::probeInfo(m_filePath.toStdString(), BackgroundVideoKeys::contentKey(), &info, &error)
        || info.durationMs <= 0) {
        qWarning() << "onSetFileClicked" << __LINE__ << "background video probe failed:" << QString::fromStdString(error);
        warn("VideoProbeFailed", "无法读取视频信息，请重新选择文件");
        return false;
    }
    // The comparison is strict, so a clip of exactly kMaxVideoMs still passes.
    if (info.durationMs > kMaxVideoMs) {
        warn("VideoTooLong", "视频时长不可超过 10 分钟");
        return false;
    }

    const QString bakeFile = temporaryBakeFile();
    VedioFloatPair &placement = geometry.placement;
    KxBakeParams params;
    // The clipping rectangle is what is read from the source and the scale size is what is
    // written, so crop and scaling both end up in the baked pixels.
    params.outputWidth = placement.scaleW;
    params.outputHeight = placement.scaleH;
    params.sourceX = placement.clippingX;
    params.sourceY = placement.clippingY;
    params.sourceWidth = placement.clippingW;
    params.sourceHeight = placement.clippingH;
    params.fps = 24;
    params.startMs = 0;
    params.endMs = 0;
    params.rotation = 0;
    params.decryptionKey = BackgroundVideoKeys::contentKey();
    params.encryptionKey = BackgroundVideoKeys::contentKey();
    params.encryptionIv = BackgroundVideoKeys::keyId();
    params.encryptionKid = BackgroundVideoKeys::bakeKeyId();

    // Starts at -1 so that only a result stored by the worker can read as success.
    std::atomic<int> result{-1};
    std::atomic<int> progress{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    // Both paths are copied out before the thread starts, so the worker never reads m_filePath.
    const std::string source = m_filePath.toStdString();
    const std::string destination = bakeFile.toStdString();
    // The lambda captures these locals by reference, so the thread must be joined before the
    // function leaves their scope.
    std::thread worker([&] {
        std::string bakeError;
        const int ret = KxVideoDecoder::bake(
            source, destination, params, [&progress](int percent) { progress.store(percent); }, cancel, &bakeError);
        result.store(ret);
        if (ret != 0)
            qWarning() << "operator()" << __LINE__ << "BakeVideo: failed, ret=" << ret
                       << QString::fromStdString(bakeError);
        // Stored last: once the loop sees done, the result is already final.
        done.store(true);
    });

    {
        QProgressDialog dialog(LanguageUtilities::text("ProcessingVideo...", QString::fromUtf8("正在处理视频...")),
                               LanguageUtilities::text("Cancel", QString::fromUtf8("取消")), 0, 100);
        dialog.setWindowTitle(KXCoreConfiguration::getSoftwareName());
        dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
        dialog.setModal(true);
        // Without these two settings the dialog would reset and hide itself at 100 percent,
        // although the worker may still be finishing.
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setValue(0);
        dialog.show();
        while (!done.load()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (bakeObserver())
                bakeObserver()(dialog);
            // Cancelling only raises the flag. The loop goes on until the worker reports done, so
            // the output file is not removed while the bake is still writing it.
            if (dialog.wasCanceled())
                cancel.store(true);
            dialog.setValue(progress.load());
            QThread::msleep(15);
        }
        worker.join();
        dialog.close();
    }

    const int ret = result.load();
    if (ret != 0) {
        // Whatever the bake left behind is no clip to keep.
        QFile::remove(bakeFile);
        // Code -2 ends without a message; every other failure warns the user. The partial file is
        // removed in both cases.
        if (ret != -2)
            warn("VideoBakeFailed", "视频处理失败，请重新选择文件或重试");
        return false;
    }
    m_filePath = bakeFile;
    // The crop is already in the clip, so the clipping now covers the whole of it: a scale size of
    // 480 by 300 gives the rectangle 0, 0, 480, 300.
    placement.clippingX = 0;
    placement.clippingY = 0;
    placement.clippingW = placement.scaleW;
    placement.clippingH = placement.scaleH;
    placement.devPosX = 0;
    placement.devPosY = (m_keyArea && !m_fullScreen) ? 180 : 0;
    return true;
}

// Expects bakeVideo to have succeeded first: it deletes the file m_filePath names whether or not
// the record is made, so that must be the temporary clip and not the user's own file.
bool KXTolbrinBackGroundStyle::recordVideo(KXDeviceDisplayWidget *view, const ApplyGeometry &geometry)
{
    const QString bakeFile = m_filePath;
    const VedioFloatPair &placement = geometry.placement;
    // The baked clip is copied and recorded before the old background goes: a failed copy
    // leaves the old background, its record and its decoder as they were.
    const QString saved = m_fullScreen ? view->SaveVedioJson_FullScreen(placement, bakeFile, m_fileName)
                                       : view->SaveVedioJson(placement, bakeFile, m_fileName, m_keyArea);
    if (saved.isEmpty()) {
        QFile::remove(bakeFile);
        warn("VideoBakeFailed", "视频处理失败，请重新选择文件或重试");
        return false;
    }
    QFile::remove(bakeFile);

    // A full-screen clip replaces both strips, so records and decoders of both areas are cleared
    // before the one new decoder starts for area 2.
    if (m_fullScreen) {
        view->ClearVedioAndStaticBackGroundJsonAndUI(true);
        view->StopVideoDecoderThreadAndDelete(true);
        view->ClearVedioAndStaticBackGroundJsonAndUI(false);
        view->StopVideoDecoderThreadAndDelete(false);
        view->startBackgroundDecoder(saved, 2, placement);
        return true;
    }
    // The strip's still pictures go; its video record is the one just made.
    const QString area = m_keyArea ? QStringLiteral("Top") : QStringLiteral("Bottom");
    // For the key area the names are TopPixMap_UI and TopPixMap_DEV, otherwise BottomPixMap_UI and
    // BottomPixMap_DEV.
    view->clearBackgroundRecords({area + QStringLiteral("PixMap_UI"), area + QStringLiteral("PixMap_DEV")});
    view->SendClear_BackGround(m_keyArea ? 1 : 0, m_controller.data());
    // The area's old decoder is stopped before the new one starts, so the two do not run for the
    // same strip together.
    view->StopVideoDecoderThreadAndDelete(m_keyArea);
    applySharingRule(view, m_keyArea ? 1 : 0);
    view->startBackgroundDecoder(saved, m_keyArea ? 1 : 0, placement);
    return true;
}
