// Test support for the acquisition procedures: the window on an in-memory probe line, and frames.
#pragma once

#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/serial/memory_serial_device.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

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

}  // namespace acqtest
