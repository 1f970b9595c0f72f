// The leading number of a text: how the program reads a number out of a field or a stored text.
#pragma once

#include <QStringView>

namespace calc {

struct LeadingNumber {
  double value = 0;
  bool overflow = false;  // the number is too large for a double; value is then 0
};

// Reads [sign] digits [. digits] [e [sign] digits] from the very start of the text (nothing is
// skipped); 0 when the text does not begin with a number ("12abc" gives 12, "abc" 0, "1e" 1).
// A number too small for a double reads as 0 without overflow.
LeadingNumber readLeadingNumber(QStringView text);

}  // namespace calc
