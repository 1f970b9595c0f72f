// The per-deliverable values: branding texts and the behaviour switches that differ by edition.
#pragma once

#include <QString>

// What the formula "Hoffer-Q" does in an edition.
enum class HofferQMode {
  Computed,    // offered and computed (the Hoffer Q formula)
  Nothing,     // offered, computes no power and no table
  NotOffered,  // not in the formula list
};

// Whether and how the product picture `Image2` appears.
enum class LogoMode { Shown, Hidden, Absent };

// One constant value set per deliverable; nothing changes it at run time.
struct EditionProfile {
  QString sDeliverable;  // program file name
  QString sEdition;
  QString sAppTitle;
  QString sWindowCaption;
  QString sHardwareNote;
  QString sSupportEmail;
  QString sWebSite;
  QString sWebUrl;
  LogoMode nLogoMode;
  HofferQMode nHofferQMode;
  bool bHaigis;
  bool bTgc;
  bool bAgeCompensation;
  bool bAdjustK;
  bool bDiagnostics;
  bool bAutoSaveMode;
  bool bSaveAConstants;
  bool bReportSavesSettings;
  bool bKStopsScan;
  bool bEarlyEtxCut;
  bool bReceiveLineNumbers;

  // Version information of the program file.
  QString sCompanyName;
  QString sFileDescription;
  QString sProductName;
  QString sVersion;

  bool isEdition11() const { return !bSaveAConstants; }
  int settingsRecordLength() const { return bSaveAConstants ? 818 : 808; }
};

namespace profiles {
extern const EditionProfile VantaroTessel2E;
extern const EditionProfile VantaroTessel2D;
extern const EditionProfile VantaroTessel2rimbal;
extern const EditionProfile VantaroTessel;
}  // namespace profiles
