// JorskShowWidget: the scene overview, a carousel of the device's scenes drawn over the
// whole screen, from which the user switches scenes on the device itself.
#include "screendevices/jorsk/jorskshowwidget.h"

#include "common/languageutilities.h"
#include "model/actiondata.h"
#include "model/profiledata.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>

// Turns a device pixel into a panel point and keeps it inside the panel, so a touch on the very
// edge still hits. At scale 2 and a width of 960, x = 1919 gives 959.5, which is limited to 959.
// Without a panel the result is (-1, -1).
QPoint JorskShowWidget::sceneOverviewPointFromDevice(const QPoint &point) const
{
    if (!sceneOverviewPanel)
        return QPoint(-1, -1);
    return QPoint(std::clamp(roundHalfAway(point.x() / displayScale), 0, sceneOverviewPanel->width() - 1),
                  std::clamp(roundHalfAway(point.y() / displayScale), 0, sceneOverviewPanel->height() - 1));
}

// Sketches a scene from its stored data without loading it into the slots. It works in widget
// units, like the real screen divided by displayScale. The current flag matters only for the
// choice of a fallback background.
QImage JorskShowWidget::sceneThumbnail(const ProfileData &scene, bool current) const
{
    const int W = std::max(1, roundHalfAway(1920 / displayScale));
    const int H = std::max(1, roundHalfAway(deviceImageHeight() / displayScale));
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(QStringLiteral("#102329")));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const QJsonObject manifest = scene.manifest.object();
    const QString name = manifest.value(QStringLiteral("TopPixMap_UI")).toString();
    QImage picture;
    if (!name.isEmpty()) {
        // Only files inside the scene's folder: a manifest from elsewhere names no other file.
        const QString root = QDir::cleanPath(QFileInfo(scene.folderPath).absoluteFilePath());
        const auto inside = [&root](const QString &path) {
            const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            // The slash keeps out neighbours whose names merely begin alike: with the root /a/b,
            // the path /a/bc/x.png does not match. Parts such as ".." are resolved by cleanPath
            // before the comparison.
            return clean.startsWith(root + QLatin1Char('/'));
        };
        QStringList candidates;
        if (QFileInfo(name).isAbsolute())
            candidates << name;
        candidates << QDir(scene.folderPath).filePath(name) << QDir(scene.folderPath).filePath(QStringLiteral("Images/") + name);
        // The first candidate that lies inside the folder and can be read wins: the absolute name,
        // then the name in the folder, then the one under Images. If none loads, the default
        // background is used.
        for (const QString &candidate : std::as_const(candidates)) {
            if (!inside(candidate))
                continue;
            const QImage loaded(candidate);
            if (!loaded.isNull()) {
                picture = loaded;
                break;
            }
        }
        if (picture.isNull())
            picture = defaultBackground();
    } else {
        picture = defaultBackground();
    }
    // Reached without a picture only if the default could not be loaded either; the current scene
    // can then borrow the background in use.
    if (picture.isNull() && current)
        picture = backgroundFrame;
    if (!picture.isNull())
        painter.drawImage(0, 0, coverScaled(picture, QSize(W, H)));
    painter.fillRect(image.rect(), QColor(8, 19, 24, 28));

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(241, 244, 241));
    painter.drawText(QRect(9, 4, 210, 25), Qt::AlignLeft | Qt::AlignVCenter, greetingText());
    const QRect pill((W - 112) / 2, 4, 112, 24);
    painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
    painter.setBrush(QColor(18, 47, 60, 70));
    painter.drawRoundedRect(pill, 12, 12);
    painter.setPen(QColor(238, 242, 238));
    painter.drawText(pill, Qt::AlignCenter, middleViewNames().join(QStringLiteral("   ")));
    painter.setBrush(QColor(244, 239, 229, 22));
    painter.setPen(QPen(QColor(255, 255, 255, 48), 1));
    painter.drawEllipse(QRect(W - 32, 6, 18, 18));

    // These values stand for a scene without a card list record.
    int view = 0;
    QList<int> weights{2, 2, 1, 1};
    for (const ActionData &record : scene.getActionDataList()) {
        if (record.coordinates != QLatin1String("jorskV2CardList"))
            continue;
        const QJsonValue storedView = record.Settings.value(QStringLiteral("activeView"));
        const QJsonValue storedLayout = record.Settings.value(QStringLiteral("cardLayout"));
        // Clamped like in loadLayoutData, so a stray number still gives a drawable layout. The
        // stored layoutVersion is not looked at here.
        view = std::clamp(storedView.isDouble() ? storedView.toInt() : 0, 0, 2);
        weights = defaultCardWeights(std::clamp(storedLayout.isDouble() ? storedLayout.toInt() : 2, 0, 4));
        break;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 58), 1));
    painter.setBrush(QColor(31, 63, 69, 86));
    const int cardsHeight = H < 80 ? 1 : H - 78;
    if (view == 2) {
        painter.drawRoundedRect(QRect(7, 35, W < 16 ? 1 : W - 14, cardsHeight), 9, 9);
    } else {
        // View 1 is drawn as six equal cards whatever the stored layout; view 2 above is one
        // single area.
        if (view == 1)
            weights = {1, 1, 1, 1, 1, 1};
        int total = 0;
        for (int weight : std::as_const(weights))
            total += weight;
        total = std::max(1, total);
        // One unit is the width of a card of weight 1, with gaps of 4 between cards. For W = 960
        // and weights 2, 2, 1, 1 the total is 6 and the unit (960 - 24 - 10) / 6 = 154.
        const int unit = (std::max(W, 15) - 4 * total - 10) / total;
        int x = 7;
        for (int i = 0; i < weights.size(); ++i) {
            const int weight = weights.at(i);
            // A heavier card also spans the gaps it covers: weight 2 gives 8 + 308 - 4 = 312. The
            // last card takes what is left, so the rounding loss does not show at the right
            // margin: at W = 960 it starts at 797 and is 156 wide instead of 154.
            const int width = i + 1 < weights.size() ? std::max(1, weight) * 4 + weight * unit - 4 : W - x - 7;
            painter.drawRoundedRect(QRect(x, 35, width, cardsHeight), 9, 9);
            x += width + 4;
        }
    }
    // The key row sits below the cards with a gap of 4: for H = 240 the cards run from 35 to 197
    // and the keys start at 201.
    const int keyY = H < 80 ? 40 : H - 39;
    // Three panels with gaps of 4: W = 960 gives two of 312, and the last one takes the remaining
    // 314.
    const int k = W < 16 ? -7 / 3 : (W - 22) / 3;
    painter.drawRoundedRect(QRect(7, keyY, k, 30), 7, 7);
    painter.drawRoundedRect(QRect(7 + k + 4, keyY, k, 30), 7, 7);
    painter.drawRoundedRect(QRect(7 + 2 * (k + 4), keyY, W - 14 - 2 * (k + 4), 30), 7, 7);
    return image;
}

// Builds the carousel afresh at each opening, so scenes added or renamed since are picked up. The
// folder and current lists share their index with the captions and thumbnails, and
// activateSceneOverviewTarget relies on that.
void JorskShowWidget::showSceneOverview()
{
    if (sceneOverviewVisible)
        return;
    // The pull-down panel is closed first, including one caught halfway through a gesture, so the
    // two overlays are not open together.
    if (pullDownOpen || pullDownProgress > 0.001) {
        pullDownGesture = false;
        pullDownOpen = false;
        setPullDownProgress(0);
    }
    KXProfileManager *store = KXProfileManager::instance();
    const QList<ProfileInformation> scenes = store->getDeviceSerialNumberProfileNameList(modelKey, serialNumber);
    overviewSceneFolders.clear();
    overviewSceneIsCurrent.clear();
    QStringList captions;
    QList<QImage> thumbnails;
    for (const ProfileInformation &scene : scenes) {
        const ProfileData data = store->getProfileData(scene.folderName, scene.folderPath);
        // Cleaned paths are compared, so a trailing or doubled slash does not hide the current
        // scene.
        const bool current = QDir::cleanPath(scene.folderPath) == QDir::cleanPath(mainProfilePath);
        // The caption falls back from the listed name to the one in the scene's data and then to
        // the folder name without its last suffix, so "Work.scene" would read "Work".
        QString caption = scene.Name.trimmed();
        if (caption.isEmpty())
            caption = data.Name.trimmed();
        if (caption.isEmpty())
            caption = QFileInfo(scene.folderName).completeBaseName();
        if (current)
            caption += QString::fromUtf8(" · ") + LanguageUtilities::text("JorskCurrentScene", "当前");
        captions.append(caption);
        thumbnails.append(sceneThumbnail(data, current));
        overviewSceneFolders.append(scene.folderName);
        overviewSceneIsCurrent.append(current);
    }
    if (!sceneOverviewPanel)
        return;
    sceneOverviewPanel->setScenes(captions, thumbnails, overviewSceneIsCurrent);
    // This flag, not the widget's own visibility, makes getDeviceImage draw the overview.
    sceneOverviewVisible = true;
    sceneOverviewPanel->show();
    sceneOverviewPanel->raise();
    markOverlayChanged();
}

// Drops a press still held in the panel so that it does not carry over into the next opening.
// Calling it while closed does nothing.
void JorskShowWidget::closeSceneOverview()
{
    if (!sceneOverviewVisible)
        return;
    sceneOverviewVisible = false;
    if (sceneOverviewPanel) {
        sceneOverviewPanel->clearPress();
        sceneOverviewPanel->hide();
    }
    markOverlayChanged();
}

// Selecting takes two steps. With scene 0 in front, target 2 only brings scene 2 to the front;
// target 2 again closes the overview and asks for the switch. The current scene just closes it,
// and a target outside the list is ignored.
void JorskShowWidget::activateSceneOverviewTarget(int target)
{
    if (!sceneOverviewPanel || !sceneOverviewVisible)
        return;
    const int count = int(overviewSceneFolders.size());
    if (target == JorskSceneOverviewPanel::kBackButton) {
        closeSceneOverview();
        return;
    }
    if (target < 0 || target >= count)
        return;
    if (target == sceneOverviewPanel->currentIndex) {
        // Folder and flag are read before closing, and the signal goes out last, when the overview
        // is already marked as closed.
        const QString folder = overviewSceneFolders.at(target);
        const bool current = overviewSceneIsCurrent.value(target);
        closeSceneOverview();
        if (!current)
            emit sigSwitchProfile(modelKey, folder, serialNumber);
        return;
    }
    sceneOverviewPanel->currentIndex = std::clamp(target, 0, std::max(0, count - 1));
    // A shift left over from dragging is dropped, so the chosen scene is not shown off its place.
    if (std::abs(sceneOverviewPanel->dragOffset) > 1e-12)
        sceneOverviewPanel->dragOffset = 0;
    sceneOverviewPanel->update();
    markOverlayChanged();
}
