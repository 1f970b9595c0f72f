// The main window's design: places, captions, fonts, lists, grids, timers, wiring, and what
// differs between the editions.
#include "app/window_test_support.h"

#include <QRect>

#include <algorithm>
#include <ostream>

namespace {

using FrmPatnTest = WindowTest;

// The four numbers are in twips, 15 to a pixel: the 14235 x 9015 window is 949 x 601 pixels. Left
// and Top count from the control's parent, not from the window. FraPCIOL[0], for one, sits at 90,
// 480 inside FraIOLCalculation, which itself starts at 8925, 1020. QRect only bundles the values
// so that one comparison covers place and size.
QRect placeOf(const Control& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); }

TEST_F(FrmPatnTest, WindowAndFramesAtTheirPlaces) {
  auto form = openWindow();
  EXPECT_EQ(form->Caption(), "VANTARO Tessel 2.0E - Ultrasound A-Scan");
  EXPECT_EQ(form->widget()->size(), QSize(949, 601));  // 14235 x 9015 twips
  // In the Visual Basic form model KeyPreview lets the form see a key before the focused control
  // does. A form-wide onKeyPress, such as the one called in EventsReachTheirHandlers, builds on
  // that.
  EXPECT_TRUE(form->KeyPreview());
  EXPECT_EQ(form->Font().name, "Tahoma");
  // Font sizes can be compared exactly because 8.25, and 15.75 further down, are multiples of a
  // quarter and have no rounding error in binary. A size such as 8.1 would need a tolerance.
  EXPECT_EQ(form->Font().size, 8.25);

  // Expected design values, one row per frame. The place is relative to the frame's parent, so
  // moving a frame into another parent changes what its numbers mean. The two lens frames stack
  // without touching: the first ends at 480 + 2565 = 3045 and the second starts at 3060, one pixel
  // lower.
  const struct {
    const Control* control;
    QRect place;
    const char* caption;
  } frames[] = {
      {&form->fraMain, {0, 0, 14205, 8970}, ""},
      {&form->FraZendral, {105, 105, 14070, 915}, "Patient Info :"},
      {&form->FraIOL, {75, 1140, 8820, 630}, "Patient IOL Info :"},
      {&form->FraVelocity, {90, 1755, 2040, 1380}, "Velocity ( Mtr / Sec ) :"},
      {&form->FraButtons, {2175, 1995, 6720, 645}, ""},
      {&form->FraGraph, {90, 3135, 5130, 3510}, "Graph :"},
      {&form->FraBiometryResult, {5265, 2670, 3630, 3975}, "Biometry Result (in mm) :"},
      {&form->FraIOLCalculation, {8925, 1020, 5205, 5700}, "IOL Calculation :"},
      {&form->FraPCIOL[0], {90, 480, 5040, 2565}, "PC-IOL"},
      {&form->FraPCIOL[1], {75, 3060, 5040, 2580}, "AC-IOL"},
      {&form->FraHint, {90, 6705, 10500, 555}, "Final Impression / Note :"},
      {&form->FraAbout, {5310, 7245, 5190, 1020}, ""},
      {&form->FraCommunicationSettings, {5580, 2985, 7035, 3255}, "Settings"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
  // frames that are off.
  for (const auto& f : frames) {
    EXPECT_EQ(placeOf(*f.control), f.place) << f.caption;
    // The table holds plain Control pointers, and the cast back to Frame is unchecked. It is valid
    // only while each row points at a Frame; another kind of control in this table would be
    // undefined behavior.
    EXPECT_EQ(static_cast<const Frame*>(f.control)->Caption(), f.caption);
  }
  // The Settings panel lies on the window itself, outside fraMain.
  EXPECT_EQ(form->FraCommunicationSettings.widget()->parentWidget(), form->widget());
  // Controls inside a frame have the frame's container() as parent, while controls directly on the
  // window have form->widget(). Parent checks in these tests must compare with the right one of
  // the two.
  EXPECT_EQ(form->FraZendral.widget()->parentWidget(), form->fraMain.container());
  EXPECT_EQ(form->FraPCIOL[1].widget()->parentWidget(), form->FraIOLCalculation.container());
}

TEST_F(FrmPatnTest, ControlsWithTheirPlacesCaptionsAndToolTips) {
  auto form = openWindow();
  // This table mixes control types, which works because only the position is read, and that comes
  // from Control itself.
  const struct {
    const Control* control;
    QRect place;
  } places[] = {
      {&form->cmdClear, {10650, 6780, 855, 480}},  {&form->Picture2, {90, 3375, 5025, 3270}},
      {&form->Image1, {60, 7320, 5220, 945}},      {&form->Image2, {10560, 7335, 3525, 1455}},
      {&form->fgBR, {90, 240, 3465, 3195}},        {&form->fgIOL1[0], {3210, 90, 1800, 2460}},
      {&form->fgIOL1[1], {3225, 120, 1800, 2460}},
  };
  for (const auto& p : places) EXPECT_EQ(placeOf(*p.control), p.place);
  // The buttons share a row at Top 6780. Refresh ends at 10650 + 855 = 11505, so the report button
  // at 11565 leaves a gap of 60 twips, or four pixels.
  EXPECT_EQ(form->cmdGenerateReport.Left(), 11565);
  EXPECT_EQ(form->cmdSettings.Left(), 13095);
  EXPECT_EQ(form->cmdGenerateReport.Top(), 6780);

  // Captions are compared with their ampersands, which mark the access key: "Ma&le" is reached
  // with L, "&Right(OD)" with R. Moving an ampersand changes the shortcut and fails here even
  // though the readable text stays the same. An empty toolTip means that the button must have
  // none.
  const struct {
    const CommandButton* button;
    const char* caption;
    const char* toolTip;
  } buttons[] = {
      {&form->cmdClear, "Refresh", "Select to Generate Report/Save"},
      {&form->cmdGenerateReport, "&Generate Report/Save", "Select to Generate Report/Save"},
      {&form->cmdSettings, "S&ettings", "Select for System Settings"},
      {&form->cmdStartComm, "&Start Scan", ""},
      {&form->cmdFREEZEDE, "&Freeze", "Select Freeze or De Freeze"},
      {&form->cmdAUTOMAN, "&Auto", "Select Auto or Manual freezing"},
      {&form->cmdContOnOff, "&Conteneous ON",
       "Select ON for Continuous readings/Select off for single reading"},
      {&form->cmdIMMCONTAC, "Contact &ON", "Select Immersion or contact mode"},
      {&form->cmdEye, "&Right(OD)", "Select Eye"},
      {&form->cmdSex, "Ma&le", "Select Gender"},
      {&form->cmdSave, "&Save", ""},
      {&form->cmdCancel, "&Cancel", ""},
      {&form->cmdAgeCompensation, "A&ge Compensation ON", ""},
      {&form->cmdAdjustK, "Adjust K", ""},
      {&form->cmdCalculate, "Calculate", ""},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->Caption(), b.caption);
    EXPECT_EQ(b.button->ToolTipText(), b.toolTip) << b.caption;
  }
  // Being hidden does not exempt a button from the design: three of these also have their captions
  // checked in the table above.
  for (const CommandButton* hidden :
       {&form->cmdAgeCompensation, &form->cmdAdjustK, &form->cmdCalculate, &form->cmdCommand1})
    EXPECT_FALSE(hidden->Visible()) << hidden->Caption().toStdString();
  // OLE colors keep blue in the high byte and red in the low one, the reverse of the usual RGB
  // notation. 0xFFC0C0 is therefore a pale blue, and 0x000080, used for lblThisProgram below, a
  // dark red.
  EXPECT_EQ(form->cmdEye.BackColor(), 0xFFC0C0u);
  EXPECT_EQ(form->cmdSave.BackColor(), 0xC0FFC0u);

  EXPECT_EQ(form->txtALX.MaxLength(), 5);
  EXPECT_EQ(form->txtALX.Font().size, 15.75);
  EXPECT_TRUE(form->txtALX.Font().bold);
  EXPECT_EQ(form->txtALX.ToolTipText(), "Enter here the Axial Length for manual calculation");
  EXPECT_EQ(form->lblStatus.Font().name, "Arial");
  EXPECT_EQ(form->lblStatus.BackColor(), OleColors::kBlack);
  EXPECT_EQ(form->lblStatus.ToolTipText(), "Hardware Communication Status");
  EXPECT_EQ(form->lblFS.Caption(), "FS ON");
  EXPECT_EQ(form->lblFS.ForeColor(), OleColors::kYellow);
  EXPECT_FALSE(form->lblFS.Visible());
  EXPECT_EQ(form->lblH.ToolTipText(), "This Color Reading is Highest");
  EXPECT_EQ(form->lblL.ForeColor(), 0x0F6A15u);
  EXPECT_EQ(form->lbl[Lbl::PcPower].Caption(), "00.00");
  EXPECT_TRUE(form->lbl[Lbl::PcPower].Font().bold);
  EXPECT_EQ(form->lbl[Lbl::PcPower].Font().size, 9);
  EXPECT_EQ(form->lblName[LblName::PcPowerCaption].Caption(), "Emmetropia IOL :");
  EXPECT_EQ(form->lblName[LblName::AcPowerCaption].Caption(), "Emmetropia IOL :");
  // The Hidden index and its namesake are two separate labels in the array. Checking both pins
  // down which one the operator sees, so swapping the indices fails the test.
  EXPECT_FALSE(form->lbl[Lbl::AphakicSpectacleHidden].Visible());
  EXPECT_TRUE(form->lbl[Lbl::AphakicSpectacle].Visible());
  EXPECT_FALSE(form->lblFld[LblFld::AphakicContactHidden].Visible());
  EXPECT_TRUE(form->lblFld[LblFld::AphakicContact].Visible());
  for (int i : {0, 3, 5, 6, 7, 9}) EXPECT_FALSE(form->lbl[i].Visible()) << i;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(form->Label10[i].Caption(), "E");
    EXPECT_FALSE(form->Label10[i].Visible());
  }
  EXPECT_EQ(form->lblA1[1].Caption(), "a1 : 0.4");
  EXPECT_FALSE(form->txtFld[Fld::AConstant].Visible());
  EXPECT_TRUE(form->lbl[Lbl::Clock].Font().bold);
  EXPECT_EQ(form->lblWwwVantaro.Caption(), "www.rimbal.example");
  EXPECT_TRUE(form->lblWwwVantaro.Font().underline);
  EXPECT_EQ(form->lblThisProgram.ForeColor(), 0x000080u);
  EXPECT_EQ(form->Picture1.BackColor(), OleColors::kBlack);
  EXPECT_EQ(form->Picture2.BackColor(), OleColors::kWhite);
  EXPECT_FALSE(form->Picture2.Visible());
  EXPECT_FALSE(form->txtRecieve.Visible());
  // This box belongs to the window itself, not to fraMain, so hiding or moving a frame does not
  // carry it along.
  EXPECT_EQ(form->txtRecieve.widget()->parentWidget(), form->widget());
  EXPECT_EQ(form->Line1[0].BorderColor(), OleColors::kBlack);
  EXPECT_EQ(form->Line1[1].BorderColor(), OleColors::kWhite);
}

// The caption an operator reads before a field: the nearest label on the field's row, left of it,
// in the same frame.
QString captionBefore(const frmPatn& form, const Control& field) {
  // Works on geometry alone: each label that passes the filters below is a candidate, and the one
  // furthest right wins. Visibility is not considered, so a hidden label can be the result too.
  const Label* best = nullptr;
  // The field's vertical middle decides which row it is on, so a label and a taller field need not
  // share the same Top.
  const int middle = field.Top() + field.Height() / 2;
  for (const Control* c : form.controls()) {
    const auto* label = dynamic_cast<const Label*>(c);
    // Positions are relative to the parent, so they can be compared only between controls with the
    // same parent.
    if (!label || label->widget()->parentWidget() != field.widget()->parentWidget()) continue;
    // The label must end before the field starts, with 15 twips, one pixel, of overlap tolerated.
    // For a field at Left 1000, a label ending at 1015 still counts and one ending at 1016 does
    // not.
    if (label->Left() + label->Width() > field.Left() + 15) continue;
    // The label's row is stretched by 60 twips, four pixels, at the bottom only. A label at Top
    // 240 with Height 195 takes fields whose middle lies from 240 to 495.
    if (middle < label->Top() || middle > label->Top() + label->Height() + 60) continue;
    // The strict comparison means that of two labels with the same Left, the one that comes first
    // in controls() is kept.
    if (!best || label->Left() > best->Left()) best = label;
  }
  // With no matching label the result is an empty string, which fails against any expected caption
  // instead of crashing.
  return best ? best->Caption() : QString();
}

TEST_F(FrmPatnTest, FieldsCarryTheirFramesCaptionsLimitsTagsAndToolTips) {
  auto form = openWindow();
  // The rows cover txtFld 0 to 20 by number, so this table also fixes which index belongs to which
  // field. Reordering the control array without changing the rows here breaks the test.
  const struct {
    int index;
    const Frame* frame;
    const char* caption;
    int maxLength;
    const char* tag;
    const char* toolTip;
  } fields[] = {
      {0, &form->FraZendral, "Name :", 30, "", "Enter Patient Name"},
      {1, &form->FraZendral, "ID :", 10, "", "Enter Patient ID"},
      {2, &form->FraZendral, "Tel. :", 15, "", "Enter contact number of  Patient"},
      {3, &form->FraIOL, "K1 :", 5, "dK1",
       "Enter Keratometry reading K1 for selected eye in mm or diaptor"},
      {4, &form->FraIOL, "K2 :", 5, "dK2",
       "Enter Keratometry reading K2 for selected eye in mm or diaptor"},
      {5, &form->FraIOL, "", 5, "", ""},  // hidden, as is its caption
      {6, &form->FraIOL, "DR :", 5, "dDr", "Enter Desired Refraction +/-"},
      {7, &form->FraVelocity, "Vitreous :", 5, "", ""},
      {8, &form->FraVelocity, "Lens :", 5, "", ""},
      {9, &form->FraVelocity, "Average :", 5, "", ""},
      {10, &form->FraPCIOL[0], "A-Const :", 5, "", "Enter A-Constant of PC IOL "},
      {11, &form->FraPCIOL[0], "ACD-Const :", 5, "", "Enter ACD-Constant of PC IOL "},
      {12, &form->FraPCIOL[0], "SF :", 5, "", "Enter Surgeon Factor of PC IOL "},
      {13, &form->FraPCIOL[1], "SF :", 5, "", "Enter Surgeon Factor of AC IOL "},
      {14, &form->FraPCIOL[1], "ACD-Const :", 5, "", "Enter ACD-Constant of AC IOL "},
      {15, &form->FraPCIOL[1], "A-Const :", 5, "", "Enter A-Constant of AC IOL "},
      {16, &form->FraHint, "", 86, "", "Enter any Impression/Notes or Comments"},
      {17, &form->FraZendral, "Age :", 3, "", "Enter Patient Age"},
      {18, &form->FraZendral, "Reference :", 30, "", "Enter any Reference"},
      {19, &form->FraZendral, "Place :", 30, "", "Enter Patient Place/address"},
      {20, &form->FraIOL, "", 5, "dDr", "Enter Desired Refraction +/-"},
  };
  for (const auto& f : fields) {
    const TextBox& box = form->txtFld[f.index];
    EXPECT_EQ(box.widget()->parentWidget(), f.frame->container()) << f.index;
    // An empty caption in the table means "not checked", not "must have none". That applies to
    // fields 5, 16 and 20.
    if (*f.caption) {
      EXPECT_EQ(captionBefore(*form, box).toStdString(), f.caption) << f.index;
    }
    EXPECT_EQ(box.MaxLength(), f.maxLength) << f.index;
    EXPECT_EQ(box.Tag(), f.tag) << f.index;
    EXPECT_EQ(box.ToolTipText(), f.toolTip) << f.index;
  }
  EXPECT_FALSE(form->txtFld[Fld::AConstant].Visible());
  // Eye and gender are buttons whose own captions show the current choice, so what they are for is
  // told by a label in front, as with the combo boxes. That is why captionBefore takes any
  // Control.
  const struct {
    const Control* control;
    const Frame* frame;
    const char* caption;
    const char* toolTip;
  } lists[] = {
      {&form->cmbFld[Cmb::EyeType], &form->FraZendral,
       "Type :", "Select Patient Eye type to choose the velocity"},
      {&form->cmbFld[Cmb::Formula], &form->FraIOLCalculation,
       "Formulae :", "Select Required formula for Calculation"},
      {&form->cmdEye, &form->FraZendral, "Eye :", "Select Eye"},
      {&form->cmdSex, &form->FraZendral, "Gender :", "Select Gender"},
  };
  for (const auto& l : lists) {
    EXPECT_EQ(l.control->widget()->parentWidget(), l.frame->container()) << l.caption;
    EXPECT_EQ(captionBefore(*form, *l.control).toStdString(), l.caption);
    EXPECT_EQ(l.control->ToolTipText(), l.toolTip) << l.caption;
  }
  EXPECT_EQ(form->txtCF.MaxLength(), 5);
  EXPECT_EQ(form->txtHosp_Name.MaxLength(), 254);
  EXPECT_TRUE(form->txtAddress.isMultiLine());
  // List indexes start at 0: List(7) is the eighth of the nine eye types, and List(9) of the baud
  // rates is the tenth entry. Inserting an entry ahead of these shifts them and fails the check.
  EXPECT_EQ(form->cmbFld[Cmb::EyeType].ListCount(), 9);
  EXPECT_EQ(form->cmbFld[Cmb::EyeType].List(7), "Pseudo(Acrylic)");
  EXPECT_EQ(form->cmbParity.List(2), "EVEN");
  EXPECT_EQ(form->cmbBaudRate.List(9), "230400");
}

TEST_F(FrmPatnTest, SettingsPanelDesign) {
  auto form = openWindow();
  const Frame& panel = form->FraCommunicationSettings;
  EXPECT_EQ(panel.Font().name, "Tahoma");
  EXPECT_EQ(panel.Font().size, 8.25);
  EXPECT_TRUE(panel.Font().bold);
  EXPECT_EQ(form->Frame2.Caption(), "System Settings");
  EXPECT_EQ(form->Frame2.ToolTipText(), "Reffer Installtion manual for Settings ");
  EXPECT_EQ(form->Frame1.Caption(), "Hospital Settings");
  EXPECT_EQ(form->Frame1.ToolTipText(), "Enter Hospital and User Information");
  for (const Frame* frame : {&form->Frame1, &form->Frame2})
    EXPECT_EQ(frame->widget()->parentWidget(), panel.container());
  for (const CommandButton* button : {&form->cmdSave, &form->cmdCancel}) {
    EXPECT_EQ(button->widget()->parentWidget(), panel.container());
    EXPECT_EQ(button->BackColor(), 0xC0FFC0u);
  }

  // Captions as the operator reads them, frame by frame.
  auto captionsOf = [&](const Frame& frame) {
    // Collects labels whose direct parent is the frame, in the order of controls(). The
    // comparisons below are therefore strict about order as well as text, and an extra, missing or
    // moved label fails them.
    QStringList texts;
    for (const Control* c : form->controls())
      if (auto* label = dynamic_cast<const Label*>(c);
          label && label->widget()->parentWidget() == frame.container())
        texts << label->Caption();
    return texts;
  };
  // The closing "mm" is the unit and belongs to the list because it is a label in the same frame.
  EXPECT_EQ(captionsOf(form->Frame2),
            QStringList({"Port :", "Baud Rate :", "Data Bits :", "Stop bit :", "Parity :",
                         "Caliberation Factor :", "mm"}));
  EXPECT_EQ(captionsOf(form->Frame1),
            QStringList({"Hospital Name :", "Address :", "Doctor Name :"}));
  for (const ComboBox* list : {&form->cmbPort, &form->cmbBaudRate, &form->cmbDataBit,
                               &form->cmbStopBit, &form->cmbParity}) {
    EXPECT_EQ(list->widget()->parentWidget(), form->Frame2.container());
    EXPECT_EQ(list->Font().name, "Arial");
    EXPECT_EQ(list->Font().size, 8.25);
  }
  EXPECT_EQ(form->txtCF.ToolTipText(),
            "!!!!Caution: Changing will be effected on Biometry Reading!!!!");
  for (const TextBox* box : {&form->txtHosp_Name, &form->txtAddress, &form->txtDrName}) {
    EXPECT_EQ(box->widget()->parentWidget(), form->Frame1.container());
    EXPECT_EQ(box->MaxLength(), 254);
  }
  EXPECT_EQ(form->Label11.Caption(), "Double Click to Zoom in / Out");
  EXPECT_EQ(form->Label11.widget()->parentWidget(), form->FraGraph.container());
}

TEST_F(FrmPatnTest, GridLayouts) {
  auto form = openWindow();
  FlexGrid& br = form->fgBR;
  // 13 rows are one heading, ten readings, the average and the standard deviation.
  EXPECT_EQ(br.Rows(), 13);
  EXPECT_EQ(br.Cols(), 6);
  EXPECT_EQ(br.FixedRows(), 1);
  EXPECT_EQ(br.FixedCols(), 0);
  const char* headers[] = {"#", "ACD", "LT", "VIT", "AL", "Data"};
  // The five visible columns add up to 390 + 4 * 750 = 3390 twips and fit the grid's width of
  // 3465. The 960 of the Data column would not, but that column is hidden. Widening a visible
  // column by more than 75 in total exceeds the grid.
  const int widths[] = {390, 750, 750, 750, 750, 960};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(br.TextMatrix(0, c), headers[c]);
    EXPECT_EQ(br.ColWidth(c), widths[c]);
    // Columns 0 to 4 share one alignment value and only the Data column has another.
    EXPECT_EQ(br.ColAlignment(c), c < 5 ? 4 : 9);
  }
  // The hidden column keeps its heading and width, so it must still be counted in Cols() and in
  // column indexes.
  EXPECT_TRUE(br.ColHidden(5));
  EXPECT_TRUE(br.Editable());
  // The heading takes row 0, so a reading's number equals its row index: reading 10 is in row 10,
  // and the average follows in row 11.
  EXPECT_EQ(br.TextMatrix(1, 0), "1");
  EXPECT_EQ(br.TextMatrix(10, 0), "10");
  EXPECT_EQ(br.TextMatrix(11, 0), "AVG");
  EXPECT_EQ(br.TextMatrix(12, 0), "SD");

  // Both lens grids must have the same layout: one heading row and nine result rows. Unlike the
  // biometry grid they cannot be edited.
  for (FlexGrid& g : form->fgIOL1) {
    EXPECT_EQ(g.Rows(), 10);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.TextMatrix(0, 0), "IOL (D)");
    EXPECT_EQ(g.TextMatrix(0, 1), "REF (D)");
    EXPECT_EQ(g.ColWidth(1), 870);
    EXPECT_EQ(g.ColAlignment(0), 4);
    EXPECT_FALSE(g.Editable());
  }
  EXPECT_EQ(form->fgIOL1[0].ToolTipText(), "IOL Results for PC IOL");
}

TEST_F(FrmPatnTest, TimersAndTabOrder) {
  auto form = openWindow();
  // Intervals are in milliseconds. The first three timers must be off once the window is open;
  // Timer3 alone runs from the start, and EventsReachTheirHandlers shows that it fills the clock
  // label.
  EXPECT_EQ(form->tmrMain.Interval(), 10);
  EXPECT_FALSE(form->tmrMain.Enabled());
  EXPECT_EQ(form->Timer1.Interval(), 1000);
  EXPECT_FALSE(form->Timer1.Enabled());
  EXPECT_EQ(form->Timer2.Interval(), 1000);
  EXPECT_FALSE(form->Timer2.Enabled());
  EXPECT_TRUE(form->Timer3.Enabled());

  // Tab from the patient name goes through the patient fields left to right, then row two.
  std::vector<QWidget*> chain;
  // Records twelve stops beginning with the patient name, which is enough to reach K2 through the
  // other controls on the way.
  QWidget* w = form->txtFld[Fld::Name].widget();
  for (int i = 0; i < 12; ++i) {
    chain.push_back(w);
    // Qt's focus chain also holds widgets that Tab would pass over, so those without focus policy,
    // disabled or hidden are skipped. isVisibleTo asks whether a widget would show if the window
    // did, so the result does not depend on the window being on screen. The chain is a ring, and
    // the loop ends only because some widget qualifies.
    do w = w->nextInFocusChain();
    while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !w->isVisibleTo(form->widget()));
  }
  // Gives the position in the recorded chain, or chain.size(), here 12, for a control that was not
  // reached.
  auto at = [&](const Control& c) {
    return std::find(chain.begin(), chain.end(), c.widget()) - chain.begin();
  };
  // Only the order matters; other stops may lie between two of these fields.
  EXPECT_LT(at(form->txtFld[Fld::Name]), at(form->txtFld[Fld::ID]));
  EXPECT_LT(at(form->txtFld[Fld::ID]), at(form->txtFld[Fld::Telephone]));
  EXPECT_LT(at(form->txtFld[Fld::Telephone]), at(form->txtFld[Fld::Age]));
  EXPECT_LT(at(form->txtFld[Fld::Age]), at(form->txtFld[Fld::Reference]));
  EXPECT_LT(at(form->txtFld[Fld::Reference]), at(form->txtFld[Fld::Place]));
  EXPECT_LT(at(form->txtFld[Fld::Place]), at(form->txtFld[Fld::K1]));
  EXPECT_LT(at(form->txtFld[Fld::K1]), at(form->txtFld[Fld::K2]));
  // Closes the proof that all the fields were reached. A missing field would have position 12, and
  // 12 is not less than the next field's position, which is at most 12. Only K2, the last one,
  // needs a check of its own.
  EXPECT_LT(at(form->txtFld[Fld::K2]), std::ptrdiff_t(chain.size()));
}

TEST_F(FrmPatnTest, ControlOrderHoldsEveryTextBoxOfTheWindow) {
  auto form = openWindow();
  const auto order = form->controls();
  // Compares addresses, so it finds this very control and not one that merely looks alike.
  auto has = [&](const Control& c) {
    return std::find(order.begin(), order.end(), &c) != order.end();
  };
  // Hidden boxes must be listed as well, for example txtFld[Fld::AConstant] and txtRecieve, which
  // other tests here expect to be invisible.
  for (int i = 0; i <= 20; ++i) EXPECT_TRUE(has(form->txtFld[i])) << i;
  for (const TextBox* box : {&form->txtALX, &form->txtCF, &form->txtHosp_Name, &form->txtAddress,
                             &form->txtDrName, &form->txtRecieve})
    EXPECT_TRUE(has(*box));
  EXPECT_TRUE(has(form->cmbFld[Cmb::EyeType]));
  // The array has an element 0, but it is not one of the window's controls. Code that walks the
  // array by index must not take it for one.
  EXPECT_FALSE(has(form->cmbFld[0]));
}

TEST_F(FrmPatnTest, EventsReachTheirHandlers) {
  auto form = openWindow();
  // The button opens as "TGC OFF" in this edition, so the new caption proves that the click
  // reached its handler.
  form->cmdTGC.click();
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC ON");
  EXPECT_TRUE(form->txtFld[Fld::TGC].Enabled());
  // This button is hidden, but click() still runs its handler. Two clicks are needed to show that
  // it toggles and does not just set one state.
  form->cmdAgeCompensation.click();
  EXPECT_EQ(form->cmdAgeCompensation.Caption(), "A&ge Compensation OFF");
  form->cmdAgeCompensation.click();
  EXPECT_EQ(form->cmdAgeCompensation.Caption(), "A&ge Compensation ON");
  form->cmdSettings.click();
  EXPECT_TRUE(form->FraCommunicationSettings.Visible());
  // Saving has to do two things: close the panel and leave settings that readSettings() can read
  // back.
  form->cmdSave.click();
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  EXPECT_FALSE(readSettings().isEmpty());
  // The handler is called directly, without mouse events. It is the zoom that the graph's label
  // announces as "Double Click to Zoom in / Out".
  form->Picture1.onDblClick();
  EXPECT_EQ(form->Picture1.Width(), 8900);
  // The clock may already show a time, so it is emptied first; only then does a filled caption
  // prove that the timer's handler wrote it. fire() avoids waiting for the interval.
  form->lbl[Lbl::Clock].setCaption("");
  form->Timer3.fire();
  EXPECT_FALSE(form->lbl[Lbl::Clock].Caption().isEmpty());
  // Refresh must undo the TGC click made at the start of this test, so this check depends on that
  // earlier step.
  form->cmdClear.click();
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC OFF");
  int key = 13;
  // ASSERT stops the test here if no handler is set, because the next line calls it.
  ASSERT_TRUE(form->onKeyPress);
  form->onKeyPress(key);
  EXPECT_EQ(key, 13);  // Enter itself passes on
  // Comes last so that it covers the whole sequence: none of the steps above may have shown a
  // message.
  EXPECT_TRUE(messages.shown.empty());
}

// What differs between the four programs.
struct EditionCase {
  // The profile the window is opened with. Texts are compared with the profile itself, while the
  // fields below are literal expectations, so a changed profile value does not silently change
  // what they expect.
  const EditionProfile* profile;
  // Becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  int formulas;
  bool hofferQ;
  bool tgc;
  // Separate from image2Picture, since a picture can be among the window's controls and still be
  // hidden. VantaroTessel2D is that case: false here, true there.
  bool image2Visible;
  bool image2Picture;
  // In twips: 8820 in the rows with TGC and 6750 in the one without.
  int fraIolWidth;
  int fraAboutWidth;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EditionCase. Without it, failure messages would show the struct as raw bytes.
void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

// WindowTest supplies openWindow() and messages, and the second base supplies GetParam(). Both are
// needed because WindowTest is used for tests without parameters too.
class EditionLayout : public WindowTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EditionLayout, DiffersAsTheProfileSays) {
  const EditionCase& c = GetParam();
  auto form = openWindow(*c.profile);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->Caption(), c.profile->sWindowCaption);
  EXPECT_EQ(form->lblThisProgram.Caption(), c.profile->sHardwareNote);
  EXPECT_EQ(form->lblSupportVantaro.Caption(), c.profile->sSupportEmail);
  EXPECT_EQ(form->cmbFld[Cmb::Formula].ListCount(), c.formulas);
  // Holladay keeps position 3 in all the editions. In the list of four formulas that is the last
  // entry; in the list of six, two more follow.
  EXPECT_EQ(form->cmbFld[Cmb::Formula].List(3), "Holladay");
  // Searches the entire list by text, because only the presence of these two formulas is expected
  // here, not their position.
  bool hasHofferQ = false, hasHaigis = false;
  for (int i = 0; i < form->cmbFld[Cmb::Formula].ListCount(); ++i) {
    hasHofferQ |= form->cmbFld[Cmb::Formula].List(i) == "Hoffer-Q";
    hasHaigis |= form->cmbFld[Cmb::Formula].List(i) == "Haigis";
  }
  EXPECT_EQ(hasHofferQ, c.hofferQ);
  EXPECT_EQ(hasHaigis, c.profile->bHaigis);
  EXPECT_EQ(form->cmdTGC.Visible(), c.tgc);
  EXPECT_EQ(form->txtFld[Fld::TGC].Visible(), c.tgc);
  // An edition without TGC hides the button with the caption "TGC ON", while the others open with
  // "TGC OFF". The caption must therefore be read together with the button's visibility.
  EXPECT_EQ(form->cmdTGC.Caption(), c.tgc ? "TGC OFF" : "TGC ON");
  const auto order = form->controls();
  // Counting rather than searching also catches a control listed twice. The member exists in all
  // editions, so its address can be looked up even where the count must be 0.
  EXPECT_EQ(std::count(order.begin(), order.end(), &form->cmdTGC), c.tgc ? 1 : 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), &form->lblA0[0]), c.profile->bHaigis ? 1 : 0);
  EXPECT_EQ(form->Image2.Visible(), c.image2Visible);
  EXPECT_EQ(std::count(order.begin(), order.end(), &form->Image2), c.image2Picture ? 1 : 0);
  EXPECT_EQ(form->FraIOL.Width(), c.fraIolWidth);
  EXPECT_EQ(form->FraAbout.Width(), c.fraAboutWidth);
  // The DR field and its label stay put in all editions, although FraIOL changes width. At 5865
  // the field starts inside even the narrow frame of 6750.
  EXPECT_EQ(form->txtFld[Fld::DR].Left(), 5865);
  EXPECT_EQ(form->lblName[6].Left(), 5490);
  // These positions apply only to profiles that report isEdition11(); for the others they are not
  // checked.
  if (c.profile->isEdition11()) {
    EXPECT_EQ(form->lblThisProgram.Left(), 2040);
    EXPECT_EQ(form->lblThisProgram.Top(), 135);
    EXPECT_EQ(form->lblEmailSupport.Left(), 3210);
    EXPECT_EQ(form->lblSupportVantaro.Left(), 3765);
    EXPECT_EQ(form->lblWwwVantaro.Top(), 675);
  }
}

// The values are positional and must follow the field order of EditionCase. Four bools and then
// two ints stand side by side, so swapping neighbors still compiles and only changes what is
// expected. The lambda at the end puts the edition's name into the test name, giving
// Editions/EditionLayout.DiffersAsTheProfileSays/VantaroTessel2D instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Editions, EditionLayout,
    ::testing::Values(EditionCase{&profiles::VantaroTessel2E, "VantaroTessel2E", 6, true, true,
                                  true, true, 8820, 5190},
                      EditionCase{&profiles::VantaroTessel2D, "VantaroTessel2D", 6, true, true,
                                  false, true, 8820, 5190},
                      EditionCase{&profiles::VantaroTessel2rimbal, "VantaroTessel2rimbal", 6, true,
                                  true, true, true, 8820, 5190},
                      EditionCase{&profiles::VantaroTessel, "VantaroTessel", 4, false, false, false,
                                  false, 6750, 8865}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
