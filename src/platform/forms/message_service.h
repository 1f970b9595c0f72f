// Message boxes and the beep, through services that tests replace.
#pragma once

#include <QString>

#include <deque>
#include <vector>

// Button and icon flags and answers, numbered as the runtime numbers them.
namespace MsgBoxStyle {
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
}  // namespace MsgBoxStyle
namespace MsgBoxResult {
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
}  // namespace MsgBoxResult

struct MessageRequest {
  QString text;
  int buttons = MsgBoxStyle::vbOKOnly;  // buttons | icon
  QString title;
};

// Shows a message box and returns the answer.
class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual int show(const MessageRequest& request) = 0;
};

// Plays the system beep.
class BeepService {
 public:
  virtual ~BeepService() = default;
  virtual void beep() = 0;
};

// Shows a message box through the installed service (a modal QMessageBox by default).
int MsgBox(const QString& text, int buttons, const QString& title);
void Beep();

// Installs a service; nullptr restores the default.
void setMessageService(MessageService* service);
void setBeepService(BeepService* service);

// For tests: records every box and answers from a script (OK when the script is used up).
// Installs itself for its lifetime.
class ScriptedMessages : public MessageService {
 public:
  explicit ScriptedMessages(std::deque<int> answers = {});
  ~ScriptedMessages() override;
  int show(const MessageRequest& request) override;

  std::vector<MessageRequest> shown;
  std::deque<int> answers;
};

// For tests: counts beeps. Installs itself for its lifetime.
class CountingBeeps : public BeepService {
 public:
  CountingBeeps();
  ~CountingBeeps() override;
  void beep() override { ++count; }
  int count = 0;
};
