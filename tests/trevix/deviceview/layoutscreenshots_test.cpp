// One model of every family, shown and grabbed: every key lies inside the view, no two keys
// overlap.
#include "layoutfixture.h"

#include "devicemodels/deviceorigintype.h"

#include <QApplication>
#include <QDir>

namespace {

// Assembles each listed model's view, shows it at one fixed size and checks the key rectangles in
// the view's coordinates. The checks run in any case, while pictures are saved only if
// TREVIX_SCREENSHOT_DIR names a folder. That folder has to exist already, since nothing here
// creates it.
QStringList onePerFamily()
{
    return {QStringLiteral("VelkorV3"),   QStringLiteral("Tazmer"),        QStringLiteral("FendolV3"),
            QStringLiteral("Trevix[VelkorS]"), QStringLiteral("Grelp"),    QStringLiteral("Treggo-1"),
            QStringLiteral("Marvek"),     QStringLiteral("Sorvand"),       QStringLiteral("Orvo-Tebbin"),
            QStringLiteral("Pilvane"),    QStringLiteral("Orvo-Pirrel"),   QStringLiteral("PirrelPro"),
            firstModelOf(OriginVarnok),   QStringLiteral("Nevrok"),        QStringLiteral("Orvo-Dresk"),
            QStringLiteral("Wolvin"),     QStringLiteral("Orvo-Lorva"),    QStringLiteral("DunvelV3"),
            firstModelOf(OriginObrech),   QStringLiteral("TULKARO"),       QStringLiteral("TazmerMini"),
            QStringLiteral("Orvo-Hadrix-KeyPad")};
}

} // namespace

TEST(DeviceViewScreenshots, EveryFamilyShowsItsKeysWithoutOverlap)
{
    const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    for (const QString &model : onePerFamily()) {
        SCOPED_TRACE(model.toStdString());
        auto view = assembledView(model);
        view->resize(1100, 720);
        view->show();
        // Lets pending layout and resize events run before the key positions are read.
        QApplication::processEvents();
        const QImage shot = view->grab().toImage();
        // Other characters than letters and digits become underscores: Trevix[VelkorS] is saved as
        // Trevix_VelkorS_.png.
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QString(model).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_")) + QStringLiteral(".png")));

        QList<QRect> rects;
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (key->isHidden())
                continue;
            // Keys may sit in nested widgets, so their own positions are not comparable until
            // mapped to the view.
            const QRect rect(key->mapTo(view.get(), QPoint(0, 0)), key->size());
            EXPECT_TRUE(view->rect().contains(rect)) << rect.x() << "," << rect.y();
            for (const QRect &other : rects)
                EXPECT_FALSE(rect.intersects(other)) << rect.x() << "," << rect.y();
            // Added after the comparison, so each pair is checked once and no key against itself.
            rects.append(rect);
        }
        // Hidden keys were skipped above, so equal counts also prove that no key is hidden.
        EXPECT_EQ(rects.size(), view->getActionCanvasLabelListRef().size());
    }
}
