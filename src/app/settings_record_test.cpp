// The byte layout of CommSett.Dat, the code page of its texts and the stored calibration text.
#include "app/settings_record.h"

#include <gtest/gtest.h>

namespace {

CommSett sampleRecord() {
  CommSett r;
  r.sPort = QStringLiteral("12");
  r.sBaudRate = QStringLiteral("230400");
  r.sDataBits = QStringLiteral("7");
  r.sStopBits = QStringLiteral("0");
  r.sParity = QStringLiteral("EVEN");
  r.sCalibFactor = QStringLiteral("-2.5");
  r.sHospName = QStringLiteral("City Eye Clinic");
  r.sAddress = QStringLiteral("1 Main Road\r\nSpringfield");
  r.sDrName = QStringLiteral("Dr. M\u00fcller");
  r.sAConstPC = QStringLiteral("118.4");
  r.sAConstAC = QStringLiteral("115.3");
  return r;
}

QByteArray field(const QByteArray& file, int offset, int width) { return file.mid(offset, width); }

// The width counts bytes, not characters, and must be at least text.size(), because the difference
// is the number of blanks appended.
QByteArray padded(const QByteArray& text, int width) {
  return text + QByteArray(width - text.size(), ' ');
}

TEST(CommSettRecord, WritesEveryFieldAtItsOffsetBlankPadded) {
  const QByteArray file = CommSett::encode(sampleRecord(), {}, CommSett::kRecordLength);
  // The last field starts at 813 and is 5 wide, which gives 818.
  ASSERT_EQ(file.size(), 818);
  EXPECT_EQ(field(file, 0, 2), "12");
  EXPECT_EQ(field(file, 2, 6), "230400");
  EXPECT_EQ(field(file, 8, 1), "7");
  EXPECT_EQ(field(file, 9, 1), "0");
  EXPECT_EQ(field(file, 10, 4), "EVEN");
  EXPECT_EQ(field(file, 14, 5), "-2.5 ");
  EXPECT_EQ(field(file, 19, 254), padded("City Eye Clinic", 254));
  EXPECT_EQ(field(file, 273, 254), padded("1 Main Road\r\nSpringfield", 254));
  // The u with umlaut must be the single byte FC. In UTF-8 it would take two bytes, and one blank
  // fewer would fit in the field.
  EXPECT_EQ(field(file, 527, 254), padded("Dr. M\xfcller", 254));
  // Never read: the reserved fields are zero bytes.
  EXPECT_EQ(field(file, 781, 27), QByteArray(27, '\0'));
  EXPECT_EQ(field(file, 808, 5), "118.4");
  EXPECT_EQ(field(file, 813, 5), "115.3");
}

// Covers a cut in the first field, in a long one in the middle and in one near the end, because an
// uncut text would push over the field behind it.
TEST(CommSettRecord, CutsLongTextsToTheirWidth) {
  CommSett r = sampleRecord();
  r.sHospName = QString(300, QLatin1Char('H'));
  r.sPort = QStringLiteral("123");
  r.sAConstPC = QStringLiteral("118.45");
  const QByteArray file = CommSett::encode(r, {}, CommSett::kRecordLength);
  ASSERT_EQ(file.size(), 818);
  EXPECT_EQ(field(file, 0, 2), "12");
  EXPECT_EQ(field(file, 19, 254), QByteArray(254, 'H'));
  // Uncut, the 300 letters from offset 19 would run to offset 318 and cover the start of the
  // address at 273.
  EXPECT_EQ(field(file, 273, 11), "1 Main Road");  // the next field starts where it should
  // The text is cut, not rounded: 118.45 loses its last character and does not become 118.5.
  EXPECT_EQ(field(file, 808, 5), "118.4");
  EXPECT_EQ(CommSett::decode(file, CommSett::kRecordLength).sHospName, QString(254, 'H'));
}

// decode does not strip the padding, so a short field comes back with its blanks and callers must
// trim it themselves.
TEST(CommSettRecord, DecodesWhatItEncodedWithThePadding) {
  const QByteArray file = CommSett::encode(sampleRecord(), {}, CommSett::kRecordLength);
  const CommSett back = CommSett::decode(file, CommSett::kRecordLength);
  EXPECT_EQ(back.sPort, "12");
  EXPECT_EQ(back.sParity, "EVEN");
  EXPECT_EQ(back.sCalibFactor, "-2.5 ");
  // trimmed() takes away the blanks at the end only; the CR LF inside the address has to survive.
  EXPECT_EQ(back.sAddress.trimmed(), "1 Main Road\r\nSpringfield");
  EXPECT_EQ(back.sDrName.trimmed(), QStringLiteral("Dr. M\u00fcller"));
  EXPECT_EQ(back.sAConstAC, "115.3");
  EXPECT_EQ(back.sReserved2, QByteArray(9, '\0'));
}

TEST(CommSettRecord, ReservedFieldsGoBackAsTheyWereRead) {
  QByteArray file = CommSett::encode(sampleRecord(), {}, CommSett::kRecordLength);
  // The length is passed because the literal holds zero bytes, which would otherwise end it early.
  // The 27 bytes run up to "abcde" and cover all three reserved fields, with zero bytes and values
  // above 7F that a conversion to text and blank padding might alter.
  file.replace(781, 27, QByteArray("RESERVED1\x01\x02\x03\xff\xfe\x80 xyz\0\0\0abcdefghi", 27));
  CommSett record = CommSett::decode(file, CommSett::kRecordLength);
  // Changing a text field shows that an edit elsewhere in the record leaves the reserved bytes
  // alone.
  record.sHospName = QStringLiteral("Other");
  const QByteArray written = CommSett::encode(record, file, CommSett::kRecordLength);
  EXPECT_EQ(field(written, 781, 27), field(file, 781, 27));
  EXPECT_EQ(field(written, 19, 5), "Other");
}

TEST(CommSettRecord, LongerFileKeepsItsTail) {
  // A default record has empty texts, so the port field of this file is blank and the "12" checked
  // at the end can only come from the second write.
  QByteArray existing = CommSett::encode(CommSett{}, {}, CommSett::kRecordLength);
  // The length is explicit because of the zero byte inside the tail; 18 also takes in the closing
  // zero byte of the literal.
  const QByteArray tail("tail bytes \x00\x01 end", 18);
  existing.append(tail);
  const QByteArray written = CommSett::encode(sampleRecord(), existing, CommSett::kRecordLength);
  ASSERT_EQ(written.size(), 818 + tail.size());
  EXPECT_EQ(written.mid(818), tail);
  EXPECT_EQ(field(written, 0, 2), "12");
}

TEST(CommSettRecord, ShortRecordLeavesTheAConstantsOfALongerFile) {
  // Edition 1.1 writes bytes 0 to 807 only; a 2.0 edition's A-constants stay in the file.
  const QByteArray existing = CommSett::encode(sampleRecord(), {}, CommSett::kRecordLength);
  // The file does hold A-constants, but with a record length of 808 they are not read, so the
  // record written back below has none to offer.
  CommSett record = CommSett::decode(existing, CommSett::kShortRecordLength);
  EXPECT_TRUE(record.sAConstPC.isEmpty());
  record.sPort = QStringLiteral("3");
  const QByteArray written = CommSett::encode(record, existing, CommSett::kShortRecordLength);
  ASSERT_EQ(written.size(), 818);
  EXPECT_EQ(field(written, 0, 2), "3 ");
  // The two 5-byte constants lie side by side from offset 808. Writing the same record with length
  // 818 would have replaced them with blanks.
  EXPECT_EQ(field(written, 808, 10), "118.4115.3");
  // With no existing file there is nothing to keep behind the record, so the result ends at 808
  // bytes.
  EXPECT_EQ(CommSett::encode(record, {}, CommSett::kShortRecordLength).size(), 808);
}

TEST(CommSettRecord, ShortFileReadsMissingFieldsAsEmpty) {
  const QByteArray full = CommSett::encode(sampleRecord(), {}, CommSett::kRecordLength);
  // Eleven bytes are offsets 0 to 10: port, baud rate, data bits and stop bits are whole, and of
  // the parity field at 10 only the first byte is left.
  const CommSett cut = CommSett::decode(full.left(11), CommSett::kRecordLength);
  EXPECT_EQ(cut.sPort, "12");
  EXPECT_EQ(cut.sStopBits, "0");
  EXPECT_EQ(cut.sParity, "E");  // partly present
  EXPECT_TRUE(cut.sCalibFactor.isEmpty());
  EXPECT_TRUE(cut.sHospName.isEmpty());
  EXPECT_TRUE(cut.sAConstPC.isEmpty());
  // A missing reserved field still has its full width in zero bytes, unlike a missing text, which
  // is empty.
  EXPECT_EQ(cut.sReserved1, QByteArray(9, '\0'));

  // An 808-byte file of edition 1.1 read by a 2.0 edition: no A-constants.
  const CommSett old = CommSett::decode(full.left(808), CommSett::kRecordLength);
  EXPECT_EQ(old.sBaudRate, "230400");
  EXPECT_TRUE(old.sAConstPC.isEmpty());
  EXPECT_TRUE(old.sAConstAC.isEmpty());

  // An empty file is valid input and gives an empty record, not a failure.
  const CommSett none = CommSett::decode({}, CommSett::kRecordLength);
  EXPECT_TRUE(none.sPort.isEmpty());
}

TEST(CalibFactorText, ShortestDecimalCutToFiveCharacters) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},           {-0.0, "0"},        {3, "3"},          {-3, "-3"},
               {-2.5, "-2.5"},     {-0.125, "-0.12"},  {1.25, "1.25"},    {0.1, "0.1"},
               {2.99999, "2.999"}, {0.00001, "0.000"}, {-1.5e-7, "-0.00"}};
  for (const auto& c : cases) EXPECT_EQ(calibFactorText(c.value), c.text) << c.value;
}

}  // namespace
