// frmPatn: the main window, its controls, its window-level state and all its procedures.
#pragma once

#include "acquisition/echo_detection.h"
#include "acquisition/frame_cutter.h"
#include "app/settings_record.h"
#include "base/window_layout.h"
#include "editions/edition_profile.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/line_control.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/grid/flex_grid.h"
#include "platform/serial/ms_comm.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ErrorReport;
class frmDhtml;

// The one main window on which the whole examination takes place. Its procedures are defined in
// app/ (start-up, settings, entry, readings grid) and in the subfolder of the subsystem they
// belong to: app/acquisition/ (probe link, receive timer, scan modes, graph and capture),
// app/calc/ (statistics, lens constants, IOL formulas).
//
// Controls are public, as they are to the rest of the program on the original platform; tests
// drive them directly.
class frmPatn : public Form {
 public:
  // Builds the window for an edition and runs its load. The program folder holds CommSett.Dat,
  // the report template and ports/; by default it is the folder of the executable.
  explicit frmPatn(const EditionProfile& profile, QString programFolder = {});
  ~frmPatn() override;

  const EditionProfile& profile() const { return m_profile; }
  const QString& programFolder() const { return m_programFolder; }

  // ---- Public operations ------------------------------------------------------------------
  void acdconst();
  void const1();

  // ---- Frames ----------------------------------------------------------------------------
  Frame fraMain;
  Frame FraZendral;
  Frame FraIOL;
  Frame FraVelocity;
  Frame FraButtons;
  Frame FraGraph;
  Frame FraBiometryResult;
  Frame FraIOLCalculation;
  Frame FraPCIOL[2];
  Frame FraHint;
  Frame FraAbout;
  Frame FraCommunicationSettings;
  Frame Frame1;  // Hospital Settings
  Frame Frame2;  // System Settings

  // ---- Fields and lists ------------------------------------------------------------------
  TextBox txtFld[21];
  TextBox txtALX;
  TextBox txtCF;
  TextBox txtHosp_Name;
  TextBox txtAddress{true};
  TextBox txtDrName;
  TextBox txtRecieve{true};
  ComboBox cmbFld[6];  // Cmb::EyeType and Cmb::Formula; the other indices are not created
  ComboBox cmbPort;
  ComboBox cmbBaudRate;
  ComboBox cmbDataBit;
  ComboBox cmbStopBit;
  ComboBox cmbParity;

  // ---- Buttons ---------------------------------------------------------------------------
  CommandButton cmdEye;
  CommandButton cmdSex;
  CommandButton cmdTGC;
  CommandButton cmdAdjustK;
  CommandButton cmdAgeCompensation;
  CommandButton cmdContOnOff;
  CommandButton cmdIMMCONTAC;
  CommandButton cmdAUTOMAN;
  CommandButton cmdFREEZEDE;
  CommandButton cmdStartComm;
  CommandButton cmdCalculate;
  CommandButton cmdClear;
  CommandButton cmdGenerateReport;
  CommandButton cmdSettings;
  CommandButton cmdSave;
  CommandButton cmdCancel;
  CommandButton cmdCommand1;

  // ---- Labels ----------------------------------------------------------------------------
  Label lbl[12];
  Label lblFld[2];
  Label lblName[30];  // field captions; LblName:: names the IOL power captions
  Label lblUnit[2];
  Label Label10[6];  // "E" markers of the lens-constant fields 10 to 15
  Label lblA0[2];    // kA0DesignCaption until Haigis computes its frame
  static constexpr const char* kA0DesignCaption = "a0 :";
  Label lblA1[2];
  Label lblA2[2];
  Label Label11;
  Label lblH;
  Label lblL;
  Label lblStatus;
  Label lblFS;
  Label lblMsg;
  Label lblPos;
  Label lblThisProgram;
  Label lblEmailSupport;
  Label lblSupportVantaro;
  Label lblWwwVantaro;
  // Captions without a name of their own ("ALX :", "mm", "D", "Port :", ...).
  std::vector<std::unique_ptr<Label>> captions;

  // ---- Pictures, grids, lines, timers, serial port ---------------------------------------
  PictureBox Picture1;
  PictureBox Picture2;
  Image Image1;
  Image Image2;
  LineControl Line1[2];
  FlexGrid fgBR;
  FlexGrid fgIOL1[2];
  Timer tmrMain;
  Timer Timer1;
  Timer Timer2;
  Timer Timer3;
  ::MSComm MSComm;

  // ---- Window-level state ----------------------------------------------------------------
  std::array<std::uint8_t, 1001> bytScan{};
  short nReading = 0;
  short nMeasureRow = 0;
  short nHits = 0;
  bool bFS = false;
  bool bCommStarted = false;
  double dCalibFactor = 0;
  bool bRun = false;
  bool bScanOn = false;
  bool bPollTick = false;
  bool bReadTimeout = false;
  bool bFrameOK = false;
  std::vector<std::uint8_t> bytRx;
  short nRow = 0;
  short nCol = 0;
  QString sSOH, sSTX, sETX, sEOT, sENQ, sACK, sDC3, sEM, sSUB, sESC, sFS, sGS, sCR, sLF;
  CommSett udtCommSett;

  // Every control in the window's control order (for mClear_All).
  std::vector<Control*> controls() const;

  // ---- Start-up and window (app/) ---------------------------------------------------------
  void Form_Load();
  void Form_Activate();
  void Form_KeyPress(int& KeyAscii);
  void cmdClear_Click();
  void lblWwwVantaro_Click();
  void Picture1_DblClick();
  void Picture2_DblClick();
  void cmdCommand1_Click();
  void Timer3_Timer();

  // ---- Settings panel (app/) ---------------------------------------------------------------
  void cmdSettings_Click();
  void cmdCancel_Click();
  void cmdSave_Click();

  // ---- Patient, eye and lens-constant entry (app/) ------------------------------------------
  void cmbFld_Click(int Index);
  void cmdEye_Click();
  void cmdSex_Click();
  void txtFld_GotFocus(int Index);
  void txtFld_KeyPress(int Index, int& KeyAscii);
  void txtFld_Change(int Index);
  void txtFld_LostFocus(int Index);
  void txtFld_Validate(int Index, bool& Cancel);
  void txtALX_Validate(bool& Cancel);
  // The axial length box emptied by the operator takes the results with it.
  void txtALX_Change();

  // ---- Readings grid (app/) -----------------------------------------------------------------
  void fgBR_KeyDown(int& KeyCode, int Shift);
  void fgBR_KeyPress(int& KeyAscii);
  void fgBR_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
  void fgBR_BeforeEdit(int Row, int Col, bool& Cancel);
  void fgBR_KeyPressEdit(int Row, int Col, int& KeyAscii);
  void fgBR_AfterEdit(int Row, int Col);
  // Reading rows firstRow to lastRow emptied with their frames, and with them what the window
  // took from them: the selected reading's axial length and the A-scan (the live frame too). The
  // graph is drawn empty with the text the axial length box holds, so a caller that empties the
  // box does so first; showResults then brings the results in line.
  void emptyReadings(int firstRow, int lastRow);

  // ---- Probe link, receive timer, scan modes (acquisition/) --------------------------------
  void cmdStartComm_Click();
  void Start_Comm();
  void Form_Unload();
  void tmrMain_Timer();
  void cmdFREEZEDE_Click();
  void cmdAUTOMAN_Click();
  void cmdContOnOff_Click();
  void cmdIMMCONTAC_Click();
  void cmdTGC_Click();
  void cmdAgeCompensation_Click();
  // Probe link (app/acquisition/probe_link.cpp): the line settings and port number that the
  // Settings lists give, as Start hands them to the serial control.
  QString linkSettings() const;
  short linkPort() const;

  // ---- Polled exchange (app/acquisition/poll_exchange.cpp); no flow starts it ----------------
  // Polls the unit for one frame after another until bRun is False; each poll opens the port,
  // sends the request, waits up to 2000 ms for the response, draws a valid one and closes.
  void Poll_Comm();
  // Checks bytRx (512 or 513 bytes); a valid response goes into bytScan.
  bool Parse_Response();
  // The CRC-16/MODBUS of bytes 0 to n-1, 0 to 65535, also written into bytes n and n+1.
  long CRC_FUNCTION(short n, std::span<std::uint8_t> bytes);
  void Timer1_Timer();
  void Timer2_Timer();
  int AvgCharCode(const QString& text);

  // ---- Graph, echo detection, capture (acquisition/) ---------------------------------------
  void disp_chart();
  void disp_chart1(short nRow);
  // disp_chart for a frame just received from the unit (receive timer, polled exchange). Only
  // such a frame can become a reading: every other call of disp_chart redraws the last frame.
  void dispReceivedFrame();

  // ---- Statistics and IOL calculation (calc/) ----------------------------------------------
  void CalcAvgSD();
  void Calc_K();
  // The results of the values the window shows, without rewriting an entry field: the mean K,
  // the statistics and marks of the readings and, once the handler has returned, the aphakic and
  // IOL results. CalcAvgSD ends with it; a handler that empties an input of the calculation calls
  // it, so that no result outlives the values it was computed from. Nothing before the link's
  // first start.
  void showResults();

  // ---- Reports (app/report/) ---------------------------------------------------------------
  void cmdGenerateReport_Click();
  // The report viewer while one is open; nullptr before the first report and after Exit.
  frmDhtml* reportViewer() const;

 private:
  void buildLayout();
  void wireEvents();

  // ---- Private helpers of the window, its load and its settings (app/) ---------------------
  // Layout, one part of the window each, in tab order (frm_patn.cpp).
  void layoutPatient();
  void layoutIolEntry();
  void layoutScanButtons();
  void layoutGraphAndReadings();
  void layoutIolCalculation();
  void layoutLensFrame(int index);
  void layoutBottom();
  void layoutSettingsPanel();
  void layoutHiddenControls();
  void setUpGrids();
  void fillLists();
  void applyTabOrder();
  void unwireEvents();
  // Puts a control into its container and into the window's control order.
  void put(Control& control, Control& parent, int left, int top, int width, int height);
  // Puts a control that this edition does not have: placed, never shown, not in the order.
  void putAbsent(Control& control, Control& parent, int left, int top, int width, int height);
  // A caption label without a name of its own.
  Label& caption(Control& parent, const QString& text, int left, int top, int width, int height,
                 int alignment = 0);
  QString dataFile(const QString& name) const;
  QString settingsFilePath() const;
  // Step 9 of the load: CommSett.Dat into the controls (form_load.cpp).
  void readSettingsFile();
  std::vector<Control*> m_controls;
  QString m_clockText;
  qint64 m_clockSecond = -1;

  // ---- Private helpers of the acquisition procedures (acquisition/) ------------------------

  // Steps of disp_chart around its drawing (app/acquisition/capture.cpp), in call order:
  // DiagnosticsStart; (axes and scale drawn); BeginFrame; for i = 0 to 500: Sample(i), then the
  // trace segment to sample i is drawn; Capture; ("ALX : " text drawn); DiagnosticsEnd.
  void dispChartDiagnosticsStart();
  void dispChartBeginFrame();
  void dispChartSample(int i);
  void dispChartCapture();
  void dispChartDiagnosticsEnd();
  // What BeginFrame and Sample prepare for Capture: the millimetre factor and the echo search of
  // the frame being drawn.
  double m_dMmPerSample = 0;
  std::optional<EchoDetector> m_echoSearch;
  // Set by dispReceivedFrame for the one disp_chart that follows; the capture uses it up.
  bool m_bReceivedFrame = false;

  // Probe link (app/acquisition/probe_link.cpp): the Stop of the scan button whatever its
  // caption reads. The capture stops the scan with it after the tenth reading and at the
  // automatic freeze, so that its stop never starts a scan.
  void stopLink();
  // Scan modes (app/acquisition/scan_modes.cpp): after a de-freeze of a stopped scan has reopened
  // the link, the receive timer reads it as a running scan.
  void readAfterDeFreeze();

  // Receive timer (app/acquisition/receive_timer.cpp): the link stopped as Stop stops it, but
  // without the stop command, when nothing answers behind the port: it went away under a running
  // scan, or the unit has never sent a byte.
  void stopDeadLink();
  // The receive timer has just started reading a newly opened link (Start, the Delete key, a
  // de-freeze of a stopped scan): the unit has a few seconds to send its first byte.
  void awaitProbeAnswer();
  // The unit sent nothing in its time: the link is stopped, then one box names the port.
  void reportSilentProbe();
  // When the unit must have sent its first byte by; empty once a byte has come.
  std::optional<std::chrono::steady_clock::time_point> m_answerDeadline;
  // The start of a frame still arriving, kept from one tick to the next while the link runs;
  // Start, Stop and every close of the port drop it.
  ReceiveTail m_receiveTail;

  // Graph drawing (app/acquisition/graph.cpp).
  void drawGraphAxes();
  void drawGraphAlx();
  // The graph with the flat trace of an empty frame, and no capture (emptied readings).
  void drawEmptyGraph();
  // Axes and millimetre scale of Picture1 [0] and Picture2 [1] as last drawn at their size.
  QImage m_graphLayer[2];
  OleColor m_graphLayerBack[2]{};

  // ---- Private helpers of the calculation procedures (calc/) -------------------------------
  // showResults inside CalcAvgSD, whose report it shares.
  void showResults(ErrorReport& report);
  // The aphakic powers, SRK II correction and IOL results of CalcAvgSD, for the axial length the
  // box shows: computed once when the handler that asked for them has returned.
  void requestIolResults();
  void showIolResults();
  // Everything showIolResults writes at its reset text, the Haigis a0 captions aside (each
  // calculation sets them for the frames it computes).
  void resetIolResults(ErrorReport& report);
  bool m_iolResultsPending = false;
  // The axial length CalcAvgSD found in the box and the text it rewrote it to.
  struct AxialLengthFound {
    double value = 0;
    QString text;
  } m_alxFound;

  const EditionProfile& m_profile;
  QString m_programFolder;
  // The report viewer (app/report/): one at a time, reused by a further report.
  std::unique_ptr<frmDhtml> m_reportViewer;
};
