// Main: the program's entry, shared by the four deliverables.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "editions/edition_profile.h"
#include "platform/forms/message_service.h"
#include "platform/system/single_instance.h"

#include <QApplication>

namespace {
constexpr long kDatabaseNotFound = static_cast<long>(0x80040E4DL);
}

int Main(const EditionProfile& profile, int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(profile.sCompanyName);
  QCoreApplication::setApplicationName(profile.sDeliverable);
  QCoreApplication::setApplicationVersion(profile.sVersion);
  QGuiApplication::setApplicationDisplayName(profile.sProductName);
  setAppTitle(profile.sAppTitle);

  SingleInstanceLock lock(profile.sDeliverable);
  if (!lock.tryLock()) {
    MsgBox(QStringLiteral("The program is already running!"), MsgBoxStyle::vbOKOnly, appTitle());
    return 0;
  }
  try {
    frmPatn form(profile);
    form.Show();
    return app.exec();
  } catch (const RuntimeError& e) {
    if (e.number() == kDatabaseNotFound) {
      MsgBox(QStringLiteral("Application Database not found!, Please define Database"),
             MsgBoxStyle::vbOKOnly, QStringLiteral("Database not found"));
    } else {
      MsgBox(standardReportText(e.description(), QStringLiteral("GenModule"),
                                QStringLiteral("Main"), 0),
             MsgBoxStyle::vbOKOnly, appTitle());
    }
  }
  return 0;
}
