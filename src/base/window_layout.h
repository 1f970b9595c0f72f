// The named rows and columns of the readings and IOL grids, and the roles of the main window's
// control-array indices.
#pragma once

// fgBR: readings 1 to 10, then their average and deviation.
namespace ReadingGrid {
inline constexpr int readingCount = 10;
inline constexpr int rowFirstReading = 1;
inline constexpr int rowLastReading = readingCount;
inline constexpr int rowAVG = 11;
inline constexpr int rowSD = 12;
inline constexpr int rows = 13;
inline constexpr int colNo = 0;
inline constexpr int colACD = 1;
inline constexpr int colLT = 2;
inline constexpr int colVIT = 3;
inline constexpr int colAL = 4;
inline constexpr int colData = 5;  // the reading's frame, hidden
inline constexpr int cols = 6;

constexpr bool isReadingRow(int row) { return row >= rowFirstReading && row <= rowLastReading; }
}  // namespace ReadingGrid

// fgIOL1(0) (PC-IOL) and fgIOL1(1) (AC-IOL): powers in 0.5 D steps around the rounded power.
namespace IolGrid {
inline constexpr int rowFirst = 1;
inline constexpr int rowTarget = 5;  // the rounded power itself
inline constexpr int rowLast = 9;
inline constexpr int colIOL = 0;
inline constexpr int colREF = 1;
inline constexpr int pcIol = 0;  // index of the grid in fgIOL1
inline constexpr int acIol = 1;
}  // namespace IolGrid

// txtFld
namespace Fld {
inline constexpr int Name = 0;
inline constexpr int ID = 1;
inline constexpr int Telephone = 2;
inline constexpr int K1 = 3;
inline constexpr int K2 = 4;
inline constexpr int AConstant = 5;  // hidden
inline constexpr int DR = 6;         // desired refraction
inline constexpr int VitreousVelocity = 7;
inline constexpr int LensVelocity = 8;
inline constexpr int AverageVelocity = 9;
inline constexpr int PcAConstant = 10;
inline constexpr int PcAcdConstant = 11;
inline constexpr int PcSurgeonFactor = 12;
inline constexpr int AcSurgeonFactor = 13;
inline constexpr int AcAcdConstant = 14;
inline constexpr int AcAConstant = 15;
inline constexpr int Notes = 16;
inline constexpr int Age = 17;
inline constexpr int Reference = 18;
inline constexpr int Place = 19;
inline constexpr int TGC = 20;
}  // namespace Fld

// cmbFld
namespace Cmb {
inline constexpr int EyeType = 2;
inline constexpr int Formula = 5;
}  // namespace Cmb

// lbl: results of the calculation, the selected row's axial length and the clock.
namespace Lbl {
inline constexpr int PcRegressionPower = 0;  // hidden
inline constexpr int AphakicSpectacleHidden = 1;
inline constexpr int AphakicSpectacle = 2;
inline constexpr int AcRegressionPower = 3;  // hidden
inline constexpr int AL = 4;                 // the selected row's axial length
inline constexpr int MeanK = 5;              // hidden
inline constexpr int Srk2Correction = 6;     // hidden
inline constexpr int PcRegressionRatio = 7;  // hidden
inline constexpr int PcPower = 8;            // PC-IOL power for the desired refraction
inline constexpr int AcRegressionRatio = 9;  // hidden
inline constexpr int AcPower = 10;           // AC-IOL power for the desired refraction
inline constexpr int Clock = 11;
}  // namespace Lbl

// lblFld: the aphakic contact-lens power.
namespace LblFld {
inline constexpr int AphakicContactHidden = 0;
inline constexpr int AphakicContact = 1;
}  // namespace LblFld

// lblName: the captions in front of the two IOL powers ("Emmetropia IOL :" / "Ammetropia IOL :").
namespace LblName {
inline constexpr int PcPowerCaption = 19;
inline constexpr int AcPowerCaption = 24;
}  // namespace LblName
