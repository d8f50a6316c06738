// The real burnlet program as a user runs it: options, commands, listings, statuses and the
// image upgrade over a pseudo-terminal whose other end is the simulated device.
#include "aicimagebuilder.h"
#include "simuartlink.h"
#include "smallfilesystem.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

struct ProcessRun
{
    int status = -1;
    std::string out;
};

class BurnletCliTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    ProcessRun burnlet(const QStringList &args, int timeoutMs = 60000, const QString &simulatedBus = QString())
    {
        QProcess process;
        if (!simulatedBus.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("TREVIX_SIMULATED_USB_BUS", simulatedBus);
            process.setProcessEnvironment(environment);
        }
        process.setWorkingDirectory(workingDirectory.isEmpty() ? dir.path() : workingDirectory);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(qEnvironmentVariable("TREVIX_TEST_BINARY_DIR") + "/burnlet/burnlet", args);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(process.waitForFinished(timeoutMs));
        ProcessRun run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAll().toStdString();
        return run;
    }

    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    void write(const char *name, const std::vector<std::uint8_t> &bytes)
    {
        ASSERT_TRUE(AicImageBuilder::write(file(name).toStdString(), bytes));
    }

    QByteArray read(const char *name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString workingDirectory; // the run's current folder; the test's folder when empty
};

class BurnletUartTest : public BurnletCliTest
{
protected:
    void SetUp() override
    {
        BurnletCliTest::SetUp();
        port = QString::fromStdString(link.slavePath());
    }

    void TearDown() override { link.stop(); }

    // The device end starts with the first run, after the test has set the device up.
    ProcessRun onDevice(QStringList args)
    {
        if (!linkStarted) {
            link.start();
            linkStarted = true;
        }
        args.prepend(port);
        args.prepend("-u");
        return burnlet(args);
    }

    SimAicDevice aic;
    SimUartLink link{&aic};
    bool linkStarted = false;
    QString port;
};

void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
}

QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool has(const ProcessRun &run, const std::string &text)
{
    return run.out.find(text) != std::string::npos;
}

const auto kSpl = AicImageBuilder::pattern(3000, 31);
const auto kKernel = AicImageBuilder::pattern(70000, 32);
const auto kApp = AicImageBuilder::pattern(2000, 33);

} // namespace

TEST_F(BurnletCliTest, StatusesWithoutADevice)
{
    struct Case {
        QStringList args;
        int status;
        const char *text;
    };
    const Case cases[] = {
        {{}, 0, "ArtInChip Upgrade Command Line Tool"},
        {{"-h"}, 0, "Usage: Burnlet options command arguments..."},
        {{"--bogus"}, 1, "  -u, --uart COM<ID>                     Use specific uart upgrade com port"},
        {{"?"}, 0, "e.g.: Burnlet image xx.img kernel,rootfs"},
        {{"-d", "1"}, 1, "busnum:portnum format error."},
        {{"-d", "1:1-2-3-4-5-6-7-8", "readl", "0"}, 1, "Invalid arguments."},
        {{"-d", "1:300", "readl", "0"}, 1, "Port number 300 is out of range: it runs from 1 to 255."},
        {{"-d", "1:1", "-u", "COM3"}, 0, "Wrong options combination."},
        {{"-d", "1:1", "-b", "921600"}, 0, "Wrong options combination."},
        {{"-d", "1:1-2-3", "readl", "0"}, 1, "Open upg device failed."},
        {{"-l"}, 0, "No usbupg device is found."},
        {{"log"}, 255, "Command 'log' not found!"},
        {{"-u", "/nonexistent/tty", "readl", "0"}, 1, "Open upg device failed, h = 0x0"},
        {{"-u", QString(200, 'x'), "readl", "0"}, 1, "Invalid arguments."},
        {{"-i", "fw.img", "extra"}, 1, "Invalid arguments."},
        {{"-i", "missing.img"}, 1, "Cannot open file missing.img"},
    };
    for (const Case &c : cases) {
        const ProcessRun run = burnlet(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, c.text)) << c.args.join(' ').toStdString() << "\n" << run.out;
    }
}

// The program on the simulated USB bus Flashwright uses: the shared boot loader in its boot
// ROM, which leaves the bus after the updater and comes back on the same port.
TEST_F(BurnletCliTest, BurnsAnImageOverTheSimulatedUsbBus)
{
    const QString bus = "aic-usb@1:2?hwinfo=108&tags=continue";
    const ProcessRun listed = burnlet({"-l"}, 60000, bus);
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed, "1:2")) << listed.out;

    write("fw.img", AicImageBuilder::build({{"image.updater.spl", kSpl, "run"},
                                            {"image.target.spl", kSpl},
                                            {"image.target.kernel", kKernel},
                                            {"image.target.app", kApp}}));
    const ProcessRun burnt = burnlet({"image", file("fw.img")}, 120000, bus);
    EXPECT_EQ(burnt.status, 0) << burnt.out;
    for (const char *name : {"image.updater.spl", "image.target.spl", "image.target.kernel", "image.target.app"})
        EXPECT_TRUE(has(burnt, std::string("Upgrade fwc: ") + name)) << name << burnt.out;
    EXPECT_TRUE(has(burnt, "successfully!")) << burnt.out;

    // A damaged record of the last component: nothing is sent at all.
    auto damaged = AicImageBuilder::build({{"image.updater.spl", kSpl, "run"}, {"image.target.app", kApp}});
    damaged[AicImageBuilder::metaOffset(1)] = 'X';
    write("damaged.img", damaged);
    const ProcessRun refused = burnlet({"image", file("damaged.img")}, 60000, bus);
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_TRUE(has(refused, "refuse partial burn")) << refused.out;
    EXPECT_FALSE(has(refused, "Upgrade fwc:")) << refused.out;
}

TEST_F(BurnletCliTest, ErrorLinesCarryTheirPaddedPlace)
{
    const ProcessRun run = burnlet({"-d", "1"});
    EXPECT_NE(run.out.find("[ERROR ]: __set_usbupg_device()"), std::string::npos) << run.out;
    const std::size_t prefix = run.out.find("__set_usbupg_device()");
    EXPECT_EQ(run.out.substr(prefix + 40, 29), "busnum:portnum format error.\n");
    EXPECT_EQ(run.out.substr(prefix + 40 + 29, 1), "\n"); // the message's own line break adds one
}

TEST_F(BurnletCliTest, ShowsAndExtractsAnImage)
{
    write("fw.img", AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.app", kApp}}));
    ProcessRun run = burnlet({"-i", "fw.img"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(has(run, "Image file: fw.img\nImage header:\n"));
    EXPECT_TRUE(has(run, "\tname       : image.target.app\n"));

    run = burnlet({"--extract", "fw.img"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(run, "Extracting from image file: fw.img\n"));
    EXPECT_EQ(read("image.target.kernel"), QByteArray(reinterpret_cast<const char *>(kKernel.data()), int(kKernel.size())));

    write("evil.img", AicImageBuilder::build({{"../evil.bin", kApp}}));
    run = burnlet({"-e", "evil.img"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).absoluteFilePath("../evil.bin")));
}

// Files that are no whole image: -i, -e and image refuse each with its reason and status 1,
// and -e writes no component of them.
TEST_F(BurnletCliTest, FilesThatAreNoWholeImageAreRefusedWithTheirReason)
{
    const auto image = AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.data", kApp}});
    auto truncated = image;
    truncated.resize(truncated.size() - 1000);
    // The data's meta says it is larger than what the file holds after it.
    auto overrun = image;
    const std::size_t sizeField = AicImageBuilder::metaOffset(1) + 140;
    overrun[sizeField] = 0xFF;
    overrun[sizeField + 1] = 0xFF;
    write("truncated.img", truncated);
    write("overrun.img", overrun);
    write("text.img", std::vector<std::uint8_t>(3000, 'x'));
    write("short.img", std::vector<std::uint8_t>(100, 'x'));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.img"));
    const struct
    {
        const char *file;
        const char *reason;
    } cases[] = {
        {"truncated.img", "Error, file size is illegal."},
        {"overrun.img", "Error, component image.target.data (offset 0x11D70, size 0xFFFF) lies outside the image file."},
        {"text.img", "Error, not supported image file."},
        {"short.img", "Error, short.img is not an image file: it is shorter than an image header (2048 bytes)."},
        {"folder.img", "Error, folder.img is a folder, not an image file."},
    };
    for (const auto &c : cases) {
        for (const char *option : {"-i", "-e"}) {
            const ProcessRun run = burnlet({option, c.file});
            EXPECT_EQ(run.status, 1) << option << " " << c.file << "\n" << run.out;
            EXPECT_TRUE(has(run, c.reason)) << option << " " << c.file << "\n" << run.out;
        }
        EXPECT_FALSE(QFile::exists(file("image.target.kernel"))) << c.file;
        EXPECT_FALSE(QFile::exists(file("image.target.data"))) << c.file;
    }
    // image refuses the same files before it looks for a device.
    for (const char *name : {"truncated.img", "overrun.img", "folder.img"}) {
        const ProcessRun run = burnlet({"image", name}, 60000, "aic-usb@1:2?hwinfo=108");
        EXPECT_NE(run.status, 0) << name << "\n" << run.out;
        EXPECT_FALSE(has(run, "Upgrade fwc:")) << name << "\n" << run.out;
    }
}

// A -d position is taken only as bus:port-port-... in decimal digits, within the numbers a
// USB bus and port can have; anything else is refused before a device hears anything, and a
// valid position burns the device there and no other.
TEST_F(BurnletCliTest, ADevicePositionBurnsOnlyTheDeviceItNames)
{
    const QString bus = "aic-usb@1:2?hwinfo=108&tags=continue;aic-usb@1:3?hwinfo=108&tags=continue";
    write("fw.img", AicImageBuilder::build({{"image.updater.spl", kSpl, "run"}, {"image.target.app", kApp}}));
    const char *busRange = "number %1 is out of range: it runs from 1 to 254.";
    const char *portRange = "number %1 is out of range: it runs from 1 to 255.";
    const char *format = "busnum:portnum format error: %1 is not bus:port-port-... in decimal digits.";
    const struct
    {
        const char *position;
        const char *reason;
        const char *number;
    } cases[] = {
        {"255:9", busRange, "255"},
        {"99999999999:9", busRange, "99999999999"},
        {"18446744073709551617:2", busRange, "18446744073709551617"},
        {"257:2", busRange, "257"},
        {"4294967297:2", busRange, "4294967297"},
        {"0:2", busRange, "0"},
        {"1:256", portRange, "256"},
        {"1:2-4294967298", portRange, "4294967298"},
        {"1:0", portRange, "0"},
        {"-1:2", format, "-1:2"},
        {"+1:2", format, "+1:2"},
        {" 1:2", format, " 1:2"},
        {"1:2x", format, "1:2x"},
        {"1:0x2", format, "1:0x2"},
        {"1:", format, "1:"},
        {"1:2-", format, "1:2-"},
        {":2", format, ":2"},
        {"1:9", "Open upg device failed.", ""},
    };
    for (const auto &c : cases) {
        const ProcessRun run = burnlet({"-d", c.position, "image", "fw.img"}, 60000, bus);
        const std::string reason = QString::fromUtf8(c.reason).arg(QString::fromUtf8(c.number)).toStdString();
        EXPECT_EQ(run.status, 1) << c.position << "\n" << run.out;
        EXPECT_TRUE(has(run, reason)) << c.position << "\n" << run.out;
        EXPECT_FALSE(has(run, "Upgrade fwc:")) << c.position << "\n" << run.out;
        EXPECT_FALSE(has(run, "successfully")) << c.position << "\n" << run.out;
    }
    // The updater restarts the boot loader: the run finds it again where -d named it.
    for (const char *position : {"1:3", "001:2"}) {
        const ProcessRun run = burnlet({"-v", "-d", position, "image", "fw.img"}, 120000, bus);
        const std::string where = position == std::string("1:3") ? "Bus:Port 1:3" : "Bus:Port 1:2";
        EXPECT_EQ(run.status, 0) << position << "\n" << run.out;
        EXPECT_TRUE(has(run, where + " maybe was disconnected!")) << position << "\n" << run.out;
        EXPECT_TRUE(has(run, "successfully!")) << position << "\n" << run.out;
    }
}

// An extraction into a folder that runs out of room fails and removes the part of the
// component it could not finish; the components written before it stay whole.
TEST_F(BurnletCliTest, AnExtractionThatRunsOutOfRoomLeavesNoPartOfAComponent)
{
    write("fw.img", AicImageBuilder::build({{"image.target.app", kApp}, {"image.target.kernel", kKernel}}));
    const QString small = dir.filePath("small");
    const SmallFileSystem disk(small.toStdString(), 32, 0);
    if (!disk.failure().empty())
        GTEST_SKIP() << disk.failure();
    workingDirectory = small;
    const ProcessRun run = burnlet({"-e", file("fw.img")});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(has(run, "Error, image.target.kernel could not be written whole: No space left on device; the part "
                         "written is removed."))
        << run.out;
    EXPECT_EQ(readText(small + "/image.target.app"), QByteArray(reinterpret_cast<const char *>(kApp.data()), int(kApp.size())));
    EXPECT_FALSE(QFile::exists(small + "/image.target.kernel"));
}

// What -e and -i do with an image that cannot be taken as it stands (the same soundness image
// asks for), and the runs that did not do what was asked: each says why and ends with a
// failure status, and nothing on disk is written over or added.
TEST_F(BurnletCliTest, ExtractionAndShowingSayWhatIsWrongWithTheImage)
{
    write("twice.img", AicImageBuilder::build({{"image.target.app", kKernel}, {"image.target.app", kApp}}));
    const auto sound = AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.app", kApp}});
    write("fw.img", sound);
    auto damaged = sound;
    damaged.back() ^= 0xFF; // the last byte of the app's data
    write("damaged.img", damaged);
    auto noMagic = sound;
    noMagic[AicImageBuilder::metaOffset(1)] = 'X';
    write("nomagic.img", noMagic);
    write("empty.img", AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.app", {}}}));
    ASSERT_EQ(::mkfifo(file("pipe.img").toLocal8Bit().constData(), 0600), 0);
    writeText(file("image.target.app"), "keep me");

    const char *usage = "Usage: Burnlet options command arguments...";
    const struct
    {
        QStringList args;
        int status;
        const char *text;
    } cases[] = {
        {{"-e", "twice.img"}, 1, "Error, components 1 and 2 are both named image.target.app: the second would be "
                                 "written over the first, so nothing is extracted."},
        {{"-e", "damaged.img"}, 1, "Error, component image.target.app is damaged: CRC 0x"},
        {{"-i", "damaged.img"}, 1, "Error, component image.target.app is damaged: CRC 0x"},
        {{"-e", "nomagic.img"}, 1, "Error, meta record 2 has no META magic: the image is damaged, nothing is extracted."},
        {{"-i", "nomagic.img"}, 1, "Error, meta record 2 has no META magic: the image is damaged, it cannot be burnt."},
        {{"-e", "empty.img"}, 1, "Error, meta record 2 names no component or an empty one: the image is damaged, "
                                 "nothing is extracted."},
        {{"-i", "empty.img"}, 1, "Error, meta record 2 names no component or an empty one: the image is damaged, "
                                 "it cannot be burnt."},
        // The user's own file of a component's name is never written over.
        {{"-e", "fw.img"}, 1, "Error, image.target.app already exists: extracting would write over it, so nothing is "
                              "extracted."},
        {{"-i", "pipe.img"}, 1, "Error, pipe.img is not a plain file, not an image file."},
        {{"-e", "pipe.img"}, 1, "Error, pipe.img is not a plain file, not an image file."},
        {{"-e"}, 1, usage},
        {{"-i"}, 1, usage},
        {{"--extract"}, 1, usage},
        {{"read", "0x40000000", "-1", "out"}, 1, usage},
    };
    for (const auto &c : cases) {
        const ProcessRun run = burnlet(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, c.text)) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_EQ(readText(file("image.target.app")), "keep me") << c.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(file("image.target.kernel"))) << c.args.join(' ').toStdString();
    }
    // -i still shows the damaged image before it names the damage.
    const ProcessRun shown = burnlet({"-i", "damaged.img"});
    EXPECT_LT(shown.out.find("\tname       : image.target.app\n"), shown.out.find("is damaged")) << shown.out;
    EXPECT_FALSE(QFile::exists(file("out")));
}

// A component list that names nothing, and a pipe given as the image, are refused before the
// device hears anything.
TEST_F(BurnletCliTest, ImageRefusesAnEmptyComponentListAndAPipe)
{
    const QString bus = "aic-usb@1:2?hwinfo=108&tags=continue";
    write("fw.img", AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.app", kApp}}));
    ASSERT_EQ(::mkfifo(file("pipe.img").toLocal8Bit().constData(), 0600), 0);
    const char *empty = "Error, the component list is empty: name the partitions to burn, separated by ','.";
    const struct
    {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{"image", "fw.img", ""}, empty},
        {{"image", "fw.img", ","}, empty},
        {{"image", "fw.img", "kernel,,app"}, "Error, the component list kernel,,app has an empty name between its commas."},
        {{"image", "fw.img", "kernel,"}, "Error, the component list kernel, has an empty name between its commas."},
        {{"image", "pipe.img"}, "Error, pipe.img is not a plain file, not an image file."},
    };
    for (const auto &c : cases) {
        const ProcessRun run = burnlet(c.args, 60000, bus);
        EXPECT_NE(run.status, 0) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, c.reason)) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_FALSE(has(run, "partition  is not")) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_FALSE(has(run, "Upgrade fwc:")) << c.args.join(' ').toStdString() << "\n" << run.out;
    }
}

// A component named like a symbolic link in the folder is not written through it, and the
// extraction says so with status 1 before it writes any component.
TEST_F(BurnletCliTest, ExtractionNeverWritesThroughASymbolicLink)
{
    write("fw.img", AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.app", kApp}}));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString victim = elsewhere.filePath("victim");
    writeText(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, file("image.target.app")));

    const ProcessRun run = burnlet({"-e", "fw.img"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(has(run, "Error, image.target.app is a symbolic link: not written through it, so nothing is extracted."))
        << run.out;
    EXPECT_EQ(readText(victim), "keep me");
    EXPECT_TRUE(QFileInfo(file("image.target.app")).isSymLink());
    EXPECT_FALSE(QFile::exists(file("image.target.kernel")));
}

// A read the device fails leaves the file it was to fill as it was: the bytes go into a file
// of their own beside it, which takes its place only once the whole area came. A pipe is
// refused at once. Nothing is left behind in the folder.
TEST_F(BurnletCliTest, AReadTheDeviceFailsLeavesTheUsersFileAsItWas)
{
    const QString bus = "aic-usb@1:2?hwinfo=108&tags=continue";
    writeText(file("notes.txt"), "keep me");
    writeText(file("linked.txt"), "keep me too");
    ASSERT_TRUE(QFile::link(file("linked.txt"), file("link.txt")));
    ASSERT_EQ(::mkfifo(file("pipe").toLocal8Bit().constData(), 0600), 0);
    const QDir folder(dir.path());
    const auto everything = [&folder] {
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = everything();
    const struct
    {
        const char *name;
        const char *reason;
    } cases[] = {
        {"notes.txt", "Read data from usbupg device failed."},
        {"new.bin", "Read data from usbupg device failed."},
        {"link.txt", "Read data from usbupg device failed."},
        {"pipe", "Error, pipe is not a plain file, not a file to read into."},
    };
    for (const auto &c : cases) {
        QElapsedTimer took;
        took.start();
        const ProcessRun run = burnlet({"read", "0x40000000", "64", c.name}, 20000, bus);
        EXPECT_EQ(run.status, 255) << c.name << "\n" << run.out;
        EXPECT_TRUE(has(run, c.reason)) << c.name << "\n" << run.out;
        EXPECT_LT(took.elapsed(), 10000) << c.name;
        EXPECT_EQ(readText(file("notes.txt")), "keep me") << c.name;
        EXPECT_EQ(readText(file("linked.txt")), "keep me too") << c.name;
        EXPECT_TRUE(QFileInfo(file("link.txt")).isSymLink()) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
    }
}

// An exec the device does not carry out says so, with a failure status.
TEST_F(BurnletCliTest, AFailedExecSaysWhatFailed)
{
    const ProcessRun run = burnlet({"exec", "0x30100000"}, 20000, "aic-usb@1:2?hwinfo=108&tags=continue");
    EXPECT_EQ(run.status, 255) << run.out;
    EXPECT_TRUE(has(run, "Error, exec at 0x30100000 failed: the device refused it or did not answer.")) << run.out;
}

// A serial port name that is no serial port is named for what it is, for a command and for the
// listing, and nothing is sent to it.
TEST_F(BurnletCliTest, ASerialPortThatIsNoneSaysWhatItIs)
{
    writeText(file("notes.txt"), "keep me");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(file("pipe").toLocal8Bit().constData(), 0600), 0);
    const struct
    {
        const char *port;
        const char *reason;
    } cases[] = {
        {"/dev/null", "Failed to open uart: /dev/null is a device, but not a serial port."},
        {"notes.txt", "Failed to open uart: notes.txt is a file, not a serial port."},
        {"folder", "Failed to open uart: folder is a folder, not a serial port."},
        {"pipe", "Failed to open uart: pipe is a pipe, not a serial port."},
        {"/dev/ttyMissing9", "Failed to open uart: /dev/ttyMissing9: no such port (nothing has that name)"},
    };
    for (const auto &c : cases) {
        const struct
        {
            QStringList args;
            const char *after;
        } runs[] = {
            {{"-u", c.port, "readl", "0"}, "Open upg device failed, h = 0x0"},
            {{"-u", c.port, "-l"}, "Failed to open upgdevice."},
        };
        for (const auto &r : runs) {
            const ProcessRun run = burnlet(r.args, 10000);
            EXPECT_EQ(run.status, 1) << r.args.join(' ').toStdString() << "\n" << run.out;
            EXPECT_TRUE(has(run, c.reason)) << r.args.join(' ').toStdString() << "\n" << run.out;
            EXPECT_LT(run.out.find(c.reason), run.out.find(r.after)) << r.args.join(' ').toStdString() << "\n" << run.out;
        }
    }
    EXPECT_EQ(readText(file("notes.txt")), "keep me");
}

TEST_F(BurnletUartTest, APartitionTheImageDoesNotHoldIsRefusedBeforeAnythingIsBurnt)
{
    aic.stage = 1;
    write("fw.img", AicImageBuilder::build({{"image.updater.spl", kSpl, "run"},
                                            {"image.target.kernel", kKernel},
                                            {"image.target.app", kApp}}));
    for (const char *filter : {"nosuchpart", "kernel,nosuchpart"}) {
        const ProcessRun run = onDevice({"image", "fw.img", filter});
        EXPECT_NE(run.status, 0) << filter << "\n" << run.out;
        EXPECT_TRUE(has(run, "Error, partition nosuchpart is not in the image, which holds: kernel, app.")) << run.out;
        EXPECT_TRUE(has(run, "Burn fw.img failed!")) << run.out;
        EXPECT_FALSE(has(run, "Upgrade fwc:")) << run.out;
        EXPECT_FALSE(has(run, "successfully")) << run.out;
    }
    link.stop();
    EXPECT_TRUE(aic.componentData("image.updater.spl").empty());
    EXPECT_TRUE(aic.componentData("image.target.kernel").empty());
}

TEST_F(BurnletUartTest, UpgradesAnImageAcrossAStageChangeWithAFilter)
{
    aic.stage = 0;
    write("fw.img", AicImageBuilder::build({{"image.updater.spl", kSpl, "run"},
                                            {"image.target.kernel", kKernel},
                                            {"image.target.app", kApp}}));
    const ProcessRun run = onDevice({"-b", "921600", "image", "fw.img", "kernel"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(run, "\nThe Image file: fw.img, size "));
    EXPECT_TRUE(has(run, "\nUpgrade fwc: image.updater.spl, size 3000 ..."));
    EXPECT_TRUE(has(run, "[INFO  ]: __do_fwc_upgrade()"));
    EXPECT_TRUE(has(run, "Switching to new stage, please ignore the log message."));
    EXPECT_TRUE(has(run, "\n connected\n"));
    EXPECT_TRUE(has(run, "\nUpgrade fwc: image.target.kernel, size 70000 ..."));
    EXPECT_FALSE(has(run, "Upgrade fwc: image.target.app"));
    EXPECT_TRUE(has(run, "\n\nBurn fw.img successfully!\nUsed time: "));

    link.stop();
    EXPECT_EQ(aic.componentData("image.updater.spl"), kSpl);
    EXPECT_EQ(aic.componentData("image.target.kernel"), kKernel);
    EXPECT_TRUE(aic.componentData("image.target.app").empty());
    EXPECT_EQ(aic.stage, 1);
    EXPECT_EQ(aic.uartRates, std::vector<std::uint32_t>{921600});
    EXPECT_EQ(aic.endRecord, 1);
}

TEST_F(BurnletUartTest, AFaultMidTransferFailsTheRunAndLeavesAGoodRerun)
{
    aic.stage = 1;
    write("fw.img", AicImageBuilder::build({{"image.target.kernel", kKernel}}));
    link.silentAfterBytes = 20000;
    ProcessRun run = onDevice({"-p", "image", "fw.img"});
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_TRUE(has(run, "Burn fw.img failed!")) << run.out;

    link.stop();
    link.silent = false;
    aic.restart(1);
    link.start();
    run = onDevice({"-p", "image", "fw.img"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(run, "Progress: %100.00"));
    link.stop();
    EXPECT_EQ(aic.componentData("image.target.kernel"), kKernel);
}

TEST_F(BurnletUartTest, MemoryCommandsAndTheirOutput)
{
    ProcessRun run = onDevice({"writel", "0x100", "0x11223344"});
    EXPECT_EQ(run.status, 0) << run.out;
    run = onDevice({"readl", "0x100"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "00000100:  11223344\n");

    std::vector<std::uint8_t> bytes(32);
    for (int i = 0; i < 32; ++i)
        bytes[std::size_t(i)] = std::uint8_t(i);
    write("data.bin", bytes);
    run = onDevice({"write", "0", "data.bin"});
    EXPECT_EQ(run.status, 0) << run.out;
    run = onDevice({"hexdump", "0x0", "20"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "00000000:  00 01 02 03  04 05 06 07  08 09 0a 0b  0c 0d 0e 0f \n"
                       "00000010:  10 11 12 13 \n");
    run = onDevice({"hexdump", "0x0", "32"});
    EXPECT_EQ(run.out, "00000000:  00 01 02 03  04 05 06 07  08 09 0a 0b  0c 0d 0e 0f \n"
                       "00000010:  10 11 12 13  14 15 16 17  18 19 1a 1b  1c 1d 1e 1f \n"
                       "00000020:  \n");

    run = onDevice({"write", "0x1000", "data.bin", "30"});
    EXPECT_EQ(run.status, 0);
    run = onDevice({"read", "0x1000", "4", "back.bin"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read("back.bin"), QByteArray("\x1e\x1f\0\0", 4));

    run = onDevice({"write", "0x1000", "data.bin", "32"});
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(has(run, "Skip too much."));
    run = onDevice({"write", "0x1000", "nothing.bin"});
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(has(run, "Cannot open file nothing.bin"));
    run = onDevice({"writel", "0x100"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run, "Invalid arguments."));
}

// write sends only a plain file with something in it, read asks for something and reads only
// into a plain file or a new name (a pipe would hold the run until someone reads it); each
// refusal names its reason, fails the run at once, and the device sees no memory write.
TEST_F(BurnletUartTest, MemoryCommandsRefuseWhatTheyCannotDoWithTheRealReason)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(file("pipe").toLocal8Bit().constData(), 0600), 0);
    write("empty.bin", {});
    write("data.bin", std::vector<std::uint8_t>(32, 0x5A));
    const char *usage = "Usage: Burnlet options command arguments...";
    const struct
    {
        QStringList args;
        const char *text;
    } cases[] = {
        {{"write", "0x40000000", "folder"}, "Error, folder is a folder, not a file to write."},
        {{"write", "0x40000000", "pipe"}, "Error, pipe is not a plain file, not a file to write."},
        {{"write", "0x40000000", "/dev/zero"}, "Error, /dev/zero is not a plain file, not a file to write."},
        {{"write", "0x40000000", "empty.bin"}, "Error, empty.bin is empty: nothing to write."},
        {{"write", "0x40000000", "data.bin", "0", "0"}, "Error, the length is 0: nothing to write."},
        {{"read", "0x40000000", "0", "out.bin"}, "Error, the length is 0: nothing to read."},
        {{"read", "0x40000000", "16", "/dev/full"}, "Error, /dev/full is not a plain file, not a file to read into."},
        {{"read", "0x40000000", "16", "pipe"}, "Error, pipe is not a plain file, not a file to read into."},
        {{"read", "0x40000000", "16", "folder"}, "Error, folder is a folder, not a file to read into."},
        {{"bogus", "0x40000000"}, usage},
    };
    for (const auto &c : cases) {
        QElapsedTimer took;
        took.start();
        const ProcessRun run = onDevice(c.args);
        EXPECT_EQ(run.status, 255) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, c.text)) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_FALSE(has(run, "Read data from usbupg device failed.")) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_LT(took.elapsed(), 20000) << c.args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(file("out.bin")));
    link.stop();
    EXPECT_EQ(std::count(aic.commands.begin(), aic.commands.end(), std::uint8_t(0x02)), 0);
}

// A second run on the serial port a first one is burning is refused at once, naming the
// port, and the first burn goes through to its end record.
TEST_F(BurnletUartTest, ASecondRunOnAPortThatIsBurningIsRefused)
{
    aic.stage = 1;
    const auto kernel = AicImageBuilder::pattern(24000000, 34);
    write("fw.img", AicImageBuilder::build({{"image.target.kernel", kernel}}));
    link.start();
    linkStarted = true;
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(qEnvironmentVariable("TREVIX_TEST_BINARY_DIR") + "/burnlet/burnlet", {"-u", port, "-p", "image", "fw.img"});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray firstOut;
    QElapsedTimer waited;
    waited.start();
    while (!firstOut.contains("Progress: %") && waited.elapsed() < 30000 && first.state() == QProcess::Running) {
        first.waitForReadyRead(100);
        firstOut += first.readAll();
    }
    ASSERT_TRUE(firstOut.contains("Progress: %")) << firstOut.toStdString();

    QElapsedTimer took;
    took.start();
    const ProcessRun second = burnlet({"-u", port, "readl", "0x0"}, 5000);
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_TRUE(has(second, "Error, serial port " + port.toStdString() + " is in use by another program: not opened."))
        << second.out;

    ASSERT_TRUE(first.waitForFinished(120000));
    firstOut += first.readAll();
    EXPECT_EQ(first.exitCode(), 0) << firstOut.toStdString();
    EXPECT_TRUE(firstOut.contains("Burn fw.img successfully!")) << firstOut.toStdString();
    link.stop();
    EXPECT_EQ(aic.endRecord, 1);
    EXPECT_EQ(aic.componentData("image.target.kernel"), kernel);
}

// A read replaces the file only once every byte of the area came: the file keeps its mode, a
// symbolic link keeps pointing at the file it names, and a disk that runs out of room fails the
// run and leaves the file as it was.
TEST_F(BurnletUartTest, AReadTakesTheFilesPlaceOnlyWhenTheWholeAreaCame)
{
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(0xA0 + i);
    aic.writeMemory(0x40000000, bytes.data(), std::uint32_t(bytes.size()));
    const QByteArray area(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    writeText(file("notes.txt"), "keep me");
    ASSERT_EQ(::chmod(file("notes.txt").toLocal8Bit().constData(), 0640), 0);
    writeText(file("linked.txt"), "keep me too");
    ASSERT_TRUE(QFile::link(file("linked.txt"), file("link.txt")));

    for (const char *name : {"notes.txt", "link.txt", "new.bin"}) {
        const ProcessRun run = onDevice({"read", "0x40000000", "64", name});
        EXPECT_EQ(run.status, 0) << name << "\n" << run.out;
        EXPECT_EQ(readText(file(name)), area) << name;
    }
    struct stat st {};
    ASSERT_EQ(::stat(file("notes.txt").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(QFileInfo(file("link.txt")).isSymLink());
    EXPECT_EQ(readText(file("linked.txt")), area);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) // the three and the link
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

TEST_F(BurnletUartTest, AReadIntoAFullDiskFailsAndLeavesTheFileAsItWas)
{
    std::vector<std::uint8_t> bytes(65536, 0x5A);
    aic.writeMemory(0x40000000, bytes.data(), std::uint32_t(bytes.size()));
    const QString small = dir.filePath("small");
    const SmallFileSystem disk(small.toStdString(), 32, 0);
    if (!disk.failure().empty())
        GTEST_SKIP() << disk.failure();
    writeText(small + "/notes.txt", "keep me");
    const ProcessRun run = onDevice({"read", "0x40000000", "65536", small + "/notes.txt"});
    EXPECT_EQ(run.status, 255) << run.out;
    EXPECT_TRUE(has(run, "Error, writing " + (small + "/notes.txt").toStdString() + " failed: No space left on device"))
        << run.out;
    EXPECT_EQ(readText(small + "/notes.txt"), "keep me");
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
}

// An address, length, skip or value that is no whole number the 32-bit field holds is named
// and refused with a failure status before the port is even opened; an area that would run
// past the end of the address space is refused before any memory command.
TEST_F(BurnletUartTest, NumbersThatAreNo32BitNumberAreRefusedBeforeTheDeviceHearsAnything)
{
    write("small", std::vector<std::uint8_t>(16, 0x11));
    const char *refusal = "Error, the %1 %2 is not a whole number from 0 to 0xFFFFFFFF (decimal, or hexadecimal after 0x).";
    const struct
    {
        QStringList args;
        const char *what;
        const char *word;
    } numbers[] = {
        {{"read", "0x40000000", "0x100000040", "big.bin"}, "length", "0x100000040"},
        {{"read", "0x40000000", "0x1000000000", "big.bin"}, "length", "0x1000000000"},
        {{"read", "0x40000000", "ten", "big.bin"}, "length", "ten"},
        {{"read", "0x40000000", "4294967296", "big.bin"}, "length", "4294967296"},
        {{"read", "0x4000000g", "16", "big.bin"}, "address", "0x4000000g"},
        {{"read", "0x", "16", "big.bin"}, "address", "0x"},
        {{"read", " 16", "16", "big.bin"}, "address", " 16"},
        {{"write", "abc", "small"}, "address", "abc"},
        {{"write", "0x40000000", "small", "two"}, "skip", "two"},
        {{"write", "0x40000000", "small", "0", "16x"}, "length", "16x"},
        {{"writel", "0x40000000", "0x100000000"}, "value", "0x100000000"},
        {{"readl", "+4"}, "address", "+4"},
        {{"exec", "0x1_0000"}, "address", "0x1_0000"},
        {{"hexdump", "0", "1e3"}, "length", "1e3"},
    };
    for (const auto &c : numbers) {
        const ProcessRun run = onDevice(c.args);
        const std::string reason = QString::fromUtf8(refusal).arg(c.what, c.word).toStdString();
        EXPECT_EQ(run.status, 255) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, reason)) << c.args.join(' ').toStdString() << "\n" << run.out;
    }
    {
        std::lock_guard<std::mutex> lock(link.mutex());
        EXPECT_TRUE(link.probeRates.empty()) << "the port was opened";
    }
    const struct
    {
        QStringList args;
        const char *reason;
    } areas[] = {
        {{"read", "0xFFFFFFF0", "0x20", "big.bin"}, "Error, 32 bytes from 0xFFFFFFF0 run past the end of the 32-bit address space."},
        {{"hexdump", "0xFFFFFFFF", "2"}, "Error, 2 bytes from 0xFFFFFFFF run past the end of the 32-bit address space."},
        {{"write", "0xFFFFFFF8", "small"}, "Error, 16 bytes from 0xFFFFFFF8 run past the end of the 32-bit address space."},
        {{"readl", "0xFFFFFFFE"}, "Error, 4 bytes from 0xFFFFFFFE run past the end of the 32-bit address space."},
    };
    for (const auto &c : areas) {
        const ProcessRun run = onDevice(c.args);
        EXPECT_EQ(run.status, 255) << c.args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, c.reason)) << c.args.join(' ').toStdString() << "\n" << run.out;
    }
    link.stop();
    EXPECT_EQ(std::count(aic.commands.begin(), aic.commands.end(), std::uint8_t(0x02)), 0);
    EXPECT_EQ(std::count(aic.commands.begin(), aic.commands.end(), std::uint8_t(0x03)), 0);
    EXPECT_TRUE(aic.execAddresses.empty());
    EXPECT_FALSE(QFile::exists(file("big.bin")));
}

TEST_F(BurnletUartTest, ShellAndExecCommandsReachTheDevice)
{
    ProcessRun run = onDevice({"shcmd", "mmc", "part"});
    EXPECT_EQ(run.status, 0) << run.out;
    run = onDevice({"exec", "0x30100000"});
    EXPECT_EQ(run.status, 0);
    run = onDevice({"shcmd", QString(140, 'x')});
    EXPECT_EQ(run.status, 1);
    link.stop();
    EXPECT_EQ(aic.shellCommands, std::vector<std::string>{"mmc part "});
    EXPECT_EQ(aic.execAddresses, std::vector<std::uint32_t>{0x30100000});
}

TEST_F(BurnletUartTest, ListsTheDeviceBehindThePort)
{
    aic.stage = 2;
    aic.flags = 0x07;
    const ProcessRun run = onDevice({"-l"});
    EXPECT_EQ(run.status, 0);
    const std::string expected = "\nDevice with port " + port.toStdString()
        + ":\n\t- Boot stage: Storage R/W Mode\n\t- Stage: 2\n\t- Secure boot: 1\n\t- Encrypt boot: 2\n"
          "\t- Anti-rollback: 4\n\t- Boot device1: 1\n\t- Boot device2: 2\n\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(BurnletUartTest, VerboseRunsWriteTheTimeStampedLogFile)
{
    const ProcessRun run = onDevice({"-v", "readl", "0x0"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has(run, "[DEBUG ]: "));
    const QStringList logs = QDir(dir.path()).entryList({"log_*.txt"});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(QRegularExpression("^log_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt$").match(logs[0]).hasMatch());
    QFile log(dir.filePath(logs[0]));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(QRegularExpression("\\[DEBUG \\]: \\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]: ").match(text).hasMatch());
    EXPECT_TRUE(text.contains("]: uart_conn_mgr_thread()"));
    EXPECT_TRUE(text.contains("Serial state: Connected"));
}

// A port without a device behind it: a command and the listing fail with status 1 once the
// device has not connected within about 5 s of the opening (the rate search included).
TEST_F(BurnletUartTest, APortWithoutADeviceEndsWithAFailureStatus)
{
    link.silent = true;
    for (const QStringList &args : {QStringList{"readl", "0x0"}, QStringList{"-l"}}) {
        QElapsedTimer took;
        took.start();
        const ProcessRun run = onDevice(args);
        EXPECT_EQ(run.status, 1) << args.join(' ').toStdString() << "\n" << run.out;
        EXPECT_TRUE(has(run, "No uart device connected: g_uart_conn_state = 0.")) << run.out;
        EXPECT_FALSE(has(run, "Failed to open upgdevice.")) << "the port did open\n" << run.out;
        EXPECT_GE(took.elapsed(), 4500) << args.join(' ').toStdString();
        EXPECT_LT(took.elapsed(), 8000) << args.join(' ').toStdString();
    }
}
