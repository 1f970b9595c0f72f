// Twips, the runtime's unit of geometry: 15 twips to a pixel.
#pragma once

constexpr int kTwipsPerPixel = 15;
// The screen resolution the twips geometry and the controls' font sizes assume.
constexpr int kPixelsPerInch = 1440 / kTwipsPerPixel;
constexpr int kPointsPerInch = 72;

constexpr int twipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
