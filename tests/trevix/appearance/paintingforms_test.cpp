// The painting parameter forms: every field the AI image page finds by object name, with its
// type, range and default; the collapsible style-reference section; the picked picture.
#include "englishinterface.h"
#include "appearance/controlnetargswidget.h"
#include "appearance/imagecropperdialog.h"
#include "appearance/paintingforms.h"
#include "appearance/paintingpicturepicker.h"
#include "appearance/stylereferenceargswidget.h"
#include "appearance/volcenginepaintingcommonxlproi2i.h"
#include "appearance/volcenginepaintingseededit.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

// Expects a line edit with this text as its default; Text{} expects an empty one.
struct Text
{
    QString value;
};
struct Integer
{
    // The default, then both bounds, which are themselves allowed values.
    int value, minimum, maximum;
};
// Expects a double spin box. Only the default differs between rows; range, decimals and step are
// the same for each and stand in expectField.
struct Decimal
{
    double value;
};
// Expects a check box that starts unchecked, so there is no value to give.
struct Unchecked
{
};
using Field = std::variant<Text, Integer, Decimal, Unchecked>;

struct Row
{
    const char *objectName;
    Field field;
};

// One form: the name it is created by, its title, the fields it must have and the names it must
// not have.
struct FormCase
{
    const char *objectName;
    const char *title;
    QList<Row> rows;
    // Names findChild must not find in this form, which tells the forms apart where their fields
    // overlap.
    QStringList absent;
};

// The three rows each form below starts with. The seed's default of -1 is also its minimum.
const QList<Row> kCommonRows = {{"promptInputObj", Text{}},
                                {"seedInputObj", Integer{-1, -1, 100}},
                                {"returnUrlCheckBoxObj", Unchecked{}}};

QList<FormCase> formCases()
{
    return {
        {"commonT2IWidgetObj",
         "Common2L_T2I",
         kCommonRows + QList<Row>{{"req_schedule_conf_InputObj", Text{"general_v20_9B_rephraser"}},
                                  {"scaleInputObj", Decimal{3.5}},
                                  {"ddim_stepsInputObj", Integer{16, 0, 99}},
                                  {"useSrCheckBoxObj", Unchecked{}}},
         {"controlnetArgsWidgetPageObj", "styleReferenceArgsWidgetPageObj"}},
        {"commonI2IWidgetObj",
         "CommonXLProI2I",
         kCommonRows + QList<Row>{{"scaleInputObj", Decimal{7.0}},
                                  {"ddim_stepsInputObj", Integer{20, 0, 99}},
                                  {"controlnetArgsCheckboxObj", Unchecked{}},
                                  {"typeLabelInputObj", Text{"depth"}},
                                  {"strengthLabelInputObj", Decimal{0.4}},
                                  {"binary_data_indexInputObj", Integer{0, 0, 99}},
                                  {"styleReferenceArgsCheckboxObj", Unchecked{}},
                                  {"id_weightInputObj", Decimal{0.2}},
                                  {"style_weightInputObj", Decimal{0.0}},
                                  {"binary_data_indexSRInputObj", Integer{0, 0, 99}}},
         {"req_schedule_conf_InputObj", "useSrCheckBoxObj"}},
        {"seedEditWidgetObj",
         "SeedEdit",
         kCommonRows + QList<Row>{{"scaleInputObj", Decimal{0.5}}},
         {"ddim_stepsInputObj", "req_schedule_conf_InputObj", "controlnetArgsWidgetPageObj"}},
    };
}

// An ASSERT here returns from this function only, so after a missing field the caller still goes
// on to the next row.
void expectField(QWidget *form, const Row &row)
{
    const QString name = QLatin1String(row.objectName);
    SCOPED_TRACE(row.objectName);
    // get_if gives null unless the row holds that type. Unchecked is the one left for the final
    // else, so a new field type needs a branch before it.
    if (const auto *text = std::get_if<Text>(&row.field)) {
        auto *edit = form->findChild<QLineEdit *>(name);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), text->value);
    } else if (const auto *integer = std::get_if<Integer>(&row.field)) {
        auto *box = form->findChild<QSpinBox *>(name);
        ASSERT_TRUE(box);
        // The default is read first, because the range checks below leave the box at its maximum.
        EXPECT_EQ(box->value(), integer->value);
        EXPECT_EQ(box->minimum(), integer->minimum);
        EXPECT_EQ(box->maximum(), integer->maximum);
        // Values outside the range are refused: the box keeps its bounds.
        box->setValue(integer->minimum - 1);
        // For the seed box, setting -2 gives -1 here, and setting 101 gives 100 below.
        EXPECT_EQ(box->value(), integer->minimum);
        box->setValue(integer->maximum + 1);
        EXPECT_EQ(box->value(), integer->maximum);
    } else if (const auto *decimal = std::get_if<Decimal>(&row.field)) {
        auto *box = form->findChild<QDoubleSpinBox *>(name);
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->value(), decimal->value);
        EXPECT_DOUBLE_EQ(box->minimum(), 0.0);
        // The range 0.0 to 99.99, two decimals and a step of 1.0 are what Qt gives a new
        // QDoubleSpinBox, so a form that sets its own limits fails here.
        EXPECT_DOUBLE_EQ(box->maximum(), 99.99);
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_DOUBLE_EQ(box->singleStep(), 1.0);
    } else {
        auto *box = form->findChild<QCheckBox *>(name);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked());
    }
}

// One flat colour, so whatever part the cropper keeps still has that colour. A failed save is
// reported, but the path is returned all the same.
QString writePicture(const QString &name, QColor colour)
{
    const QString path = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path));
    return path;
}

class PictureForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PaintingPicturePicker::setFileChooser([this](QWidget *, const QString &title, const QString &, const QString &filter) {
            titles << title;
            filters << filter;
            // Read at the moment of the call, so a test can change the answer between two clicks.
            // An empty string means no file was picked.
            return chosen;
        });
        ImageCropperDialog::setRunner([this](ImageCropperDialogPrivate *dialog) {
            // Counted before the button is clicked, so a cancelled crop counts as well; the count
            // shows whether a pick got as far as the cropper.
            ++crops;
            (confirm ? dialog->okButton() : dialog->cancelButton())->click();
        });
    }
    void TearDown() override
    {
        // Both functions hold a pointer to this fixture, which is destroyed after the test, so
        // they must not stay installed.
        PaintingPicturePicker::setFileChooser({});
        ImageCropperDialog::setRunner({});
    }

    QString chosen;
    bool confirm = true;
    int crops = 0;
    QStringList titles, filters;
};

} // namespace

TEST(PaintingForms, EachFormHoldsItsFieldsByObjectNameWithTheirDefaults)
{
    for (const FormCase &c : formCases()) {
        SCOPED_TRACE(c.objectName);
        std::unique_ptr<QWidget> form(PaintingForms::create(QLatin1String(c.objectName), nullptr));
        ASSERT_TRUE(form);
        // A child of a hidden window is never visible, so without this the collapsed check below
        // would pass for an open section too.
        form->show();
        const QList<QLabel *> labels = form->findChildren<QLabel *>();
        ASSERT_FALSE(labels.isEmpty());
        // The title has to be the first label findChildren returns, so a label placed before it
        // breaks this check.
        EXPECT_EQ(labels.first()->text(), QLatin1String(c.title));
        EXPECT_TRUE(labels.first()->alignment() & Qt::AlignHCenter);
        for (const Row &row : c.rows)
            expectField(form.get(), row);
        for (const QString &name : c.absent)
            EXPECT_FALSE(form->findChild<QWidget *>(name)) << name.toStdString();
        // No picture before a pick. This holds as well for a form without the property, since an
        // invalid QVariant turns into an empty string.
        EXPECT_EQ(form->property("pictureText").toString(), QString());
        // The two argument sections of the image form start collapsed.
        for (const char *field : {"typeLabelInputObj", "id_weightInputObj"}) {
            // Forms without these sections give null here and are passed over; the row checks
            // already demand the fields where they belong.
            if (QWidget *hidden = form->findChild<QWidget *>(QLatin1String(field))) {
                EXPECT_FALSE(hidden->isVisible()) << field;
            }
        }
    }
    // An unknown name gives null, not an empty form.
    EXPECT_EQ(PaintingForms::create(QStringLiteral("otherWidgetObj"), nullptr), nullptr);
}

TEST(PaintingForms, TheStyleReferenceSectionShowsOnlyWhileCheckedAndKeepsItsValues)
{
    // Declared before the widget, so it is in place while the widget is built and is destroyed
    // after it.
    const EnglishInterface english;
    StyleReferenceArgsWidget widget;
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("Style Reference Parameters"));
    widget.show();
    auto *check = widget.findChild<QCheckBox *>(QStringLiteral("styleReferenceArgsCheckboxObj"));
    auto *idWeight = widget.findChild<QDoubleSpinBox *>(QStringLiteral("id_weightInputObj"));
    ASSERT_TRUE(check && idWeight);
    EXPECT_EQ(check->text(), QStringLiteral("StyleReferenceArgs"));
    // Texts of the labels visible right now, in child order. The check box is no QLabel, so its
    // own text does not appear.
    const auto shown = [&] {
        QStringList texts;
        for (QLabel *label : widget.findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        return texts;
    };
    EXPECT_TRUE(shown().isEmpty());
    check->setChecked(true);
    EXPECT_EQ(shown(), (QStringList{"id_weight:", "style_weight:", "binary_data_indexSR:"}));
    EXPECT_TRUE(idWeight->isVisible());
    // Set while the section is open and read again at the end, after it has been hidden.
    idWeight->setValue(0.7);
    check->setChecked(false);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(idWeight->isVisible());
    // Qt's isChecked() is true for a partly checked box as well, so a section that went by
    // isChecked() would open here.
    check->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(idWeight->isVisible()) << "only the checked state shows the arguments";
    EXPECT_DOUBLE_EQ(idWeight->value(), 0.7);
}

TEST_F(PictureForms, OpenFileStoresTheCroppedPictureAsPngBase64AndAFailedPickClearsIt)
{
    volcenginePaintingCommonXLProI2I i2i;
    volcenginePaintingSeedEdit seedEdit;
    const QString red = writePicture(QStringLiteral("red.png"), Qt::red);
    // The name says PNG but the content is text, so the file can be picked but not read as a
    // picture.
    const QString junk = TestEnvironment::currentHome() + QStringLiteral("/junk.png");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    // Both forms offer the same button text and the same pictureText property, so one loop body
    // serves for both.
    for (QWidget *form : {static_cast<QWidget *>(&i2i), static_cast<QWidget *>(&seedEdit)}) {
        SCOPED_TRACE(form->metaObject()->className());
        QPushButton *open = nullptr;
        // Found by its text, which stays English although the dialog title further down is
        // Chinese.
        for (QPushButton *button : form->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Open file"))
                open = button;
        ASSERT_TRUE(open);
        // Reads the property afresh on each call, so it shows the state after the latest click.
        const auto picture = [form] { return form->property("pictureText").toString(); };

        chosen = red;
        confirm = true;
        open->click();
        const QByteArray png = QByteArray::fromBase64(picture().toLatin1());
        EXPECT_TRUE(png.startsWith("\x89PNG")) << "PNG bytes, base64 with padding";
        const QImage decoded = QImage::fromData(png, "PNG");
        ASSERT_FALSE(decoded.isNull());
        // The size after cropping is left open, so the check takes the middle pixel of whatever
        // came back.
        EXPECT_EQ(decoded.pixelColor(decoded.width() / 2, decoded.height() / 2), QColor(Qt::red));
        // The test program runs in the default language.
        EXPECT_EQ(titles.constLast(), QStringLiteral("选择文件"));
        EXPECT_EQ(filters.constLast(), QStringLiteral("图像 (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.mbg)"));

        // Each way of not getting a picture leaves none, not the earlier one.
        struct Miss
        {
            QString file;
            bool confirm;
            // How often the cropper is expected to run for this miss alone.
            int crops;
        };
        // No file and an unreadable file both end before the cropper, hence 0 runs; a readable
        // picture with Cancel reaches it once.
        for (const Miss &miss : {Miss{QString(), true, 0}, Miss{junk, true, 0}, Miss{red, false, 1}}) {
            open->click(); // a good pick first, so each miss has a picture to lose
            ASSERT_FALSE(picture().isEmpty());
            chosen = miss.file;
            confirm = miss.confirm;
            // Taken after the good pick, which ran the cropper itself, so the difference covers
            // the miss only.
            const int before = crops;
            open->click();
            EXPECT_TRUE(picture().isEmpty()) << miss.file.toStdString() << " confirm " << miss.confirm;
            EXPECT_EQ(crops - before, miss.crops);
            // Back to a pick that works, because the next round starts with one.
            chosen = red;
            confirm = true;
        }
    }
}
