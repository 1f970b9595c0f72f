// Fuzz target: CommSett.Dat read as the settings record and written back.
//   Input: the file's bytes.
//   Checks: no crash; for both record lengths, writing back the record that was read gives the
//   file byte for byte when it holds the whole record, and keeps every byte of a shorter file;
//   the calibration factor read from the record is stored again as at most 5 characters.
#include "app/settings_record.h"
#include "calc/leading_number.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file = fuzz::bytesOf(data, size);
  for (int length : {CommSett::kRecordLength, CommSett::kShortRecordLength}) {
    const CommSett record = CommSett::decode(file, length);
    const QByteArray written = CommSett::encode(record, file, length);
    if (file.size() >= length) {
      FUZZ_CHECK(written == file);
    } else {
      FUZZ_CHECK(written.size() == length);
      FUZZ_CHECK(written.left(file.size()) == file);
    }
    // A record read back again is the same record.
    const CommSett again = CommSett::decode(written, length);
    FUZZ_CHECK(CommSett::encode(again, written, length) == written);

    const calc::LeadingNumber cf = calc::readLeadingNumber(record.sCalibFactor.trimmed());
    const QString stored = calibFactorText(cf.value);
    FUZZ_CHECK(stored.size() <= 5 && !stored.contains(QLatin1Char(',')));
  }
  return 0;
}
