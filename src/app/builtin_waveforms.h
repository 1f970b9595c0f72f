// The two built-in A-scan waveforms that the hidden button puts into the readings grid.
#pragma once

#include <QString>

// Waveform 1 or 2 as a stored frame: 501 sample values 0 to 255 joined by "," (the last is 0).
// Each shows a transmit pulse and three echoes (cornea, back of the lens, retina).
QString builtInWaveform(int which);
