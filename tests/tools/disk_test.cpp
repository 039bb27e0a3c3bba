// SPDX-License-Identifier: GPL-3.0-or-later
// The disk identity reader: the request it sends, the text rules on IDENTIFY data, its
// numbered failures, and the machine's own drive.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/clsHardDiskInfo.h"

namespace quillona {
namespace {

// IDENTIFY data with the texts stored as ATA stores them: two characters per word, the first
// in the word's high byte, so each pair of bytes is swapped.
platform::IdentifyBlock Block(std::string serial, std::string firmware, std::string model) {
    platform::IdentifyBlock data{};
    const auto put = [&data](std::size_t at, std::string text, std::size_t size) {
        text.resize(size, ' ');
        for (std::size_t i = 0; i < size; i += 2) {
            data[at + i] = static_cast<std::uint8_t>(text[i + 1]);
            data[at + i + 1] = static_cast<std::uint8_t>(text[i]);
        }
    };
    put(20, serial, 20);
    put(46, firmware, 8);
    put(54, model, 40);
    return data;
}

TEST(DiskTest, TextsComeBackInReadingOrderWithoutPadding) {
    const platform::IdentifyBlock data = Block("   WD-WX12345678", "82.00A8", "QEMU HARDDISK");
    EXPECT_EQ(IdentifyText(data, IdentifyKind::kModelNumber), u"QEMU HARDDISK");
    EXPECT_EQ(IdentifyText(data, IdentifyKind::kSerialNumber), u"WD-WX12345678");
    EXPECT_EQ(IdentifyText(data, IdentifyKind::kFirmwareRevision), u"82.00A8");

    platform::IdentifyBlock zeroFirst = data;
    zeroFirst[55] = 0;  // the first character of the model (high byte of word 27)
    EXPECT_EQ(IdentifyText(zeroFirst, IdentifyKind::kModelNumber), u"");
    platform::IdentifyBlock zeroSecond = data;
    zeroSecond[54] = 0;  // the second character
    EXPECT_EQ(IdentifyText(zeroSecond, IdentifyKind::kModelNumber), u"Q");
    platform::IdentifyBlock zeroLater = data;
    zeroLater[58] = 0;  // the sixth character: the text ends before it
    EXPECT_EQ(IdentifyText(zeroLater, IdentifyKind::kModelNumber), u"QEMU");
    EXPECT_EQ(IdentifyText(platform::IdentifyBlock{}, IdentifyKind::kSerialNumber), u"");
}

TEST(DiskTest, TheRequestNamesTheDrive) {
    struct Case {
        std::uint8_t drive, driveHead;
    };
    for (const Case c : {Case{0, 0xA0}, Case{1, 0xB0}, Case{2, 0xA0}, Case{3, 0xB0}}) {
        const auto r = platform::IdentifyRequest(c.drive);
        const std::uint8_t expected[32] = {0x00, 0x02, 0,           0,    0, 1,      1,
                                           0,    0,    c.driveHead, 0xEC, 0, c.drive};
        EXPECT_EQ(std::memcmp(r.data(), expected, 32), 0) << int(c.drive);
    }
}

TEST(DiskTest, DriveNumbersAndFailuresAreNumbered) {
    std::vector<std::uint8_t> asked;
    platform::DiskOpen status = platform::DiskOpen::kOpened;
    const platform::IdentifyBlock data = Block("S1", "F1", "M1");
    clsHardDiskInfo disk(
        [&](std::uint8_t drive) {
            asked.push_back(drive);
            return platform::IdentifyData{status, data};
        },
        u"WNT");
    EXPECT_EQ(disk.CurrentDrive(), 0);
    EXPECT_EQ(disk.Platform(), u"WNT");
    EXPECT_FALSE(disk.CurrentDrive(1));
    EXPECT_EQ(disk.CurrentDrive(4), (DiskError{10000, u"Illegal Drive Number"}));
    EXPECT_EQ(disk.CurrentDrive(), 1);
    EXPECT_EQ(disk.GetModelNumber().Text, u"M1");
    EXPECT_EQ(disk.GetSerialNumber().Text, u"S1");
    EXPECT_EQ(disk.GetFirmwareRevision().Text, u"F1");
    EXPECT_EQ(asked, (std::vector<std::uint8_t>{1, 1, 1}));

    status = platform::DiskOpen::kCannotOpen;
    EXPECT_EQ(disk.GetModelNumber().Error, (DiskError{10003, u"Error on CreateFile"}));
    status = platform::DiskOpen::kIllegalPlatform;
    EXPECT_EQ(disk.GetSerialNumber().Error,
              (DiskError{10002, u"Illegal platform (only WNT, W98 or W95)"}));
}

// The machine's own first drive: whatever it answers (a virtual disk answers nothing, a user
// without rights cannot open it, Wine refuses the SMART request), the reader ends cleanly with
// a text or a numbered failure.
TEST(DiskTest, TheMachinesFirstDriveAnswersOrFailsCleanly) {
    clsHardDiskInfo disk;
    const DiskText model = disk.GetModelNumber();
    if (model.Error) {
        EXPECT_EQ(model.Error->Number, 10003);
    } else {
        EXPECT_EQ(model.Text.find(u'\0'), std::u16string::npos);
    }
    const std::u16string platform = disk.Platform();
    EXPECT_TRUE(platform == u"Linux" || platform == u"WNT")
        << std::string(platform.begin(), platform.end());
}

}  // namespace
}  // namespace quillona
