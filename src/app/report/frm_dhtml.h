// frmDhtml: the report viewer, with its views of the report, its buttons and its procedures.
#pragma once

#include "platform/browser/browser_view.h"
#include "platform/browser/html_edit_view.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"

#include <QString>

// The window in which the operator reads the report just made, prints it and saves the patient's
// copy. Two views of the same file lie one over the other: the browser view shows and prints it,
// the editing view loads it, may change it and saves it. Created by report generation, which
// loads the report into DHTMLEdit1; Exit (or closing the window) unloads it, and the next report
// makes a new one.
class frmDhtml : public Form {
 public:
  // Builds the viewer (its load runs); the patient copy is saved into the program folder.
  explicit frmDhtml(QString programFolder);
  ~frmDhtml() override;

  // ---- Controls ---------------------------------------------------------------------------
  PictureBox pctHeader;
  CommandButton cmdSave;
  CommandButton cmdPrint;
  CommandButton cmdExit;
  CommandButton cmdEdit;
  CommandButton cmdSaveAs;
  CommandButton cmdMailIt;
  CommandButton IsBPageSetup;
  Image Image1;
  Label Label1;
  BrowserView wBrow;
  HtmlEditView DHTMLEdit1;

  // ---- Procedures, in the order of the window's interface ----------------------------------
  void cmdExit_Click();
  QString GetDefaultMailClient();
  void cmdMailIt_Click();
  void cmdPrint_Click();
  void cmdEdit_Click();
  void cmdSave_Click();
  void cmdSaveAs_Click();
  void Form_Activate();
  void Form_Load();
  void IsBPageSetup_Click();

  // False once Exit or the window's close button unloaded the viewer.
  bool isLoaded() const { return m_loaded; }
  // Shows the window maximized (the report viewer's way of being made visible).
  void showMaximized();
  // Brings the window in front of the program's other windows and makes it the active one.
  void bringToFront();
  // The patient copy that Save writes: the program folder and the report's base name.
  QString patientReportFile() const;

 private:
  void buildLayout();
  void wireEvents();

  QString m_programFolder;
  bool m_loaded = true;
};
