// The byte layout of CommSett.Dat: fixed-width single-byte text fields, no header or separator.
#include "app/settings_record.h"

#include "base/ansi_code_page.h"

#include <array>
#include <charconv>

namespace {

// Ties a member to its place in the record, so that decode and encode work from the same table.
struct TextField {
  QString CommSett::*member;
  int offset;
  int width;
};

constexpr int kCalibWidth = 5;

// The fields adjoin: each offset is the previous offset plus its width, up to 527 + 254 = 781,
// where the reserved bytes start.
const std::array<TextField, 9> kTextFields = {{
    {&CommSett::sPort, 0, 2},
    {&CommSett::sBaudRate, 2, 6},
    {&CommSett::sDataBits, 8, 1},
    {&CommSett::sStopBits, 9, 1},
    {&CommSett::sParity, 10, 4},
    {&CommSett::sCalibFactor, 14, kCalibWidth},
    {&CommSett::sHospName, 19, 254},
    {&CommSett::sAddress, 273, 254},
    {&CommSett::sDrName, 527, 254},
}};

// Present only in the long record, which ends at 813 + 5 = 818.
const std::array<TextField, 2> kAConstFields = {{
    {&CommSett::sAConstPC, 808, 5},
    {&CommSett::sAConstAC, 813, 5},
}};

struct ReservedField {
  QByteArray CommSett::*member;
  int offset;
};

const std::array<ReservedField, 3> kReservedFields = {{
    {&CommSett::sReserved1, 781},
    {&CommSett::sReserved2, 790},
    {&CommSett::sReserved3, 799},
}};

// Gives nothing past the end of the file and a shorter piece where the file ends inside a field.
QByteArray bytesAt(const QByteArray& file, int offset, int width) {
  if (offset >= file.size()) return {};
  return file.mid(offset, width);
}

// Cuts after the conversion, so the width counts bytes, and pads with blanks so that the
// replacement keeps the record's length.
void putText(QByteArray& record, const TextField& field, const QString& text) {
  QByteArray bytes = toAnsi(text).left(field.width);
  bytes.append(QByteArray(field.width - bytes.size(), ' '));
  record.replace(field.offset, field.width, bytes);
}

}  // namespace

// Accepts a file of any length; text comes back with its padding.
CommSett CommSett::decode(const QByteArray& file, int recordLength) {
  CommSett record;
  for (const TextField& field : kTextFields)
    record.*field.member = fromAnsi(bytesAt(file, field.offset, field.width));
  for (const ReservedField& field : kReservedFields) {
    QByteArray bytes = bytesAt(file, field.offset, kReservedWidth);
    // Reserved bytes a short file lacks become zeros.
    bytes.append(QByteArray(kReservedWidth - bytes.size(), '\0'));
    record.*field.member = bytes;
  }
  if (recordLength >= kRecordLength) {
    for (const TextField& field : kAConstFields)
      record.*field.member = fromAnsi(bytesAt(file, field.offset, field.width));
  }
  return record;
}

// Returns the existing file with its first recordLength bytes replaced; anything longer keeps its
// tail.
QByteArray CommSett::encode(const CommSett& record, const QByteArray& existingFile,
                            int recordLength) {
  QByteArray bytes(recordLength, ' ');
  for (const TextField& field : kTextFields) putText(bytes, field, record.*field.member);
  for (const ReservedField& field : kReservedFields) {
    QByteArray reserved = (record.*field.member).left(kReservedWidth);
    reserved.append(QByteArray(kReservedWidth - reserved.size(), '\0'));
    bytes.replace(field.offset, kReservedWidth, reserved);
  }
  if (recordLength >= kRecordLength) {
    for (const TextField& field : kAConstFields) putText(bytes, field, record.*field.member);
  }
  QByteArray file = existingFile;
  // The added bytes are overwritten at once by the record.
  if (file.size() < recordLength) file.resize(recordLength);
  file.replace(0, recordLength, bytes);
  return file;
}

QString calibFactorText(double cf) {
  if (cf == 0) return QStringLiteral("0");  // also for -0
  // Fixed notation can be long: the largest double has 309 digits.
  std::array<char, 400> buffer{};
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), cf, std::chars_format::fixed);
  if (ec != std::errc()) return QStringLiteral("0");
  // Cut, not rounded: -0.125 becomes "-0.12".
  return QString::fromLatin1(buffer.data(), end - buffer.data()).left(kCalibWidth);
}
