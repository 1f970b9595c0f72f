// frmDhtml: the report viewer's layout, its load and activation, Save, Print, Exit and the hidden
// buttons' procedures.
#include "app/report/frm_dhtml.h"

#include "app/data_file.h"
#include "app/error_report.h"
#include "app/report/report_texts.h"
#include "platform/forms/message_service.h"
#include "platform/system/os_version.h"
#include "platform/system/registry_store.h"
#include "report/report_files.h"
#include "report/report_values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const QString kOwner = QStringLiteral("frmDhtml");

constexpr OleColor kWindowBack = 0xF4F4F4;
constexpr OleColor kHeaderBack = 0x6F3F1F;  // dark blue, as the report's headings
constexpr int kViewTop = 405;
// A window height of 7065, for example, gives views 6565 high.
constexpr int kViewsBelowHeader = 500;  // the views' height is the window's less this

FontAttributes font(const QString& name, double size, bool bold) {
  FontAttributes f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  return f;
}

}  // namespace

// The folder must be settled first, because the layout looks for the logo in it. An empty argument
// falls back to the folder of the executable.
frmDhtml::frmDhtml(QString programFolder) : m_programFolder(std::move(programFolder)) {
  if (m_programFolder.isEmpty()) m_programFolder = QCoreApplication::applicationDirPath();
  buildLayout();
  wireEvents();
  Form_Load();
}

// The handlers capture this. Clearing them keeps an activation or close during teardown from
// calling into a form whose members are already being destroyed.
frmDhtml::~frmDhtml() {
  onActivate = nullptr;
  onUnload = nullptr;
}

// The name is derived from sReportName on each call, so that must be set before Save is pressed.
QString frmDhtml::patientReportFile() const {
  return QDir(m_programFolder).filePath(report::patientCopyFileName(sReportName));
}

void frmDhtml::buildLayout() {
  setCaption(QStringLiteral("Print ?"));
  setBackColor(kWindowBack);
  Move(60, 390, 10155, 7065);
  widget()->setWindowState(Qt::WindowMaximized);
  // The lookup gives an empty path when the logo isn't found; the window then simply has no icon
  // or picture.
  if (const QString logo = programDataFile(m_programFolder, QStringLiteral("vantaro_logo.svg"));
      !logo.isEmpty()) {
    widget()->setWindowIcon(QIcon(logo));
    Image1.setPicture(logo);
  }

  pctHeader.setBackColor(kHeaderBack);
  pctHeader.place(*this, 0, 0, 10110, 420);

  const FontAttributes buttonFont = font(QStringLiteral("Arial"), 8.25, true);
  // Holds a reference to the form's button, so the loop below sets up the members themselves.
  // Hidden buttons are placed too, but keep their default font.
  struct ButtonDesign {
    CommandButton& button;
    const char* caption;
    int left;
    int top;
    bool shown;
  };
  for (const ButtonDesign& b : {ButtonDesign{cmdSave, "&Save", 6600, 15, true},
                                ButtonDesign{cmdPrint, "&Print", 7755, 15, true},
                                ButtonDesign{cmdExit, "&Exit", 8910, 15, true},
                                ButtonDesign{cmdEdit, "Edit", 5520, 0, false},
                                ButtonDesign{cmdSaveAs, "Save As", 4299, 15, false},
                                ButtonDesign{cmdMailIt, "Mail It", 3147, 15, false},
                                ButtonDesign{IsBPageSetup, "Page Setup", 1995, 15, false}}) {
    b.button.setCaption(QString::fromLatin1(b.caption));
    if (b.shown) b.button.setFont(buttonFont);
    b.button.setVisible(b.shown);
    b.button.place(pctHeader, b.left, b.top, 1095, 330);
  }
  cmdMailIt.setEnabled(false);
  IsBPageSetup.setEnabled(false);

  Image1.setStretch(true);
  Image1.place(pctHeader, 15, 15, 390, 330);

  const FontAttributes titleFont = font(QStringLiteral("Arial"), 12, true);
  Label1.setCaption(QStringLiteral("Print ?"));
  Label1.setFont(titleFont);
  Label1.setForeColor(OleColors::kWhite);
  Label1.setTransparent(true);
  // Sized to its text.
  const QFontMetrics metrics(titleFont.toQFont());
  const QSize text = metrics.size(Qt::TextSingleLine, Label1.Caption());
  // Layout units are 15 to a pixel, and the text gets 2 pixels of spare width and 1 of height. A
  // text of 60 by 18 pixels gives 62 * 15 = 930 by 19 * 15 = 285.
  Label1.place(pctHeader, 510, 45, (text.width() + 2) * 15, (text.height() + 1) * 15);

  // Both views cover the same rectangle, so stacking order and visibility decide which one the
  // user sees. Edit brings the editor forward, Save the browser.
  wBrow.place(*this, 15, kViewTop, 10095, 6585);
  DHTMLEdit1.place(*this, 15, kViewTop, 10095, 6585);
  DHTMLEdit1.ZOrder();  // the editor view in front
}

void frmDhtml::wireEvents() {
  onActivate = [this] { Form_Activate(); };
  onUnload = [this] { m_loaded = false; };
  cmdSave.onClick = [this] { cmdSave_Click(); };
  cmdPrint.onClick = [this] { cmdPrint_Click(); };
  cmdExit.onClick = [this] { cmdExit_Click(); };
  cmdEdit.onClick = [this] { cmdEdit_Click(); };
  cmdSaveAs.onClick = [this] { cmdSaveAs_Click(); };
  cmdMailIt.onClick = [this] { cmdMailIt_Click(); };
  IsBPageSetup.onClick = [this] { IsBPageSetup_Click(); };
}

void frmDhtml::showMaximized() {
  // The window system may maximize a window only after it was activated; the activation lays the
  // views out at the window's size, so the window starts at the size it will be maximized to.
  if (!widget()->isVisible()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      // Before the native window exists there is no handle to ask, and the margins count as zero.
      const QMargins frame =
          widget()->windowHandle() ? widget()->windowHandle()->frameMargins() : QMargins();
      // setGeometry takes the area inside the frame, so the frame is subtracted first. An
      // available area of 1920 by 1040 with a 30-pixel title bar and 1-pixel borders leaves 1918
      // by 1009.
      widget()->setGeometry(area.marginsRemoved(frame));
    }
  }
  Show();
}

void frmDhtml::bringToFront() {
  // Raising is skipped on the offscreen platform; activation is requested on every platform.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget()->raise();
  widget()->activateWindow();
}

// ---- Procedures ---------------------------------------------------------------------------

void frmDhtml::cmdExit_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdExit_Click"), true);
  report.step([&] {
    widget()->close();
    // The unload handler clears this flag as well; setting it here covers a close that doesn't
    // reach that handler.
    m_loaded = false;
  });
}

QString frmDhtml::GetDefaultMailClient() {
  // A missing key or value names no mail program.
  const std::optional<RegistryKey> key = registry().openKey(
      RegistryRoot::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Clients\\Mail"));
  if (!key) return {};
  // An empty value name reads the key's default value.
  QString name = key->value(QString()).value_or(QString());
  // NUL characters go first, so that blanks standing before a trailing NUL are trimmed as well.
  name.remove(QChar(0));
  return report::trimBlanks(name);
}

void frmDhtml::cmdMailIt_Click() {}

void frmDhtml::cmdPrint_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdprint_Click"), true);
  OsVersionInfo version;
  // GetVersionEx requires the structure's size to be filled in before the call.
  version.dwOSVersionInfoSize = sizeof(OsVersionInfo);
  report.step([&] { GetVersionEx(version); });
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
      version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    // Prints the browser view, which shows the page last navigated to, so edits not yet saved in
    // the editor are not on paper.
    report.step([&] { wBrow.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser); });
  }
}

// Puts the editor, now writable, over the browser and swaps the buttons: Save becomes available
// and Edit does not. cmdSave_Click undoes this.
void frmDhtml::cmdEdit_Click() {
  ErrorReport report(kOwner, QStringLiteral("CMDEDIT_Click"), true);
  report.step([&] { DHTMLEdit1.setBrowseMode(false); });
  report.step([&] { DHTMLEdit1.setVisible(true); });
  report.step([&] { DHTMLEdit1.ZOrder(); });
  report.step([&] { cmdSave.setEnabled(true); });
  report.step([&] { cmdEdit.setEnabled(false); });
}

// Writes the editor's document twice, to sReportPath and to the patient copy. A failed step
// doesn't stop the ones after it, so the copy is still tried when the first save fails, and the
// views are switched back either way.
void frmDhtml::cmdSave_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdSave_Click"), true);
  report.step([&] { cmdSave.setEnabled(false); });
  report.step([&] { cmdEdit.setEnabled(true); });
  const bool reportSaved = report.step([&] { DHTMLEdit1.SaveDocument(sReportPath); });
  report.step([&] { DHTMLEdit1.setBrowseMode(true); });
  report.step([&] { DHTMLEdit1.setVisible(false); });
  // Must come after the first save, since the browser shows the file and would otherwise reload
  // the old content.
  report.step([&] { wBrow.Refresh(); });
  report.step([&] { wBrow.ZOrder(); });
  const QString copy = patientReportFile();
  const bool copySaved = report.step([&] { DHTMLEdit1.SaveDocument(copy); });
  report.step([&] { DHTMLEdit1.setBrowseMode(true); });
  // Success is reported only when both files were written; each failure has had its report.
  if (reportSaved && copySaved) {
    report.step([&] {
      MsgBox(QStringLiteral("Report saved successfully ") + QDir::toNativeSeparators(copy),
             MsgBoxStyle::vbOKOnly, appTitle());
    });
  }
}

void frmDhtml::cmdSaveAs_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdSaveas_Click"), true);
  report.step([&] { DHTMLEdit1.SaveDocument(m_programFolder, true); });
}

// Runs on every activation, not just the first. It takes the path from the document open in the
// editor, so the report must be loaded there before the window is activated, and Save depends on
// the path set here.
void frmDhtml::Form_Activate() {
  ErrorReport report(kOwner, QStringLiteral("Form_Activate"), true);
  report.step([&] { sReportPath = DHTMLEdit1.CurrentDocumentPath(); });
  report.step([&] { wBrow.Navigate(sReportPath); });
  // The header only follows the window's width; its height stays as laid out.
  report.step(
      [&] { pctHeader.Move(pctHeader.Left(), pctHeader.Top(), Width(), pctHeader.Height()); });
  report.step(
      [&] { wBrow.Move(wBrow.Left(), wBrow.Top(), Width(), Height() - kViewsBelowHeader); });
  // The editor gets the same size as the browser, so either one fully covers the other.
  report.step([&] {
    DHTMLEdit1.Move(DHTMLEdit1.Left(), DHTMLEdit1.Top(), Width(), Height() - kViewsBelowHeader);
  });
  report.step([&] { wBrow.setVisible(true); });
}

// The viewer opens with the editor in front, so Save is the available action and Edit stays
// disabled until a save has switched to the browser view.
void frmDhtml::Form_Load() {
  ErrorReport report(kOwner, QStringLiteral("Form_Load"), true);
  report.step([&] { cmdSaveAs.setEnabled(false); });
  report.step([&] { cmdEdit.setEnabled(false); });
}

void frmDhtml::IsBPageSetup_Click() {
  ErrorReport report(kOwner, QStringLiteral("IsBPageSetup_Click"), true);
  // The browser may be showing another page, so it is sent to the editor's document before the
  // preview is asked for.
  report.step([&] { wBrow.Navigate(DHTMLEdit1.CurrentDocumentPath()); });
  report.step(
      [&] { wBrow.ExecWB(BrowserCommand::kPrintPreview, BrowserCommandOption::kPromptUser); });
}
