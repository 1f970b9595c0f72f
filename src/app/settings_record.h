// CommSett: the settings record of CommSett.Dat and its byte layout.
#pragma once

#include <QByteArray>
#include <QString>

// The settings record as it lies in memory. Text fields hold the field's text as read (padding
// included); they are cut or blank-padded to their width when written. The reserved fields are
// kept as raw bytes so that they are written back exactly as they were read.
struct CommSett {
  static constexpr int kRecordLength = 818;       // with the two A-constants
  static constexpr int kShortRecordLength = 808;  // fields 1 to 12 only
  static constexpr int kReservedWidth = 9;

  QString sPort;                                             // 0, 2
  QString sBaudRate;                                         // 2, 6
  QString sDataBits;                                         // 8, 1
  QString sStopBits;                                         // 9, 1
  QString sParity;                                           // 10, 4
  QString sCalibFactor;                                      // 14, 5
  QString sHospName;                                         // 19, 254
  QString sAddress;                                          // 273, 254; line breaks as CR LF
  QString sDrName;                                           // 527, 254
  QByteArray sReserved1 = QByteArray(kReservedWidth, '\0');  // 781, 9
  QByteArray sReserved2 = QByteArray(kReservedWidth, '\0');  // 790, 9
  QByteArray sReserved3 = QByteArray(kReservedWidth, '\0');  // 799, 9
  QString sAConstPC;                                         // 808, 5
  QString sAConstAC;                                         // 813, 5

  // Record 1 of a file's bytes for a record length of 818 or 808. Fields past the end of the file
  // read as empty (reserved bytes past the end as zero bytes); with 808 the A-constants stay empty.
  static CommSett decode(const QByteArray& file, int recordLength);
  // The file's bytes after writing the record as record 1 over `existingFile`: the first
  // recordLength bytes are replaced, anything after them is kept, a shorter file is extended.
  // Texts are in Windows-1252, blank-padded and cut to their width.
  static QByteArray encode(const CommSett& record, const QByteArray& existingFile,
                           int recordLength);
};

// The calibration factor as stored: the shortest decimal text with a point (no exponent), cut
// to the field's 5 characters ("0", "-2.5", "-0.12" for -0.125).
QString calibFactorText(double cf);
