// The four edition profiles, and the version information each program file carries.
#include "editions/edition_profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

namespace {

// Checks each edition profile against a table with one row of expected values per edition. Both
// parameterized tests take a row through GetParam() and follow its pointer to the profile: the
// first compares the fields with the row, the second compares them with the version block read
// from the program file. The second is compiled only when VT_PROGRAM_DIR is defined, and needs the
// program files in that directory under their deliverable names.
struct Edition {
  const EditionProfile* profile;
  const char* deliverable;
  const char* edition;
  const char* title;
  const char* caption;
  LogoMode logo;
  HofferQMode hofferQ;
  bool newer;  // every switch of the 2.0 editions on
  const char* version;
};

// Rows store the profiles' addresses, not copies, so the table does not depend on the other source
// file's profiles being initialized first.
const Edition kEditions[] = {
    {&profiles::VantaroTessel2E, "VantaroTessel2E", "2.0E", "Vantaro Tessel2E",
     "VANTARO Tessel 2.0E - Ultrasound A-Scan", LogoMode::Shown, HofferQMode::Computed, true,
     "2.00"},
    {&profiles::VantaroTessel2D, "VantaroTessel2D", "2.0D", "Vantaro Tessel2D",
     "VANTARO Tessel 2.0D - Ultrasound A-Scan", LogoMode::Hidden, HofferQMode::Computed, true,
     "2.00"},
    {&profiles::VantaroTessel2rimbal, "VantaroTessel2rimbal", "2.0", "Vantaro Tessel2",
     "VANTARO Tessel 2.0 - Ultrasound A-Scan", LogoMode::Shown, HofferQMode::Nothing, true, "2.00"},
    {&profiles::VantaroTessel, "VantaroTessel", "1.1", "Vantaro Tessel",
     "VANTARO Tessel - Ultrasound A-Scan", LogoMode::Absent, HofferQMode::NotOffered, false,
     "1.00"},
};

// GoogleTest finds this by argument-dependent lookup and shows the deliverable in failure output
// instead of the struct's raw bytes.
void PrintTo(const Edition& e, std::ostream* os) { *os << e.deliverable; }

class EditionProfiles : public ::testing::TestWithParam<Edition> {};

TEST_P(EditionProfiles, HoldTheirEditionsValues) {
  const Edition& e = GetParam();
  const EditionProfile& p = *e.profile;
  EXPECT_EQ(p.sDeliverable, e.deliverable);
  EXPECT_EQ(p.sEdition, e.edition);
  EXPECT_EQ(p.sAppTitle, e.title);
  EXPECT_EQ(p.sWindowCaption, e.caption);
  EXPECT_EQ(p.sHardwareNote,
            QStringLiteral("This program is intended to use with TESSEL hardware Software v") +
                e.edition);
  EXPECT_EQ(p.nLogoMode, e.logo);
  EXPECT_EQ(p.nHofferQMode, e.hofferQ);
  // A single flag stands for all the switches, so one that is on in 1.1 or off in a 2.0 edition
  // fails. A new switch has to be added to this list to be checked.
  for (bool on : {p.bHaigis, p.bTgc, p.bAgeCompensation, p.bAdjustK, p.bDiagnostics,
                  p.bAutoSaveMode, p.bSaveAConstants, p.bReportSavesSettings, p.bKStopsScan,
                  p.bEarlyEtxCut, p.bReceiveLineNumbers})
    EXPECT_EQ(on, e.newer);
  EXPECT_EQ(p.settingsRecordLength(), e.newer ? 818 : 808);
  // Contact texts of our own, under the reserved domain; the link opens the site it names.
  EXPECT_TRUE(p.sSupportEmail.endsWith(QStringLiteral(".example")))
      << p.sSupportEmail.toStdString();
  EXPECT_TRUE(p.sWebSite.endsWith(QStringLiteral(".example"))) << p.sWebSite.toStdString();
  EXPECT_EQ(p.sWebUrl, QStringLiteral("https://") + p.sWebSite);
  EXPECT_EQ(p.sCompanyName, "Vantaro Technologies");
  EXPECT_EQ(p.sFileDescription, "Vantaro Tessel - Ultrasound A-Scan");
  EXPECT_EQ(p.sProductName, "Vantaro Tessel");
  EXPECT_EQ(p.sVersion, e.version);
}

#ifdef VT_PROGRAM_DIR
// The "name=value" lines of the version block in a program file.
QMap<QString, QString> versionInfoOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // The block is located by this entry, so entries placed before CompanyName would be missed.
  const qsizetype start = bytes.indexOf("CompanyName=");
  if (start < 0) return {};
  const qsizetype end = bytes.indexOf('\0', start);
  QMap<QString, QString> info;
  for (const QByteArray& line : bytes.mid(start, end - start).split('\n')) {
    const qsizetype eq = line.indexOf('=');
    // Splits at the first '=', so a value may itself contain one; lines without a name are
    // skipped.
    if (eq > 0) info.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return info;
}

TEST_P(EditionProfiles, ProgramFileCarriesTheVersionInformation) {
  const EditionProfile& p = *GetParam().profile;
  const QMap<QString, QString> info =
      versionInfoOf(QStringLiteral(VT_PROGRAM_DIR "/") + p.sDeliverable);
  const QMap<QString, QString> expected = {
      {"CompanyName", p.sCompanyName},
      {"FileDescription", p.sFileDescription},
      {"FileVersion", p.sVersion},
      {"InternalName", p.sDeliverable},
      {"OriginalFilename", p.sDeliverable + ".exe"},
      {"ProductName", p.sProductName},
      {"ProductVersion", p.sVersion},
  };
  // Whole maps are compared, so an extra entry fails like a missing one, and so does the empty map
  // of an unreadable file.
  EXPECT_EQ(info, expected);
}
#endif

INSTANTIATE_TEST_SUITE_P(All, EditionProfiles, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(info.param.deliverable); });

}  // namespace
