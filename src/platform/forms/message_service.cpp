/*
 * Routes message boxes and beeps through two global pointers that start at built-in services and
 * can be swapped at run time. MsgBox packs its arguments into a request and returns what the
 * installed service's show returns; the default service runs a modal QMessageBox and translates
 * the clicked button into the runtime's answer number. The scripted and counting services install
 * themselves when built and put back the pointer they found when destroyed, so nested ones must
 * end in reverse order of creation.
 */
#include "platform/forms/message_service.h"

#include "platform/forms/handler_end.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The function-local static is built on first use, so the title can be read or set even while
// other globals are still being initialised.
QString& titleStore() {
  static QString title;
  return title;
}

// The modal message box of the running program.
class DialogMessages : public MessageService {
 public:
  int show(const MessageRequest& request) override {
    ModalLoopScope modal;
    using namespace MsgBoxStyle;
    using namespace MsgBoxResult;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? appTitle() : request.title);
    box.setText(request.text);
    // Without this, Qt's automatic detection would render text that looks like markup as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    // Icons are compared as whole values, not bit by bit: vbExclamation (48) is vbCritical (16)
    // plus vbQuestion (32).
    switch (request.icon()) {
      case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
      case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
      case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
      case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
      default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Choice {
      QMessageBox::StandardButton button;
      int answer;
    };
    std::vector<Choice> choices;
    switch (request.buttonSet()) {
      case vbOKCancel:
        choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
      case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort},
                   {QMessageBox::Retry, vbRetry},
                   {QMessageBox::Ignore, vbIgnore}};
        break;
      case vbYesNoCancel:
        choices = {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
      case vbYesNo:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
      case vbRetryCancel:
        choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
      // Takes vbOKOnly and the undefined sets 6 and 7, so choices is never empty and front() below
      // is valid.
      default:
        choices = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);  // the first button, as the runtime's default
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices) {
      if (c.button == clicked) return c.answer;
    }
    // Closed without a button (Escape): Cancel where there is one, else the only answer.
    for (const Choice& c : choices) {
      if (c.button == QMessageBox::Cancel) return c.answer;
    }
    return choices.front().answer;
  }
};

// The system beep.
class SystemBeep : public BeepService {
 public:
  void beep() override { QApplication::beep(); }
};

DialogMessages g_dialogMessages;
SystemBeep g_systemBeep;
// Neither pointer owns its service: whoever installs one must keep it alive until it is replaced.
MessageService* g_messages = &g_dialogMessages;
BeepService* g_beeps = &g_systemBeep;

}  // namespace

int MsgBox(const QString& text, int buttons, const QString& title) {
  return g_messages->show(MessageRequest{text, buttons, title});
}

void Beep() { g_beeps->beep(); }

void setMessageService(MessageService* service) {
  g_messages = service ? service : &g_dialogMessages;
}

void setBeepService(BeepService* service) { g_beeps = service ? service : &g_systemBeep; }

ScriptedMessages::ScriptedMessages(std::deque<int> script)
    : answers(std::move(script)), m_previous(g_messages) {
  setMessageService(this);
}

ScriptedMessages::~ScriptedMessages() { setMessageService(m_previous); }

// The answer is not checked against the requested buttons: a scripted vbYes comes back even from
// an OK-only box.
int ScriptedMessages::show(const MessageRequest& request) {
  shown.push_back(request);
  if (answers.empty()) return MsgBoxResult::vbOK;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

CountingBeeps::CountingBeeps() : m_previous(g_beeps) { setBeepService(this); }

CountingBeeps::~CountingBeeps() { setBeepService(m_previous); }

const QString& appTitle() { return titleStore(); }
void setAppTitle(const QString& title) { titleStore() = title; }
