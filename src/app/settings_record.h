// CommSett: the settings record of CommSett.Dat.
#pragma once

#include <QByteArray>

// The record as it lies in memory; the fields are fixed-length single-byte texts.
struct CommSett {
  QByteArray bytes;  // replaced by the full record layout
};
