// Scheduled transfers of SubFund.ini: the record format is kept, passwords
// are neither read back nor written.
#include <QDir>
#include <cstring>

#include "ConfigFixture.h"

namespace pravex::test {
namespace {

TEST(ScheduledTransferLine, FillsTheRecordInFieldOrderWithoutPasswords) {
    TScheduledTransfer r;
    // Filling the record with 0x5A first shows that parsing clears the whole record, padding and
    // password fields included, before it copies the fields in.
    std::memset(&r, 0x5A, sizeof r);
    ASSERT_TRUE(parseScheduledTransferLine(
        QString::fromUtf8("20260105093015123;1;5000.00;0102;0;FUNDSCRAMBLED;BANKSCRAMBLED;101500;发工资;"), &r));
    EXPECT_EQ(getField(r.SerialNo), "20260105093015123");
    EXPECT_EQ(getField(r.TransferType), "1");
    EXPECT_EQ(getField(r.Amount), "5000.00");
    EXPECT_EQ(getField(r.BankID), "0102");
    EXPECT_EQ(getField(r.MoneyType), "0");
    EXPECT_EQ(getField(r.TriggerTime), "101500");
    EXPECT_EQ(getField(r.Note), QString::fromUtf8("发工资"));
    EXPECT_EQ(getField(r.State), "0");
    // Zeroed record: password fields hold nothing, nor does any padding.
    const char zeros[16] = {};
    EXPECT_EQ(std::memcmp(r.FundPassword, zeros, 16), 0);
    EXPECT_EQ(std::memcmp(r.BankPassword, zeros, 16), 0);
    EXPECT_EQ(r.Note[sizeof r.Note - 1], 0);
}

TEST(ScheduledTransferLine, FormatLeavesPasswordFieldsEmpty) {
    TScheduledTransfer r;
    ASSERT_TRUE(parseScheduledTransferLine("S1;2;100;0103;1;;;093000;note;", &r));
    setField(r.FundPassword, u"123456");
    setField(r.BankPassword, u"654321");
    // Formatting writes the two password positions as empty fields even when the record holds
    // passwords, so the line keeps its shape.
    const QString line = formatScheduledTransferLine(r);
    EXPECT_EQ(line, "S1;2;100;0103;1;;;093000;note;");
    EXPECT_FALSE(line.contains("123456"));
    EXPECT_FALSE(line.contains("654321"));
}

TEST(ScheduledTransferLine, EdgeCases) {
    TScheduledTransfer r;
    // An empty line and a line with an empty serial number are both rejected.
    EXPECT_FALSE(parseScheduledTransferLine("", &r));
    EXPECT_FALSE(parseScheduledTransferLine(";1;100;", &r));
    // Short line: missing fields are empty.
    ASSERT_TRUE(parseScheduledTransferLine("S2;1;100", &r));
    EXPECT_EQ(getField(r.BankID), "");
    EXPECT_EQ(getField(r.Note), "");
    // A ";" inside the note survives.
    ASSERT_TRUE(parseScheduledTransferLine("S3;1;1;B;0;;;090000;a;b;", &r));
    // The note takes everything after the eighth ; up to the final one.
    EXPECT_EQ(getField(r.Note), "a;b");
    // Texts are cut to their field without splitting a character: 11-byte bank id.
    ASSERT_TRUE(parseScheduledTransferLine(QString::fromUtf8("S4;1;1;银行银行银行x;0;;;090000;;"), &r));
    // Each of these characters takes two bytes in GBK, so five of them fill ten of the eleven
    // bytes. The sixth would need twelve and is dropped whole, together with the x after it.
    EXPECT_EQ(getField(r.BankID), QString::fromUtf8("银行银行银"));
    const QString longNote(300, QChar(0x4E2D));
    ASSERT_TRUE(parseScheduledTransferLine("S5;1;1;B;0;;;090000;" + longNote + ";", &r));
    EXPECT_EQ(getField(r.Note), QString(127, QChar(0x4E2D)));  // 254 bytes; half a character never stored
}

class ScheduledTransferFileTest : public ConfigFixture {};

TEST_F(ScheduledTransferFileTest, LoadScrubsPasswordsOfOlderFilesAndKeepsTheRest) {
    auto cfg = load();
    // With no account folder there is no SubFund.ini to read, so the list is empty.
    EXPECT_TRUE(cfg->LoadScheduledTransfers().empty());  // before login: nothing
    const QString dir = cfg->CreateUserDir("880001");
    writeGbk("880001/SubFund.ini", QString::fromUtf8("S1;1;5000;0102;0;FUNDX;BANKX;101500;工资;\n"
                                                     "\n"
                                                     "S2;2;10;0103;1;;;140000;;\n"));
    // The first line holds passwords, so loading rewrites the file without them; the blank line is
    // dropped and every line ends in CRLF.
    const auto records = cfg->LoadScheduledTransfers();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(getField(records[0].Note), QString::fromUtf8("工资"));
    EXPECT_EQ(getField(records[1].SerialNo), "S2");
    const QByteArray file = home.read("880001/SubFund.ini");
    EXPECT_FALSE(file.contains("FUNDX"));
    EXPECT_FALSE(file.contains("BANKX"));
    EXPECT_EQ(fromGbk(file), QString::fromUtf8("S1;1;5000;0102;0;;;101500;工资;\r\nS2;2;10;0103;1;;;140000;;\r\n"));
    EXPECT_EQ(dir, home.file("880001"));
}

TEST_F(ScheduledTransferFileTest, FileWithoutPasswordsIsLeftAlone) {
    auto cfg = load();
    cfg->CreateUserDir("880001");
    const QByteArray original = toGbk(u"S2;2;10;0103;1;;;140000;;\n");
    home.write("880001/SubFund.ini", original);
    // A file without passwords is not rewritten, so even its LF line ending stays byte for byte.
    EXPECT_EQ(cfg->LoadScheduledTransfers().size(), 1u);
    EXPECT_EQ(home.read("880001/SubFund.ini"), original);
}

TEST_F(ScheduledTransferFileTest, WriteAndReadRoundTrip) {
    std::vector<TScheduledTransfer> in(2);
    ASSERT_TRUE(parseScheduledTransferLine(QString::fromUtf8("A;1;1.5;01;0;;;090000;备注一;"), &in[0]));
    ASSERT_TRUE(parseScheduledTransferLine("B;2;2;02;1;;;100000;;", &in[1]));
    setField(in[0].FundPassword, u"secret");
    const QString path = home.file("SubFund.ini");
    // writeScheduledTransfers leaves the fund password out of the file, so reading it back reports
    // no passwords.
    ASSERT_TRUE(writeScheduledTransfers(path, in));
    EXPECT_FALSE(home.read("SubFund.ini").contains("secret"));
    const auto out = readScheduledTransfers(path);
    EXPECT_FALSE(out.hadPasswords);
    ASSERT_EQ(out.records.size(), 2u);
    in[0].FundPassword[0] = 0;
    std::memset(in[0].FundPassword, 0, sizeof in[0].FundPassword);
    // Once the input's password is cleared, both records must match byte for byte, padding
    // included, which relies on the parser zeroing each record.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(std::memcmp(&in[i], &out.records[i], sizeof(TScheduledTransfer)), 0);
}

TEST_F(ScheduledTransferFileTest, AppendAndRemoveKeepOtherLinesAndNeverWritePasswords) {
    const QString path = home.file("SubFund.ini");
    TScheduledTransfer a, b;
    ASSERT_TRUE(parseScheduledTransferLine("A;1;1;01;0;;;090000;;", &a));
    ASSERT_TRUE(parseScheduledTransferLine("B;2;2;02;1;;;100000;;", &b));
    setField(b.BankPassword, u"bankpw");
    // Each append adds one line without its passwords.
    ASSERT_TRUE(appendScheduledTransfer(path, a));
    ASSERT_TRUE(appendScheduledTransfer(path, b));
    EXPECT_EQ(readScheduledTransfers(path).records.size(), 2u);
    EXPECT_FALSE(home.read("SubFund.ini").contains("bankpw"));
    // Removing by serial number A leaves the B line in place.
    ASSERT_TRUE(removeScheduledTransfer(path, "A"));
    const auto left = readScheduledTransfers(path).records;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(getField(left[0].SerialNo), "B");
}

}  // namespace
}  // namespace pravex::test
