// Message boxes and the beep, through services that tests replace.
#pragma once

#include <QString>

#include <deque>
#include <vector>

// Button and icon flags and answers, numbered as the runtime numbers them.
namespace MsgBoxStyle {
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int kButtonsMask = 0x7;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int kIconMask = 0x70;
}  // namespace MsgBoxStyle
namespace MsgBoxResult {
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;
}  // namespace MsgBoxResult

struct MessageRequest {
  QString text;
  int buttons = MsgBoxStyle::vbOKOnly;  // buttons | icon
  QString title;

  int buttonSet() const { return buttons & MsgBoxStyle::kButtonsMask; }
  int icon() const { return buttons & MsgBoxStyle::kIconMask; }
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

// The program title: the title of every message box that names none; set once at start.
const QString& appTitle();
void setAppTitle(const QString& title);

// Shows a message box through the installed service (a modal QMessageBox by default). An empty
// title shows the program title.
int MsgBox(const QString& text, int buttons, const QString& title);
void Beep();

// Installs a service; nullptr restores the default.
void setMessageService(MessageService* service);
void setBeepService(BeepService* service);

// For tests: records every box and answers from a script (OK when the script is used up).
// Installs itself for its lifetime (the service it replaced comes back afterwards).
class ScriptedMessages : public MessageService {
 public:
  explicit ScriptedMessages(std::deque<int> answers = {});
  ~ScriptedMessages() override;
  int show(const MessageRequest& request) override;

  std::vector<MessageRequest> shown;
  std::deque<int> answers;

 private:
  MessageService* m_previous;
};

// For tests: counts beeps. Installs itself for its lifetime.
class CountingBeeps : public BeepService {
 public:
  CountingBeeps();
  ~CountingBeeps() override;
  void beep() override { ++count; }
  int count = 0;

 private:
  BeepService* m_previous;
};
