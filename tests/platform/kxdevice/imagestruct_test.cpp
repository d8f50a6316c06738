/*
 * Pins down what other code relies on in an image record: the values a new one starts with, the
 * independence of copies, the command numbers and the test for having nothing to send. Each test
 * builds its own records and shares no state with the others. No device or queue is involved.
 */
#include "kxlibrary/imagestruct.h"

#include <gtest/gtest.h>

#include <QSharedPointer>

TEST(ImageStruct, DefaultRecordCarriesTheSendParametersAndNothingToSend)
{
    const ImageStruct record;
    EXPECT_FALSE(record.flag);
    const std::array<qint32, 9> expected{3000, 20000, 300000, 20000, 5242880, 10000, 30000, 3000, 5000};
    EXPECT_EQ(record.sendParameters, expected);
    EXPECT_TRUE(record.payload.isEmpty());
    EXPECT_TRUE(record.targetRect.isNull());
    // QRect stores its corners inclusively, so a right edge of -1 with a left edge of 0 means
    // width -1 - 0 + 1 = 0, which is the null rectangle.
    EXPECT_EQ(record.targetRect, QRect(QPoint(0, 0), QPoint(-1, -1)));
    EXPECT_TRUE(record.extraData1.isEmpty());
    EXPECT_TRUE(record.extraData2.isEmpty());
    EXPECT_TRUE(record.isEmpty());
}

TEST(ImageStruct, SharedPointerRecordStartsFromZero)
{
    const auto record = QSharedPointer<ImageStruct>::create();
    EXPECT_EQ(record->command, 0);
    EXPECT_EQ(record->keyIndex, 0);
    EXPECT_EQ(record->extraValue1, 0);
    EXPECT_EQ(record->extraValue2, 0);
    EXPECT_EQ(record->sendParameters, ImageStruct::kDefaultSendParameters);
}

TEST(ImageStruct, ChangingACopiedPayloadLeavesTheOriginal)
{
    ImageStruct original;
    original.command = ImageStructCommand::KeyImage;
    original.payload = QByteArray("\xff\xd8jpeg", 6);
    ImageStruct copy = original;
    // QByteArray shares its data between copies until one is written to; this write makes the copy
    // detach before the byte changes.
    copy.payload[2] = 'X';
    copy.payload.append("more");
    EXPECT_EQ(original.payload, QByteArray("\xff\xd8jpeg", 6));
    EXPECT_NE(copy, original);
}

TEST(ImageStruct, CommandIdsAndAddressDocumentBody)
{
    EXPECT_EQ(ImageStructCommand::UploadStart, 2);
    EXPECT_EQ(ImageStructCommand::Screensaver, 3);
    EXPECT_EQ(ImageStructCommand::Animation, 4);
    EXPECT_EQ(ImageStructCommand::KeyImage, 5);
    EXPECT_EQ(ImageStructCommand::SettingsImage, 7);
    EXPECT_EQ(ImageStructCommand::AddressDocument, 10);
    EXPECT_EQ(ImageStructCommand::CommandPacket, 15);
    EXPECT_EQ(ImageStructCommand::CompositeFrame, 16);
    EXPECT_EQ(ImageStructCommand::UploadEnd, 18);
    EXPECT_EQ(ImageStructCommand::SecondaryScreenImage, 19);
    EXPECT_EQ(ImageStructCommand::Logo, 20);
    EXPECT_EQ(kFullScreenKeyIndex, 170);

    // The settings transfer's address document travels in extraData1.
    ImageStruct address;
    address.command = ImageStructCommand::AddressDocument;
    address.extraData1 = "{\"a\":1}";
    EXPECT_FALSE(address.isEmpty());
    address.command = ImageStructCommand::KeyImage;
    // What counts as empty depends on the command: the same extraData1 is content for an address
    // document but not for a key image, whose payload is still empty.
    EXPECT_TRUE(address.isEmpty());
}
