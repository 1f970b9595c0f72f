// The four value sets of the edition profile.
#include "editions/edition_profile.h"

namespace {

// Builds one constant value set per deliverable. edition20 takes the texts and modes that differ
// between the 2.0 editions and turns every switch on; edition11 starts from that result and
// overrides what differs in edition 1.1. A value changed in edition20 therefore reaches edition
// 1.1 too, unless edition11 sets it again. The sets are built during static initialization, so
// static initializers in other source files must not read their contents.
EditionProfile edition20(QString deliverable, const QString& edition, QString title, QString email,
                         QString site, QString url, LogoMode logo, HofferQMode hofferQ) {
  EditionProfile p;
  p.sDeliverable = std::move(deliverable);
  p.sEdition = edition;
  p.sAppTitle = std::move(title);
  // Edition "2.0E" gives "VANTARO Tessel 2.0E - Ultrasound A-Scan".
  p.sWindowCaption = QStringLiteral("VANTARO Tessel %1 - Ultrasound A-Scan").arg(edition);
  p.sHardwareNote =
      QStringLiteral("This program is intended to use with TESSEL hardware Software v%1")
          .arg(edition);
  p.sSupportEmail = std::move(email);
  p.sWebSite = std::move(site);
  p.sWebUrl = std::move(url);
  p.nLogoMode = logo;
  p.nHofferQMode = hofferQ;
  // The switches have no default initializer in the struct, so one left out here would hold an
  // indeterminate value.
  p.bHaigis = true;
  p.bTgc = true;
  p.bAgeCompensation = true;
  p.bAdjustK = true;
  p.bDiagnostics = true;
  p.bAutoSaveMode = true;
  p.bSaveAConstants = true;
  p.bReportSavesSettings = true;
  p.bKStopsScan = true;
  p.bEarlyEtxCut = true;
  p.bReceiveLineNumbers = true;
  p.sCompanyName = QStringLiteral("Vantaro Technologies");
  p.sFileDescription = QStringLiteral("Vantaro Tessel - Ultrasound A-Scan");
  p.sProductName = QStringLiteral("Vantaro Tessel");
  p.sVersion = QStringLiteral("2.00");
  return p;
}

EditionProfile edition11() {
  EditionProfile p = edition20(
      QStringLiteral("VantaroTessel"), QStringLiteral("1.1"), QStringLiteral("Vantaro Tessel"),
      QStringLiteral("service@vantaro.example"), QStringLiteral("www.vantaro.example"),
      QStringLiteral("https://www.vantaro.example"), LogoMode::Absent, HofferQMode::NotOffered);
  // Replaces the caption that edition20 made with the number "1.1"; the hardware note is kept and
  // ends in "v1.1".
  p.sWindowCaption = QStringLiteral("VANTARO Tessel - Ultrasound A-Scan");
  p.bHaigis = false;
  p.bTgc = false;
  p.bAgeCompensation = false;
  p.bAdjustK = false;
  p.bDiagnostics = false;
  p.bAutoSaveMode = false;
  // Also makes isEdition11() true and lowers settingsRecordLength() from 818 to 808.
  p.bSaveAConstants = false;
  p.bReportSavesSettings = false;
  p.bKStopsScan = false;
  p.bEarlyEtxCut = false;
  p.bReceiveLineNumbers = false;
  p.sVersion = QStringLiteral("1.00");
  return p;
}

}  // namespace

namespace profiles {

const EditionProfile VantaroTessel2E = edition20(
    QStringLiteral("VantaroTessel2E"), QStringLiteral("2.0E"), QStringLiteral("Vantaro Tessel2E"),
    QStringLiteral("support@rimbal.example"), QStringLiteral("www.rimbal.example"),
    QStringLiteral("https://www.rimbal.example"), LogoMode::Shown, HofferQMode::Computed);

const EditionProfile VantaroTessel2D = edition20(
    QStringLiteral("VantaroTessel2D"), QStringLiteral("2.0D"), QStringLiteral("Vantaro Tessel2D"),
    QStringLiteral("support@vantaro.example"), QStringLiteral("www.vantaro.example"),
    QStringLiteral("https://www.vantaro.example"), LogoMode::Hidden, HofferQMode::Computed);

const EditionProfile VantaroTessel2rimbal =
    edition20(QStringLiteral("VantaroTessel2rimbal"), QStringLiteral("2.0"),
              QStringLiteral("Vantaro Tessel2"), QStringLiteral("support@rimbal.example"),
              QStringLiteral("www.rimbal.example"), QStringLiteral("https://www.rimbal.example"),
              LogoMode::Shown, HofferQMode::Nothing);

const EditionProfile VantaroTessel = edition11();

}  // namespace profiles
