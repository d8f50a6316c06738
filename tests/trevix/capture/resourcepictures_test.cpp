#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <gtest/gtest.h>

// The check script (trevix_resource_pictures) makes sure every picture name of the sources is
// in a .qrc; here every picture the program carries must also decode, so no name the code
// uses ends in an empty icon.
TEST(ResourcePictures, EveryCarriedPictureDecodes)
{
    const QStringList suffixes{"png", "jpg", "jpeg", "gif", "svg", "ico", "bmp"};
    QStringList broken;
    int checked = 0;
    QDirIterator it(QStringLiteral(":/images"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        if (!suffixes.contains(QFileInfo(name).suffix().toLower()))
            continue;
        ++checked;
        QImageReader reader(name);
        if (reader.read().isNull())
            broken << name + QStringLiteral(": ") + reader.errorString();
    }
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

TEST(ResourcePictures, PicturesNamedByTheInspectorsAndToolbarsLoad)
{
    for (const char *name : {":/images/select_icon.png", ":/images/select_icon_969696.png", ":/images/setting.png",
                             ":/images/selectFile_icon_969696.png", ":/images/selectFolder_icon.png",
                             ":/images/LorvaBoard_cn.gif", ":/images/Lorva_caclu-ca/caclu5.png",
                             ":/images/Lorva_caclu-dig/caclu1.png", ":/images/qq_QR_code_parnox.jpg",
                             ":/images/Jorsk/JorskDefaultBackground.png", ":/images/knob_levo2.png"}) {
        const QImage picture(QString::fromLatin1(name));
        EXPECT_FALSE(picture.isNull()) << name;
    }
}
