// Test support for the acquisition procedures: the window on an in-memory probe line, frames, the
// link's clock, an operator at a message box, and the program's main loop around the poll loop.
#pragma once

#include "app/acquisition/link_clock.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/serial/memory_serial_device.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace acqtest {

inline constexpr char kEtx = 3;

// A probe frame of 500 samples, filler and a status byte, ending in ETX (512 bytes in all).
// Samples and filler are 0 unless set.
class FrameBytes {
 public:
  FrameBytes() : m_bytes(511, '\0') {}
  // 255 at positions first to first + 2 of each echo (the usual three-sample echo).
  static FrameBytes withEchoes(std::initializer_list<int> starts) {
    FrameBytes f;
    for (int start : starts)
      for (int i = start; i < start + 3; ++i) f.set(i, 255);
    return f;
  }
  FrameBytes& set(int position, int value) {
    m_bytes[position] = char(value);
    return *this;
  }
  FrameBytes& status(int value) {
    m_bytes[m_bytes.size() - 1] = char(value);
    return *this;
  }
  QByteArray bytes() const { return m_bytes + kEtx; }
  operator QByteArray() const { return bytes(); }

 private:
  QByteArray m_bytes;
};

inline QByteArray repeated(const QByteArray& frame, int count) {
  QByteArray all;
  for (int n = 0; n < count; ++n) all += frame;
  return all;
}

// The frames of a scan of ten readings of a normal eye after the four warm-up frames: echoes at
// 40 and 120, the third one moving, so that the axial lengths differ: the first is 23.22, the
// average 23.34.
inline QByteArray scanOfTenReadings() {
  QByteArray frames = repeated(FrameBytes::withEchoes({40, 120, 300}).status(5), 4);
  for (int third : {300, 302, 298, 303, 301, 305, 299, 302, 304, 301})
    frames += FrameBytes::withEchoes({40, 120, third}).status(5).bytes();
  return frames;
}

// The main window of an edition whose serial control talks to an in-memory line as port 1..20.
class WindowOnMemoryLine {
 public:
  explicit WindowOnMemoryLine(const EditionProfile& profile = profiles::VantaroTessel2E)
      : line(std::make_shared<MemorySerialLine>()),
        form(std::make_unique<frmPatn>(profile, dir.path())) {
    form->MSComm.setDeviceFactory(
        [l = line](const QString& path) { return std::make_unique<MemorySerialDevice>(l, path); });
    messages.shown.clear();
  }

  // Presses the scan button while it reads "&Start Scan" and takes ENQ off the line.
  void start() {
    ASSERT_EQ(form->cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
    form->cmdStartComm.click();
    ASSERT_TRUE(form->MSComm.PortOpen());
    ASSERT_EQ(line->takeWritten(), QByteArray(1, 5));
  }
  // The probe sends bytes and the receive timer ticks once.
  void receive(const QByteArray& bytes) {
    line->inject(bytes);
    form->tmrMain.fire();
  }
  int reportCount() const { return int(messages.shown.size()); }

  QTemporaryDir dir;
  ScriptedMessages messages;
  CountingBeeps beeps;
  std::shared_ptr<MemorySerialLine> line;
  std::unique_ptr<frmPatn> form;
};

// Moves the probe link's clock on instead of waiting; the steady clock is back when it goes.
class LinkClockShift {
 public:
  LinkClockShift() {
    setLinkClock([this] { return LinkClock::now() + m_shift; });
  }
  ~LinkClockShift() { setLinkClock({}); }
  LinkClockShift(const LinkClockShift&) = delete;
  LinkClockShift& operator=(const LinkClockShift&) = delete;
  void advance(LinkClock::duration by) { m_shift += by; }

 private:
  LinkClock::duration m_shift{};
};

// Answers every box after doing what the operator does while it is open.
class OperatorAtTheBox : public ScriptedMessages {
 public:
  explicit OperatorAtTheBox(std::function<void()> whileOpen) : m_whileOpen(std::move(whileOpen)) {}
  int show(const MessageRequest& request) override {
    const int answer = ScriptedMessages::show(request);
    if (m_whileOpen) m_whileOpen();
    return answer;
  }

 private:
  std::function<void()> m_whileOpen;
};

// Calls `atClose` when the window closes, before its unload.
inline void atClose(frmPatn& form, std::function<void()> atClose) {
  form.onUnload = [unload = form.onUnload, atClose = std::move(atClose)] {
    atClose();
    unload();
  };
}

// How the poll loop ended when it ran from the program's main loop.
struct PollLoopEnd {
  bool returned = false;
  bool outlivedTheWindow = false;  // the watchdog had to end the loop and the main loop
};

// Runs Poll_Comm from the program's main loop, as a handler does, until the main loop ends: the
// window's close quits it. Should the loop outlive the window, a watchdog ends both.
inline PollLoopEnd runPollLoopUntilTheProgramEnds(frmPatn& form, int watchdogMs) {
  PollLoopEnd end;
  QTimer::singleShot(0, form.widget(), [&] {
    form.Poll_Comm();
    end.returned = true;
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    end.outlivedTheWindow = true;
    form.bRun = false;
    QCoreApplication::quit();
  });
  watchdog.start(watchdogMs);
  QCoreApplication::exec();
  return end;
}

}  // namespace acqtest
