// Main: the program's entry, shared by the four deliverables.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "editions/edition_profile.h"
#include "platform/forms/event_errors.h"
#include "platform/forms/message_service.h"
#include "platform/system/single_instance.h"

#include <QApplication>
#include <QFile>

#include <memory>

namespace {
constexpr long kDatabaseNotFound = static_cast<long>(0x80040E4DL);

// Test hook: with VT_MESSAGE_LOG naming a file, message boxes are appended to that file
// ("title|text", one line each) and answered OK instead of being shown, so that the end-to-end
// tests can run the real program without an operator.
class LoggedMessages : public MessageService {
 public:
  explicit LoggedMessages(QString path) : m_path(std::move(path)) { setMessageService(this); }
  ~LoggedMessages() override { setMessageService(nullptr); }
  int show(const MessageRequest& request) override {
    QFile log(m_path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
      log.write((request.title + QLatin1Char('|') + request.text + QLatin1Char('\n')).toUtf8());
    return MsgBoxResult::vbOK;
  }

 private:
  QString m_path;
};
}  // namespace

int Main(const EditionProfile& profile, int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(profile.sCompanyName);
  QCoreApplication::setApplicationName(profile.sDeliverable);
  QCoreApplication::setApplicationVersion(profile.sVersion);
  setAppTitle(profile.sAppTitle);
  // A handler without failure handling of its own reports its error the runtime's way and the
  // program goes on.
  setUnhandledErrorHandler([](const RuntimeError& e) {
    MsgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(e.number()).arg(e.description()),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, appTitle());
  });
  std::unique_ptr<LoggedMessages> loggedMessages;
  if (const QString log = qEnvironmentVariable("VT_MESSAGE_LOG"); !log.isEmpty())
    loggedMessages = std::make_unique<LoggedMessages>(log);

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
