// frmPatn: the window's controls at their places, their design values, and the event wiring.
#include "app/frm_patn.h"

#include "app/data_file.h"
#include "app/report/frm_dhtml.h"
#include "platform/forms/message_service.h"
#include "platform/forms/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QTableWidget>
#include <QWidget>

namespace {

FontAttributes font(const QString& name, double size, bool bold = false, bool underline = false) {
  FontAttributes f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  f.underline = underline;
  return f;
}

const FontAttributes kWindowFont = font(QStringLiteral("Tahoma"), 8.25);
const FontAttributes kValueFont = font(QStringLiteral("Tahoma"), 9, true);
const FontAttributes kPanelFont = font(QStringLiteral("Tahoma"), 8.25, true);

// These values follow the OLE colour format. With the high bit set, the low byte is the index of a
// system colour; otherwise the bytes are blue, green and red, with red lowest. So 0x000080 is a
// dark red and 0x800000 a dark blue, the reverse of the usual web order.
constexpr OleColor kWindowBackground = 0x80000005;  // the system colour of text fields
constexpr OleColor kButtonFace = 0x8000000F;        // the system colour of frames and labels
constexpr OleColor kSettingsBack = 0xC0FFFF;        // light yellow
constexpr OleColor kPanelButtonBack = 0xC0FFC0;     // light green
// Light blue (blue FF, green and red C0); the gender button uses it as well as the eye button.
constexpr OleColor kEyeButtonBack = 0xFFC0C0;
constexpr OleColor kDarkRed = 0x000080;
constexpr OleColor kDarkBlue = 0x800000;
constexpr OleColor kHighestReading = 0x2C10AB;
constexpr OleColor kLowestReading = 0x0F6A15;

// Field heights in twips.
constexpr int kFieldHeight = 285;
constexpr int kListHeight = 315;
constexpr int kLabelHeight = 225;

// The place of an entry in the table below is the index of its field in txtFld. An entry put in
// the middle would shift the limits, tags and tool tips of all fields after it, so new ones belong
// at the end, together with a larger array and larger loops.
struct FieldDesign {
  int maxLength;
  const char* tag;
  const char* toolTip;
};

// Maximum length, tag and tool tip of txtFld(0) to txtFld(20).
constexpr FieldDesign kFields[21] = {
    {30, "", "Enter Patient Name"},
    {10, "", "Enter Patient ID"},
    {15, "", "Enter contact number of  Patient"},
    {5, "dK1", "Enter Keratometry reading K1 for selected eye in mm or diaptor"},
    {5, "dK2", "Enter Keratometry reading K2 for selected eye in mm or diaptor"},
    {5, "", ""},
    {5, "dDr", "Enter Desired Refraction +/-"},
    {5, "", ""},
    {5, "", ""},
    {5, "", ""},
    {5, "", "Enter A-Constant of PC IOL "},
    {5, "", "Enter ACD-Constant of PC IOL "},
    {5, "", "Enter Surgeon Factor of PC IOL "},
    {5, "", "Enter Surgeon Factor of AC IOL "},
    {5, "", "Enter ACD-Constant of AC IOL "},
    {5, "", "Enter A-Constant of AC IOL "},
    {86, "", "Enter any Impression/Notes or Comments"},
    {3, "", "Enter Patient Age"},
    {30, "", "Enter any Reference"},
    {30, "", "Enter Patient Place/address"},
    {5, "dDr", "Enter Desired Refraction +/-"},
};

// A field's caption: right-aligned before the field, on the frame's background.
Label& fieldCaption(Label& label, const QString& text) {
  // The label is returned so that a call can stand directly inside put or be followed by
  // setVisible.
  label.setCaption(text);
  label.setAlignment(1);
  label.setTransparent(true);
  return label;
}

}  // namespace

frmPatn::frmPatn(const EditionProfile& profile, QString programFolder)
    : m_profile(profile), m_programFolder(std::move(programFolder)) {
  // Without a given folder the program works from the one its executable lies in. This must be
  // settled before the next calls, because the serial control, the logos and the settings file all
  // depend on it.
  if (m_programFolder.isEmpty()) m_programFolder = QCoreApplication::applicationDirPath();
  setAppTitle(m_profile.sAppTitle);
  MSComm.setProgramFolder(m_programFolder);
  // The order of these three calls matters. The layout fills texts and lists before any handler
  // exists, so it sets off no event code. The wiring comes before the load because the load's list
  // selections have to reach cmbFld_Click.
  buildLayout();
  wireEvents();
  Form_Load();
  // Started last because its interval is only 1 ms; no clock tick is wanted before the load has
  // filled the window.
  Timer3.setEnabled(true);
}

frmPatn::~frmPatn() {
  // Nothing may call back into the window while its controls go away.
  unwireEvents();
  // Stopped as well as unwired: tmrMain may still be running if the window closes during a scan.
  for (Timer* timer : {&tmrMain, &Timer1, &Timer2, &Timer3}) timer->setEnabled(false);
}

// Returns a copy of the list, in the order of placement. Controls placed with putAbsent are not in
// it.
std::vector<Control*> frmPatn::controls() const { return m_controls; }

// The result is empty when the file is not found; layoutBottom relies on this and then leaves the
// picture unset.
QString frmPatn::dataFile(const QString& name) const {
  return programDataFile(m_programFolder, name);
}

// The file lies directly in the program folder, whether or not it exists yet; the load deals with
// a missing one.
QString frmPatn::settingsFilePath() const {
  return QDir(m_programFolder).filePath(QStringLiteral("CommSett.Dat"));
}

// Places a control and adds it to m_controls. That list later gives the tab order, the frames to
// be made opaque and the controls to unwire, so each control must pass through here once, and the
// order of the calls counts. The layout methods put a frame first and then what goes into it.
void frmPatn::put(Control& control, Control& parent, int left, int top, int width, int height) {
  control.place(parent, left, top, width, height);
  m_controls.push_back(&control);
}

// For a control that the edition does not offer. It is hidden and still gets a parent and a place,
// so code that sets its text or state works in every edition. It stays out of m_controls, and
// therefore out of the tab order and of the loop in unwireEvents.
void frmPatn::putAbsent(Control& control, Control& parent, int left, int top, int width,
                        int height) {
  control.setVisible(false);
  control.place(parent, left, top, width, height);
}

// Makes a fixed label that has no member of its own and is owned by the captions vector. The
// vector holds pointers, so when it grows the labels themselves do not move, and both the returned
// reference and the pointer in m_controls stay valid.
Label& frmPatn::caption(Control& parent, const QString& text, int left, int top, int width,
                        int height, int alignment) {
  captions.push_back(std::make_unique<Label>());
  Label& label = *captions.back();
  label.setCaption(text);
  label.setTransparent(true);
  label.setAlignment(alignment);
  put(label, parent, left, top, width, height);
  return label;
}

// ---- Layout -------------------------------------------------------------------------------

void frmPatn::buildLayout() {
  setCaption(m_profile.sWindowCaption);
  setFont(kWindowFont);
  // With key preview the window sees a key before the focused control does; Form_KeyPress needs
  // this to treat Enter as Tab.
  setKeyPreview(true);
  // Positions and sizes in this code are in twips, 1440 to the inch. At 96 dots per inch that is
  // 15 twips to a pixel, so the window becomes 949 by 601 pixels.
  widget()->resize(twipsToPixels(14235), twipsToPixels(9015));

  // All 21 fields get their limits here, before it is known which of them the edition shows.
  for (int i = 0; i < 21; ++i) {
    txtFld[i].setMaxLength(kFields[i].maxLength);
    txtFld[i].setTag(QString::fromLatin1(kFields[i].tag));
    txtFld[i].setToolTipText(QString::fromLatin1(kFields[i].toolTip));
  }
  put(fraMain, *this, 0, 0, 14205, 8970);
  // The order of these calls is also the order in which Tab walks through the window, since
  // applyTabOrder follows the order of placement. Moving a call changes the keyboard path, and a
  // control placed after applyTabOrder would not be in it.
  layoutPatient();
  layoutIolEntry();
  layoutScanButtons();
  layoutGraphAndReadings();
  layoutIolCalculation();
  layoutBottom();
  layoutSettingsPanel();
  layoutHiddenControls();
  setUpGrids();
  fillLists();
  applyTabOrder();
  // Frames are opaque: the zoomed graph covers what lies under it.
  for (Control* control : m_controls)
    if (auto* frame = dynamic_cast<Frame*>(control);
        frame && frame != &FraCommunicationSettings && frame != &Frame1 && frame != &Frame2)
      frame->widget()->setAutoFillBackground(true);

  // The intervals are set while the timers are off. tmrMain, the 10 ms timer, has to stay off
  // until a scan starts; opening the window must not start one.
  tmrMain.setInterval(10);
  tmrMain.setEnabled(false);
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  Timer2.setInterval(1000);
  Timer2.setEnabled(false);
  Timer3.setInterval(1);  // enabled once the load has run
}

void frmPatn::layoutPatient() {
  FraZendral.setCaption(QStringLiteral("Patient Info :"));
  put(FraZendral, fraMain, 105, 105, 14070, 915);
  // Places a text field by its txtFld index on a row of this frame, at the common field height.
  auto field = [&](int index, int left, int top, int width) {
    put(txtFld[index], FraZendral, left, top, width, kFieldHeight);
  };
  // The offset cap lowers a caption by 45 twips, so that its text stands level with the text
  // inside the taller field beside it.
  const int row1 = 255, row2 = 570, cap = 45;
  // The index here counts in lblName, which does not always agree with txtFld: the caption of
  // field 19, the place, is label 25.
  auto name = [&](int index, const char* text, int left, int top, int width) {
    put(fieldCaption(lblName[index], QString::fromLatin1(text)), FraZendral, left, top + cap, width,
        kLabelHeight);
  };
  name(0, "Name :", 120, row1, 930);
  field(0, 1110, row1, 3390);
  name(1, "ID :", 4620, row1, 450);
  field(1, 5130, row1, 1530);
  name(2, "Tel. :", 6780, row1, 600);
  field(2, 7440, row1, 1860);
  name(17, "Age :", 9420, row1, 600);
  field(17, 10080, row1, 600);
  name(28, "Gender :", 11700, row1, 720);
  cmdSex.setCaption(QStringLiteral("Ma&le"));
  cmdSex.setToolTipText(QStringLiteral("Select Gender"));
  cmdSex.setBackColor(kEyeButtonBack);
  put(cmdSex, FraZendral, 12480, row1 - 30, 1440, 330);

  name(18, "Reference :", 120, row2, 930);
  field(18, 1110, row2, 3390);
  name(25, "Place :", 4560, row2, 510);
  field(19, 5130, row2, 4170);
  name(26, "Type :", 9420, row2, 600);
  cmbFld[Cmb::EyeType].setToolTipText(
      QStringLiteral("Select Patient Eye type to choose the velocity"));
  // A list is 315 twips high and a field 285, so raising it by half the difference, 15, centres it
  // on the row.
  put(cmbFld[Cmb::EyeType], FraZendral, 10080, row2 - 15, 1560, kListHeight);
  name(27, "Eye :", 11700, row2, 720);
  cmdEye.setCaption(QStringLiteral("&Right(OD)"));
  cmdEye.setToolTipText(QStringLiteral("Select Eye"));
  cmdEye.setBackColor(kEyeButtonBack);
  put(cmdEye, FraZendral, 12480, row2 - 30, 1440, 330);
}

void frmPatn::layoutIolEntry() {
  const bool edition11 = m_profile.isEdition11();
  FraIOL.setCaption(QStringLiteral("Patient IOL Info :"));
  // The DR field ends at 5865 + 690 = 6555 and fits into the narrow frame of edition 1.1. The TGC
  // field ends at 7770 + 690 = 8460 and needs the wide one, so an edition with TGC must not get
  // the narrow frame.
  put(FraIOL, fraMain, 75, 1140, edition11 ? 6750 : 8820, 630);
  const int top = 210, cap = 60;
  for (int i : {3, 4}) {
    // K1 and K2 are the same group of caption, field and unit, the second one 1830 twips to the
    // right. Fields 3 and 4 map to lblUnit 0 and 1.
    const int left = i == 3 ? 0 : 1830;
    put(fieldCaption(lblName[i], i == 3 ? QStringLiteral("K1 :") : QStringLiteral("K2 :")), FraIOL,
        left + 90, top + cap, 450, kLabelHeight);
    put(txtFld[i], FraIOL, left + 600, top, 690, kFieldHeight);
    Label& unit = lblUnit[i - 3];
    unit.setTransparent(true);
    put(unit, FraIOL, left + 1350, top + cap, 420, kLabelHeight);
  }
  // The hidden A-constant field and the hidden mean keratometry.
  fieldCaption(lblName[5], QStringLiteral("A-Const :")).setVisible(false);
  // Hidden here but placed with put, so the field and its caption are in m_controls like the
  // visible ones. They share their area with the mean keratometry and the two invisible buttons
  // below.
  put(lblName[5], FraIOL, 3660, top + cap, 780, kLabelHeight);
  txtFld[Fld::AConstant].setVisible(false);
  put(txtFld[Fld::AConstant], FraIOL, 4500, top, 690, kFieldHeight);
  caption(FraIOL, QStringLiteral("K :"), 3720, top + cap, 300, kLabelHeight, 1).setVisible(false);
  lbl[Lbl::MeanK].setVisible(false);
  lbl[Lbl::MeanK].setFont(kValueFont);
  lbl[Lbl::MeanK].setTransparent(true);
  put(lbl[Lbl::MeanK], FraIOL, 4080, top + cap, 690, kLabelHeight);

  lblName[6].setCaption(QStringLiteral("DR :"));
  lblName[6].setTransparent(true);
  put(lblName[6], FraIOL, 5490, 270, 360, kLabelHeight);
  put(txtFld[Fld::DR], FraIOL, 5865, top, 690, kFieldHeight);

  // The load flips this caption, so the operator first sees "TGC OFF". Starting the other way
  // round here would reverse the state after every load.
  cmdTGC.setCaption(QStringLiteral("TGC ON"));
  // Picks the placing method once, as a member function pointer, so that the button and its field
  // are treated alike: both are offered or both are absent.
  auto tgcPut = m_profile.bTgc ? &frmPatn::put : &frmPatn::putAbsent;
  (this->*tgcPut)(cmdTGC, FraIOL, 6720, top - 30, 990, 345);
  (this->*tgcPut)(txtFld[Fld::TGC], FraIOL, 7770, top, 690, kFieldHeight);

  // Invisible buttons of the 2.0 editions.
  cmdAdjustK.setCaption(QStringLiteral("Adjust K"));
  // Invisible in every edition. The profile only decides whether the button is registered in
  // m_controls, not whether it can be seen.
  cmdAdjustK.setVisible(false);
  (this->*(m_profile.bAdjustK ? &frmPatn::put : &frmPatn::putAbsent))(cmdAdjustK, FraIOL, 3660,
                                                                      top - 30, 900, 345);
  cmdAgeCompensation.setCaption(QStringLiteral("A&ge Compensation ON"));
  cmdAgeCompensation.setVisible(false);
  (this->*(m_profile.bAgeCompensation ? &frmPatn::put : &frmPatn::putAbsent))(
      cmdAgeCompensation, FraIOL, 3660, top - 30, 1830, 345);
}

void frmPatn::layoutScanButtons() {
  FraVelocity.setCaption(QStringLiteral("Velocity ( Mtr / Sec ) :"));
  put(FraVelocity, fraMain, 90, 1755, 2040, 1380);
  const char* velocityCaptions[] = {"Vitreous :", "Lens :", "Average :"};
  for (int k = 0; k < 3; ++k) {
    // Fields and captions 7, 8 and 9 take the three rows in turn, with their tops at 330, 675 and
    // 1020.
    const int i = 7 + k, top = 330 + k * 345;
    put(fieldCaption(lblName[i], QString::fromLatin1(velocityCaptions[k])), FraVelocity, 60,
        top + 45, 960, kLabelHeight);
    put(txtFld[i], FraVelocity, 1080, top, 780, kFieldHeight);
  }

  put(FraButtons, fraMain, 2175, 1995, 6720, 645);
  // One row of the button bar. The order in the table is the order on the screen and for Tab.
  struct ButtonDesign {
    CommandButton* button;
    const char* caption;
    const char* toolTip;
    int width;
  };
  const ButtonDesign buttons[] = {
      {&cmdContOnOff, "&Conteneous ON",
       "Select ON for Continuous readings/Select off for single reading", 1530},
      {&cmdIMMCONTAC, "Contact &ON", "Select Immersion or contact mode", 1380},
      {&cmdAUTOMAN, "&Auto", "Select Auto or Manual freezing", 1230},
      {&cmdFREEZEDE, "&Freeze", "Select Freeze or De Freeze", 1140},
      {&cmdStartComm, "&Start Scan", "", 1200},
  };
  int left = 75;
  for (const ButtonDesign& b : buttons) {
    b.button->setCaption(QString::fromLatin1(b.caption));
    b.button->setToolTipText(QString::fromLatin1(b.toolTip));
    put(*b.button, FraButtons, left, 165, b.width, 405);
    // Each button starts 30 twips after the one before: 75, 1635, 3045, 4305 and 5475. The last
    // ends at 6675, inside the frame's 6720, so a wider caption has only 45 twips to spare.
    left += b.width + 30;
  }

  // The link status between the buttons and the graph.
  lblStatus.setCaption(QStringLiteral("COMM Close"));
  lblStatus.setFont(font(QStringLiteral("Arial"), 9.75, true));
  lblStatus.setForeColor(OleColors::kGreen);
  lblStatus.setBackColor(OleColors::kBlack);
  lblStatus.setAlignment(2);
  lblStatus.setToolTipText(QStringLiteral("Hardware Communication Status"));
  put(lblStatus, fraMain, 2250, 2730, 1800, 300);
  lblFS.setCaption(QStringLiteral("FS ON"));
  lblFS.setFont(font(QStringLiteral("Arial"), 9.75, true));
  lblFS.setForeColor(OleColors::kYellow);
  lblFS.setBackColor(OleColors::kBlack);
  lblFS.setAlignment(2);
  lblFS.setToolTipText(QStringLiteral("Hardware Communication Status"));
  lblFS.setVisible(false);
  put(lblFS, fraMain, 4140, 2730, 1020, 300);
}

void frmPatn::layoutGraphAndReadings() {
  FraGraph.setCaption(QStringLiteral("Graph :"));
  put(FraGraph, fraMain, 90, 3135, 5130, 3510);
  Picture1.setBackColor(OleColors::kBlack);
  Picture1.setAutoRedraw(true);
  // This is only the first place. The load moves the picture to 45, 180, where its lower edge, 180
  // + 3270 = 3450, lies inside the frame's height of 3510.
  put(Picture1, FraGraph, 0, 360, 5025, 3270);
  Label11.setCaption(QStringLiteral("Double Click to Zoom in / Out"));
  // Opaque, as the frame's caption is: the frame's border runs behind it.
  Label11.setBackColor(kButtonFace);
  Label11.setAlignment(1);
  put(Label11, FraGraph, 2280, 0, 2760, 180);

  FraBiometryResult.setCaption(QStringLiteral("Biometry Result (in mm) :"));
  put(FraBiometryResult, fraMain, 5265, 2670, 3630, 3975);
  fgBR.setToolTipText(QStringLiteral(
      "Click Average line to select Average for calculation or click each line to review & "
      "select for calculation / Press ESC to delete/Re-measure"));
  put(fgBR, FraBiometryResult, 90, 240, 3465, 3195);
  // The grid above ends at 240 + 3195 = 3435, so this row starts 45 twips below it.
  const int row = 3480;
  caption(FraBiometryResult, QStringLiteral("ALX :"), 60, row + 105, 480, kLabelHeight, 1);
  // Seen only until the load, which empties the field.
  txtALX.setText(QStringLiteral("00.00"));
  txtALX.setMaxLength(5);
  txtALX.setFont(font(QStringLiteral("Tahoma"), 15.75, true));
  txtALX.setToolTipText(QStringLiteral("Enter here the Axial Length for manual calculation"));
  put(txtALX, FraBiometryResult, 585, row, 1155, 435);
  caption(FraBiometryResult, QStringLiteral("mm"), 1785, row + 105, 330, kLabelHeight);
  lbl[Lbl::AL].setCaption(QStringLiteral("0"));
  lbl[Lbl::AL].setFont(kValueFont);
  lbl[Lbl::AL].setTransparent(true);
  put(lbl[Lbl::AL], FraBiometryResult, 2160, row + 90, 690, 255);
  // This label has exactly the same rectangle as the axial length above, and both are transparent.
  // If both were visible their texts would overprint each other.
  lbl[Lbl::Srk2Correction].setVisible(false);
  lbl[Lbl::Srk2Correction].setFont(kValueFont);
  lbl[Lbl::Srk2Correction].setTransparent(true);
  put(lbl[Lbl::Srk2Correction], FraBiometryResult, 2160, row + 90, 690, 255);
  // The two legends differ only in letter, colour, tool tip and left edge, and the comparison of
  // the pointers chooses between them.
  for (Label* legend : {&lblH, &lblL}) {
    const bool high = legend == &lblH;
    legend->setCaption(high ? QStringLiteral("H") : QStringLiteral("L"));
    legend->setFont(kValueFont);
    legend->setForeColor(high ? kHighestReading : kLowestReading);
    legend->setTransparent(true);
    legend->setAlignment(2);
    legend->setToolTipText(high ? QStringLiteral("This Color Reading is Highest")
                                : QStringLiteral("This Color Reading is Lowest"));
    put(*legend, FraBiometryResult, high ? 2910 : 3240, row + 90, 300, 255);
  }
}

void frmPatn::layoutIolCalculation() {
  FraIOLCalculation.setCaption(QStringLiteral("IOL Calculation :"));
  put(FraIOLCalculation, fraMain, 8925, 1020, 5205, 5700);
  put(fieldCaption(lblName[29], QStringLiteral("Formulae :")), FraIOLCalculation, 90, 255, 1050,
      kLabelHeight);
  cmbFld[Cmb::Formula].setToolTipText(QStringLiteral("Select Required formula for Calculation"));
  put(cmbFld[Cmb::Formula], FraIOLCalculation, 1200, 195, 3090, kListHeight);
  cmdCalculate.setCaption(QStringLiteral("Calculate"));
  cmdCalculate.setVisible(false);
  put(cmdCalculate, FraIOLCalculation, 4350, 180, 780, 345);
  FraPCIOL[0].setCaption(QStringLiteral("PC-IOL"));
  put(FraPCIOL[0], FraIOLCalculation, 90, 480, 5040, 2565);
  layoutLensFrame(0);
  FraPCIOL[1].setCaption(QStringLiteral("AC-IOL"));
  put(FraPCIOL[1], FraIOLCalculation, 75, 3060, 5040, 2580);
  layoutLensFrame(1);
}

void frmPatn::layoutLensFrame(int index) {
  Frame& frame = FraPCIOL[index];
  // One method builds both lens frames, and this flag selects the members. From top to bottom the
  // PC frame takes fields 10, 11 and 12 but the AC frame 15, 14 and 13: the AC fields are numbered
  // in the opposite order, so an index cannot be found by adding a fixed offset.
  const bool pc = index == 0;
  // Rows top to bottom: A-constant, ACD-constant, surgeon factor.
  const int fields[3] = {pc ? 10 : 15, pc ? 11 : 14, pc ? 12 : 13};
  const char* rowCaptions[3] = {"A-Const :", "ACD-Const :", "SF :"};
  // One label for each row, of which the profile decides whether it is placed or absent. The
  // labels start hidden even in an edition that offers Haigis.
  Label* haigis[3] = {&lblA0[index], &lblA1[index], &lblA2[index]};
  const char* haigisCaptions[3] = {kA0DesignCaption, "a1 : 0.4", "a2 : 0.1"};
  for (int r = 0; r < 3; ++r) {
    const int i = fields[r], top = 300 + r * 360;
    put(fieldCaption(lblName[i], QString::fromLatin1(rowCaptions[r])), frame, 60, top + 45, 1080,
        kLabelHeight);
    put(txtFld[i], frame, 1200, top, 690, kFieldHeight);
    // Markers 0 to 5 belong to fields 10 to 15. The top row of the AC frame, field 15, therefore
    // gets marker 5.
    Label& marker = Label10[i - 10];
    marker.setCaption(QStringLiteral("E"));
    marker.setFont(font(QStringLiteral("Tahoma"), 8.25, true));
    marker.setTransparent(true);
    marker.setVisible(false);
    put(marker, frame, 1935, top + 45, 180, kLabelHeight);
    Label& h = *haigis[r];
    h.setCaption(QString::fromLatin1(haigisCaptions[r]));
    h.setFont(kValueFont);
    h.setTransparent(true);
    h.setVisible(false);
    (this->*(m_profile.bHaigis ? &frmPatn::put : &frmPatn::putAbsent))(h, frame, 2160, top + 30,
                                                                       990, 255);
  }
  // An a0 of fifteen digits is twice as wide as the room beside its row: the caption takes the
  // free band above the A-constant row, ending where the result grid begins.
  const int gridLeft = pc ? 3210 : 3225;
  lblA0[index].setAlignment(1);
  // Replaces the place given in the loop. The width is 3210 - 30 - 750 = 2430 twips in the PC
  // frame and 2445 in the AC frame. The band ends at 90 + 210 = 300, just where the first row of
  // fields begins.
  lblA0[index].Move(750, 90, gridLeft - 30 - 750, 210);

  // Results: the IOL power for the desired refraction and the aphakic powers.
  auto resultRow = [&](Label& name, Label& value, int top, bool shown) {
    // The name, the value and the unit of a row are shown or hidden together, so no lone "D" is
    // left beside a hidden value.
    name.setAlignment(1);
    name.setTransparent(true);
    name.setVisible(shown);
    put(name, frame, 60, top + 15, 1860, kLabelHeight);
    value.setCaption(QStringLiteral("00.00"));
    value.setFont(kValueFont);
    value.setTransparent(true);
    value.setAlignment(1);
    value.setVisible(shown);
    put(value, frame, 1950, top, 720, 255);
    Label& unit = caption(frame, QStringLiteral("D"), 2730, top + 15, 240, kLabelHeight);
    unit.setVisible(shown);
  };
  // The label numbers of the two frames follow no common rule, so each pair is written out: name
  // 19 with value 8 for PC, name 24 with value 10 for AC.
  Label& power = lblName[pc ? 19 : 24];
  power.setCaption(QStringLiteral("Emmetropia IOL :"));
  resultRow(power, lbl[pc ? 8 : 10], 1440, true);
  Label& spectacle = lblName[pc ? 20 : 22];
  spectacle.setCaption(QStringLiteral("Aphakic Spectacle :"));
  // The last argument shows the two aphakic rows in the AC frame only. In the PC frame the labels
  // exist all the same and can be written to.
  resultRow(spectacle, lbl[pc ? 1 : 2], 1935, !pc);
  Label& contact = lblName[pc ? 21 : 23];
  contact.setCaption(QStringLiteral("Aphakic Contact Lens :"));
  resultRow(contact, lblFld[index], 2265, !pc);
  // A black line and a white one 15 twips below it look like a groove. They lie between the first
  // result, which ends at 1440 + 255 = 1695, and the aphakic rows, which start at 1935.
  if (!pc) {
    Line1[0].setBorderColor(OleColors::kBlack);
    put(Line1[0], frame, 60, 1815, 3150, 0);
    Line1[1].setBorderColor(OleColors::kWhite);
    put(Line1[1], frame, 60, 1830, 3150, 0);
  }
  // Values the calculation keeps without showing them.
  for (Label* hidden : {&lbl[pc ? 0 : 3], &lbl[pc ? 7 : 9]}) {
    // Labels 0 and 7 in the PC frame, 3 and 9 in the AC frame. They lie at the height of the
    // aphakic rows, so they must stay hidden where those rows are shown.
    hidden->setCaption(QStringLiteral("00.00"));
    hidden->setFont(kValueFont);
    hidden->setTransparent(true);
    hidden->setVisible(false);
    put(*hidden, frame, 2400, hidden == &lbl[pc ? 0 : 3] ? 1935 : 2265, 720, 255);
  }

  FlexGrid& grid = fgIOL1[index];
  grid.setToolTipText(pc ? QStringLiteral("IOL Results for PC IOL")
                         : QStringLiteral("IOL Results for AC IOL"));
  put(grid, frame, gridLeft, pc ? 90 : 120, 1800, 2460);
}

void frmPatn::layoutBottom() {
  FraHint.setCaption(QStringLiteral("Final Impression / Note :"));
  put(FraHint, fraMain, 90, 6705, 10500, 555);
  put(txtFld[Fld::Notes], FraHint, 120, 210, 7080, kFieldHeight);
  // The clock is one of the lbl array, so a reset that writes "00.00" into those labels hits it
  // too; the next tick of Timer3 puts the time back.
  lbl[Lbl::Clock].setFont(font(QStringLiteral("Tahoma"), 8.25, true));
  lbl[Lbl::Clock].setTransparent(true);
  lbl[Lbl::Clock].setAlignment(1);
  put(lbl[Lbl::Clock], FraHint, 7260, 255, 3150, kLabelHeight);

  cmdClear.setCaption(QStringLiteral("Refresh"));
  cmdClear.setToolTipText(QStringLiteral("Select to Generate Report/Save"));
  put(cmdClear, fraMain, 10650, 6780, 855, 480);
  cmdGenerateReport.setCaption(QStringLiteral("&Generate Report/Save"));
  cmdGenerateReport.setToolTipText(QStringLiteral("Select to Generate Report/Save"));
  put(cmdGenerateReport, fraMain, 11565, 6780, 1470, 480);
  cmdSettings.setCaption(QStringLiteral("S&ettings"));
  cmdSettings.setToolTipText(QStringLiteral("Select for System Settings"));
  put(cmdSettings, fraMain, 13095, 6780, 1005, 480);

  const bool edition11 = m_profile.isEdition11();
  // In the other editions the frame ends at 5310 + 5190 = 10500, short of the product picture at
  // 10560. Edition 1.1 lets it run on to 14175, across the place of that picture.
  put(FraAbout, fraMain, 5310, 7245, edition11 ? 8865 : 5190, 1020);
  lblThisProgram.setCaption(m_profile.sHardwareNote);
  lblThisProgram.setForeColor(kDarkRed);
  lblThisProgram.setTransparent(true);
  lblEmailSupport.setCaption(QStringLiteral("email :"));
  lblEmailSupport.setTransparent(true);
  lblSupportVantaro.setCaption(m_profile.sSupportEmail);
  lblSupportVantaro.setFont(font(QStringLiteral("Arial"), 9.75, true, true));
  lblSupportVantaro.setForeColor(OleColors::kBlue);
  lblSupportVantaro.setTransparent(true);
  lblWwwVantaro.setCaption(m_profile.sWebSite);
  lblWwwVantaro.setFont(font(QStringLiteral("Arial"), 9.75, true, true));
  lblWwwVantaro.setForeColor(kDarkBlue);
  lblWwwVantaro.setTransparent(true);
  // The pointing hand marks the label as a link; wireEvents gives its click to
  // lblWwwVantaro_Click.
  lblWwwVantaro.widget()->setCursor(Qt::PointingHandCursor);
  if (edition11) {
    put(lblThisProgram, FraAbout, 2040, 135, 6600, kLabelHeight);
    put(lblEmailSupport, FraAbout, 3210, 375, 540, kLabelHeight);
    put(lblSupportVantaro, FraAbout, 3765, 360, 3600, 255);
    put(lblWwwVantaro, FraAbout, 3577, 675, 3600, 255);
  } else {
    // The note wraps onto two lines in the narrower frame.
    put(lblThisProgram, FraAbout, 105, 135, 4980, 420);
    put(lblEmailSupport, FraAbout, 105, 600, 540, kLabelHeight);
    put(lblSupportVantaro, FraAbout, 660, 585, 4425, 255);
    put(lblWwwVantaro, FraAbout, 660, 780, 4425, 225);
  }

  Image1.setStretch(true);
  // A missing logo file is no error: the image is placed with nothing in it.
  if (const QString logo = dataFile(QStringLiteral("vantaro_logo.svg")); !logo.isEmpty())
    Image1.setPicture(logo);
  put(Image1, fraMain, 60, 7320, 5220, 945);
  Image2.setStretch(true);
  // There are three outcomes: absent (hidden and not registered), placed but hidden, and shown.
  // The picture is loaded for the last two.
  if (m_profile.nLogoMode == LogoMode::Absent) {
    putAbsent(Image2, fraMain, 10560, 7335, 3525, 1455);
  } else {
    if (const QString picture = dataFile(QStringLiteral("vantaro_product.svg")); !picture.isEmpty())
      Image2.setPicture(picture);
    Image2.setVisible(m_profile.nLogoMode == LogoMode::Shown);
    put(Image2, fraMain, 10560, 7335, 3525, 1455);
  }
}

void frmPatn::layoutSettingsPanel() {
  Frame& panel = FraCommunicationSettings;
  panel.setCaption(QStringLiteral("Settings"));
  panel.setBackColor(kSettingsBack);
  panel.setFont(kPanelFont);
  // Hidden and also disabled, so that no field of the panel can take the focus before the Settings
  // button opens it.
  panel.setVisible(false);
  panel.setEnabled(false);
  // The parent is the window itself, not fraMain. The zoom raises the graph only among the
  // children of fraMain, so it cannot bring the graph in front of this panel.
  put(panel, *this, 5580, 2985, 7035, 3255);

  auto panelCaption = [&](Control& parent, const char* text, int left, int top, int width,
                          int alignment) {
    Label& label =
        caption(parent, QString::fromLatin1(text), left, top, width, kLabelHeight, alignment);
    label.setFont(kPanelFont);
  };

  Frame2.setCaption(QStringLiteral("System Settings"));
  Frame2.setToolTipText(QStringLiteral("Reffer Installtion manual for Settings "));
  Frame2.setBackColor(kSettingsBack);
  Frame2.setFont(kPanelFont);
  put(Frame2, panel, 120, 240, 5655, 1275);
  struct ListDesign {
    ComboBox* list;
    const char* caption;
    int width;
  };
  const ListDesign lists[] = {{&cmbPort, "Port :", 780},
                              {&cmbBaudRate, "Baud Rate :", 1140},
                              {&cmbDataBit, "Data Bits :", 1020},
                              {&cmbStopBit, "Stop bit :", 960},
                              {&cmbParity, "Parity :", 1020}};
  int left = 120;
  // The caption and the list of each setting share one left edge, and the next column follows
  // after 90 twips: 120, 990, 2220, 3330 and 4380. The last column ends at 5400, within the 5655
  // of the frame.
  for (const ListDesign& l : lists) {
    panelCaption(Frame2, l.caption, left, 285, l.width, 0);
    l.list->setFont(font(QStringLiteral("Arial"), 8.25));
    put(*l.list, Frame2, left, 525, l.width, kListHeight);
    left += l.width + 90;
  }
  panelCaption(Frame2, "Caliberation Factor :", 120, 945, 1710, 1);
  txtCF.setMaxLength(5);
  txtCF.setFont(kPanelFont);
  txtCF.setToolTipText(
      QStringLiteral("!!!!Caution: Changing will be effected on Biometry Reading!!!!"));
  put(txtCF, Frame2, 1890, 900, 780, kFieldHeight);
  panelCaption(Frame2, "mm", 2730, 945, 390, 0);

  Frame1.setCaption(QStringLiteral("Hospital Settings"));
  Frame1.setToolTipText(QStringLiteral("Enter Hospital and User Information"));
  Frame1.setBackColor(kSettingsBack);
  Frame1.setFont(kPanelFont);
  put(Frame1, panel, 120, 1575, 5655, 1560);
  panelCaption(Frame1, "Hospital Name :", 60, 300, 1290, 1);
  txtHosp_Name.setMaxLength(254);
  put(txtHosp_Name, Frame1, 1410, 255, 4110, kFieldHeight);
  panelCaption(Frame1, "Address :", 60, 615, 1290, 1);
  txtAddress.setMaxLength(254);
  put(txtAddress, Frame1, 1410, 585, 4110, 540);
  panelCaption(Frame1, "Doctor Name :", 60, 1215, 1290, 1);
  txtDrName.setMaxLength(254);
  put(txtDrName, Frame1, 1410, 1170, 4110, kFieldHeight);

  // Fields and lists keep the white of text fields on the yellow panel.
  for (Control* field :
       std::initializer_list<Control*>{&cmbPort, &cmbBaudRate, &cmbDataBit, &cmbStopBit, &cmbParity,
                                       &txtCF, &txtHosp_Name, &txtAddress, &txtDrName})
    field->setBackColor(kWindowBackground);

  cmdSave.setCaption(QStringLiteral("&Save"));
  cmdCancel.setCaption(QStringLiteral("&Cancel"));
  int top = 600;
  for (CommandButton* button : {&cmdSave, &cmdCancel}) {
    button->setBackColor(kPanelButtonBack);
    button->setFont(kPanelFont);
    put(*button, panel, 5925, top, 990, 450);
    top += 600;
  }
}

void frmPatn::layoutHiddenControls() {
  // Diagnostics and test controls that nothing shows.
  lblMsg.setCaption(QStringLiteral("Msg"));
  lblMsg.setVisible(false);
  (this->*(m_profile.bDiagnostics ? &frmPatn::put : &frmPatn::putAbsent))(lblMsg, fraMain, 60, 8340,
                                                                          3600, 255);
  lblPos.setCaption(QStringLiteral("0"));
  lblPos.setVisible(false);
  put(lblPos, fraMain, 3720, 8340, 1200, 255);
  Picture2.setBackColor(OleColors::kWhite);
  Picture2.setAutoRedraw(true);
  Picture2.setVisible(false);
  // The same size as Picture1 and over the graph's area, so it would cover most of the graph if it
  // were made visible.
  put(Picture2, fraMain, 90, 3375, 5025, 3270);
  cmdCommand1.setCaption(QStringLiteral("Command1"));
  cmdCommand1.setVisible(false);
  // Disabled as well as hidden, so neither a click nor the keyboard can reach it; its handler is
  // still wired and can be called from code.
  cmdCommand1.setEnabled(false);
  put(cmdCommand1, fraMain, 5310, 8340, 990, 480);
  txtRecieve.setVisible(false);
  put(txtRecieve, *this, 0, 0, 3000, 1200);
}

void frmPatn::setUpGrids() {
  // ReadingGrid: one header row, row labels in the ordinary column 0, the frame data hidden.
  fgBR.setRows(ReadingGrid::rows);
  fgBR.setCols(ReadingGrid::cols);
  fgBR.setFixedRows(1);
  fgBR.setFixedCols(0);
  const char* headers[] = {"#", "ACD", "LT", "VIT", "AL", "Data"};
  const int widths[] = {390, 750, 750, 750, 750, 960};
  for (int c = 0; c < ReadingGrid::cols; ++c) {
    fgBR.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    fgBR.setColWidth(c, widths[c]);
    fgBR.setColAlignment(c, c < ReadingGrid::colData ? 4 : 9);
  }
  // The data column holds the samples of a frame as text separated by commas, which is of no use
  // on the screen. The visible columns take 390 + 4 * 750 = 3390 of the grid's 3465 twips; with
  // the 960 of this one they would no longer fit.
  fgBR.setColHidden(ReadingGrid::colData, true);
  for (int r = 0; r < ReadingGrid::rows; ++r) fgBR.setRowHeight(r, 240);
  // The number in column 0 equals the row index, so reading n stands in row n and the header takes
  // row 0.
  for (int r = ReadingGrid::rowFirstReading; r <= ReadingGrid::rowLastReading; ++r)
    fgBR.setTextMatrix(r, ReadingGrid::colNo, QString::number(r));
  // AVG and SD are ordinary rows below the readings, so code that walks through the readings must
  // stop at rowLastReading.
  fgBR.setTextMatrix(ReadingGrid::rowAVG, ReadingGrid::colNo, QStringLiteral("AVG"));
  fgBR.setTextMatrix(ReadingGrid::rowSD, ReadingGrid::colNo, QStringLiteral("SD"));
  for (int r : {ReadingGrid::rowAVG, ReadingGrid::rowSD})
    for (int c = ReadingGrid::colACD; c <= ReadingGrid::colAL; ++c)
      fgBR.setTextMatrix(r, c, QStringLiteral("0.00"));
  // This makes the whole grid editable; fgBR_BeforeEdit can still refuse a single cell through its
  // cancel argument.
  fgBR.setEditable(true);
  // Narrow label cells ("AVG" in bold) show their whole text rather than an ellipsis.
  fgBR.table()->setTextElideMode(Qt::ElideNone);

  // IolGrid: power and predicted refraction, read-only.
  for (FlexGrid& grid : fgIOL1) {
    // One more than the last index, because row 0 is the header.
    grid.setRows(IolGrid::rowLast + 1);
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setTextMatrix(0, IolGrid::colIOL, QStringLiteral("IOL (D)"));
    grid.setTextMatrix(0, IolGrid::colREF, QStringLiteral("REF (D)"));
    for (int c = 0; c < 2; ++c) {
      // Two columns of 870 make 1740 twips, which fits into the grid's width of 1800.
      grid.setColWidth(c, 870);
      grid.setColAlignment(c, 4);
    }
    for (int r = 0; r <= IolGrid::rowLast; ++r) grid.setRowHeight(r, 240);
    grid.setEditable(false);
    // Only the calculation's target row is highlighted; the current cell is not.
    grid.table()->setSelectionMode(QAbstractItemView::NoSelection);
    grid.table()->clearSelection();
  }
}

void frmPatn::fillLists() {
  // The texts of these entries count, not only their places: the load selects "Dense Cat" and the
  // first formula, and a renamed entry must be changed there as well.
  for (const char* type : {"Normal", "Mid Cataract", "Moderate Cat", "Dense Cat", "Aphakic",
                           "Pseudo(PMMA)", "Pseudo(Silicon)", "Pseudo(Acrylic)", "Manual"})
    cmbFld[Cmb::EyeType].AddItem(QString::fromLatin1(type));
  for (const char* formula : {"REGRESSION EMM/AMMETROPIA", "SRK/T", "Binkhorst II", "Holladay"})
    cmbFld[Cmb::Formula].AddItem(QString::fromLatin1(formula));
  // Hoffer-Q goes in before Haigis, so the index of Haigis depends on the edition: 4 without
  // Hoffer-Q and 5 with it. A formula is therefore better identified by its text than by a fixed
  // index.
  if (m_profile.nHofferQMode != HofferQMode::NotOffered)
    cmbFld[Cmb::Formula].AddItem(QStringLiteral("Hoffer-Q"));
  if (m_profile.bHaigis) cmbFld[Cmb::Formula].AddItem(QStringLiteral("Haigis"));
  // These entries also limit what the settings file may contain. A rate that is not listed is
  // reported at load and the list keeps its default, so removing an entry affects files already
  // saved with it.
  for (const char* baud :
       {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400"})
    cmbBaudRate.AddItem(QString::fromLatin1(baud));
  for (const char* parity : {"NONE", "ODD", "EVEN"}) cmbParity.AddItem(QString::fromLatin1(parity));
}

void frmPatn::applyTabOrder() {
  // Left to right, top to bottom: the order in which the controls were put on the window.
  QWidget* previous = nullptr;
  // Links each control to the one before it, so that pairs such as Name to ID and ID to telephone
  // add up to one chain.
  for (Control* control : m_controls) {
    QWidget* w = control->widget();
    // Labels and other controls that take no focus are passed over without changing previous, so
    // the chain closes over the gap.
    if (w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// ---- Events -------------------------------------------------------------------------------

void frmPatn::wireEvents() {
  // The key handlers here and below get the key code by reference, so that a handler can change it
  // and not only read it.
  onKeyPress = [this](int& k) { Form_KeyPress(k); };
  onActivate = [this] { Form_Activate(); };
  onUnload = [this] { Form_Unload(); };

  // The lambdas take the index by value, so each field keeps its own number after the loop has
  // ended. Taken by reference, it would refer to a variable that no longer exists when the event
  // comes.
  for (int i = 0; i < 21; ++i) {
    TextBox& box = txtFld[i];
    box.onGotFocus = [this, i] { txtFld_GotFocus(i); };
    box.onLostFocus = [this, i] { txtFld_LostFocus(i); };
    box.onValidate = [this, i](bool& cancel) { txtFld_Validate(i, cancel); };
    box.onKeyPress = [this, i](int& k) { txtFld_KeyPress(i, k); };
    box.onChange = [this, i] { txtFld_Change(i); };
  }
  txtALX.onValidate = [this](bool& cancel) { txtALX_Validate(cancel); };
  txtALX.onChange = [this] { txtALX_Change(); };
  // 2 is the eye type and 5 the formula, the same lists as Cmb::EyeType and Cmb::Formula.
  for (int i : {2, 5}) cmbFld[i].onClick = [this, i] { cmbFld_Click(i); };

  cmdEye.onClick = [this] { cmdEye_Click(); };
  cmdSex.onClick = [this] { cmdSex_Click(); };
  cmdTGC.onClick = [this] { cmdTGC_Click(); };
  cmdAgeCompensation.onClick = [this] { cmdAgeCompensation_Click(); };
  cmdContOnOff.onClick = [this] { cmdContOnOff_Click(); };
  cmdIMMCONTAC.onClick = [this] { cmdIMMCONTAC_Click(); };
  cmdAUTOMAN.onClick = [this] { cmdAUTOMAN_Click(); };
  cmdFREEZEDE.onClick = [this] { cmdFREEZEDE_Click(); };
  cmdStartComm.onClick = [this] { cmdStartComm_Click(); };
  cmdClear.onClick = [this] { cmdClear_Click(); };
  cmdGenerateReport.onClick = [this] { cmdGenerateReport_Click(); };
  cmdSettings.onClick = [this] { cmdSettings_Click(); };
  cmdSave.onClick = [this] { cmdSave_Click(); };
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
  cmdCommand1.onClick = [this] { cmdCommand1_Click(); };

  fgBR.onKeyDown = [this](int& k, int shift) { fgBR_KeyDown(k, shift); };
  fgBR.onKeyPress = [this](int& k) { fgBR_KeyPress(k); };
  fgBR.onAfterRowColChange = [this](int oldRow, int oldCol, int newRow, int newCol) {
    fgBR_AfterRowColChange(oldRow, oldCol, newRow, newCol);
  };
  // Setting cancel to true keeps the cell from being edited, which decides cell by cell although
  // the grid as a whole is editable.
  fgBR.onBeforeEdit = [this](int row, int col, bool& cancel) { fgBR_BeforeEdit(row, col, cancel); };
  fgBR.onKeyPressEdit = [this](int row, int col, int& k) { fgBR_KeyPressEdit(row, col, k); };
  fgBR.onAfterEdit = [this](int row, int col) { fgBR_AfterEdit(row, col); };

  Picture1.onDblClick = [this] { Picture1_DblClick(); };
  Picture2.onDblClick = [this] { Picture2_DblClick(); };
  lblWwwVantaro.onClick = [this] { lblWwwVantaro_Click(); };
  // Wiring a timer does not start it: all four are still off at this point, and only Timer3 is
  // switched on by the constructor.
  tmrMain.onTimer = [this] { tmrMain_Timer(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
  Timer3.onTimer = [this] { Timer3_Timer(); };
}

// The counterpart of wireEvents, called first by the destructor. The handlers hold a pointer to
// the window, and a control that loses the focus or its text during the teardown could otherwise
// call into members already destroyed. A handler of a new kind has to be cleared here too.
void frmPatn::unwireEvents() {
  onKeyPress = nullptr;
  onActivate = nullptr;
  onUnload = nullptr;
  // The three events common to all controls are cleared first; the casts then find the real type,
  // as the list holds plain Control pointers.
  for (Control* control : m_controls) {
    control->onGotFocus = nullptr;
    control->onLostFocus = nullptr;
    control->onValidate = nullptr;
    if (auto* box = dynamic_cast<TextBox*>(control)) {
      box->onChange = nullptr;
      box->onKeyPress = nullptr;
      box->onKeyDown = nullptr;
    } else if (auto* list = dynamic_cast<ComboBox*>(control)) {
      list->onClick = nullptr;
    } else if (auto* button = dynamic_cast<CommandButton*>(control)) {
      button->onClick = nullptr;
    } else if (auto* label = dynamic_cast<Label*>(control)) {
      label->onClick = nullptr;
      label->onDblClick = nullptr;
    } else if (auto* picture = dynamic_cast<PictureBox*>(control)) {
      picture->onDblClick = nullptr;
    } else if (auto* grid = dynamic_cast<FlexGrid*>(control)) {
      grid->onKeyDown = nullptr;
      grid->onKeyPress = nullptr;
      grid->onAfterRowColChange = nullptr;
      grid->onBeforeEdit = nullptr;
      grid->onKeyPressEdit = nullptr;
      grid->onAfterEdit = nullptr;
    }
  }
  // Controls this edition does not show carry handlers too.
  cmdTGC.onClick = nullptr;
  // Where the edition lacks these controls, putAbsent has kept them out of m_controls and the loop
  // above has not reached them. Where it has them, clearing them a second time changes nothing.
  cmdAgeCompensation.onClick = nullptr;
  txtFld[Fld::TGC].onChange = nullptr;
  txtFld[Fld::TGC].onKeyPress = nullptr;
  txtFld[Fld::TGC].onGotFocus = nullptr;
  txtFld[Fld::TGC].onLostFocus = nullptr;
  txtFld[Fld::TGC].onValidate = nullptr;
  // The timers are not in m_controls either, so they are cleared by name; a new timer must be
  // added here and in the destructor.
  for (Timer* timer : {&tmrMain, &Timer1, &Timer2, &Timer3}) timer->onTimer = nullptr;
}
