// The average-character-code value of a text.
#pragma once

#include <QByteArrayView>

// Drops every "|", trims spaces at both ends, and returns the sum of the remaining character
// codes (0 to 255, one byte per character) divided by 510, the fraction cut off.
int avgCharCode(QByteArrayView ansiText);
