/*
 * Tests of the serial control against two kinds of line, one in memory and one a pseudo-terminal.
 * FarEnd hides the difference: the parameterized tests drive the control on one side, and send,
 * receive or break the line on the other. Raised errors are compared by number through errorOf().
 * Behaviour that only one kind of line can show has its own tests at the end.
 */
#include "platform/serial/ms_comm.h"

#include "base/runtime_error.h"
#include "platform/serial/memory_serial_device.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {

// The far end of the line the control is connected to, and how the line is set up.
class FarEnd {
 public:
  virtual ~FarEnd() = default;
  virtual void send(const QByteArray& bytes) = 0;
  // Waits for `count` bytes from the control (or gives up after a while and returns fewer).
  virtual QByteArray receive(int count) = 0;
  virtual void vanish() = 0;
  virtual SerialSettings appliedSettings() = 0;
  virtual int appliedHandshaking() = 0;
  // Port `port` has no device behind it.
  virtual void makeMissing(short port) = 0;
  // Port `port` has something behind it that cannot be opened as a serial line.
  virtual void makeUnopenable(short port) = 0;
};

class MemoryFarEnd : public FarEnd {
 public:
  // The factory captures this object, so it must stay alive for as long as the control may open a
  // port. The program folder has to be set beforehand, because the path of port 1 is looked up
  // here once and used as a key.
  explicit MemoryFarEnd(MSComm& comm) {
    comm.setDeviceFactory([this](const QString& path) -> std::unique_ptr<SerialDevice> {
      // A path without a line of its own falls back to the line of port 1.
      auto line = m_lines.contains(path) ? m_lines[path] : m_com1;
      return std::make_unique<MemorySerialDevice>(line, path);
    });
    m_com1Path = comm.devicePath(1);
    m_lines[m_com1Path] = m_com1;
    m_comm = &comm;
  }
  void send(const QByteArray& bytes) override { m_com1->inject(bytes); }
  // The count is not used here: whatever the line has recorded is returned.
  QByteArray receive(int) override { return m_com1->takeWritten(); }
  void vanish() override { m_com1->vanish(); }
  SerialSettings appliedSettings() override { return m_com1->settings; }
  int appliedHandshaking() override { return m_com1->handshaking; }
  void makeMissing(short port) override { lineOf(port)->present = false; }
  void makeUnopenable(short port) override { lineOf(port)->openFails = true; }
  MemorySerialLine& line() { return *m_com1; }

 private:
  // Gives the port a fresh line under its current path. Call it before the port is opened, since a
  // device keeps the line it was created with.
  std::shared_ptr<MemorySerialLine> lineOf(short port) {
    auto line = std::make_shared<MemorySerialLine>();
    m_lines[m_comm->devicePath(port)] = line;
    return line;
  }

  MSComm* m_comm = nullptr;
  std::shared_ptr<MemorySerialLine> m_com1 = std::make_shared<MemorySerialLine>();
  QString m_com1Path;
  QHash<QString, std::shared_ptr<MemorySerialLine>> m_lines;
};

// A pseudo-terminal linked as ports/com1; the test holds the master side.
class PtyFarEnd : public FarEnd {
 public:
  // The slave side is kept open as well, so that the tests can read the terminal settings without
  // going through the control.
  explicit PtyFarEnd(const QString& folder) : m_ports(folder + QStringLiteral("/ports")) {
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed: " << std::strerror(errno);
      return;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    QDir().mkpath(m_ports);
    // With this link in place devicePath(1) returns ports/com1 instead of /dev/ttyS0, so no real
    // serial port is touched.
    EXPECT_TRUE(QFile::link(QString::fromLocal8Bit(name), portPath(1)));
  }
  ~PtyFarEnd() override {
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
  }
  void send(const QByteArray& bytes) override {
    ASSERT_EQ(::write(m_master, bytes.constData(), size_t(bytes.size())), bytes.size());
  }
  // The bytes may arrive in pieces, hence the loop. The 5 second limit applies to each wait, not
  // to the whole call.
  QByteArray receive(int count) override {
    QByteArray got;
    while (got.size() < count) {
      pollfd p{m_master, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      char buf[512];
      const ssize_t n = ::read(m_master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, n);
    }
    return got;
  }
  // Closing the master hangs up the slave, which the control sees as a lost device. The -1 keeps
  // the destructor from closing the descriptor a second time.
  void vanish() override {
    ::close(m_master);
    m_master = -1;
  }
  // Terminal settings belong to the tty and not to a descriptor, so reading them through m_slave
  // shows what the control applied through its own.
  SerialSettings appliedSettings() override {
    termios t{};
    EXPECT_EQ(::tcgetattr(m_slave, &t), 0);
    SerialSettings s;
    const speed_t speed = ::cfgetospeed(&t);
    EXPECT_EQ(speed, ::cfgetispeed(&t));
    // Only the rates used on this line are translated; another rate becomes -1 and matches no
    // expected settings.
    s.baudRate = speed == B115200 ? 115200 : speed == B9600 ? 9600 : speed == B300 ? 300 : -1;
    const tcflag_t size = t.c_cflag & CSIZE;
    s.dataBits = size == CS8 ? 8 : size == CS7 ? 7 : size == CS6 ? 6 : 5;
    if (!(t.c_cflag & PARENB)) {
      s.parity = SerialSettings::Parity::None;
    } else {
      s.parity = (t.c_cflag & PARODD) ? SerialSettings::Parity::Odd : SerialSettings::Parity::Even;
    }
    // termios has a single flag for this, so 1.5 stop bits would read back as two.
    s.stopBits =
        (t.c_cflag & CSTOPB) ? SerialSettings::StopBits::Two : SerialSettings::StopBits::One;
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO)) << "the line must be raw";
    return s;
  }
  int appliedHandshaking() override {
    termios t{};
    EXPECT_EQ(::tcgetattr(m_slave, &t), 0);
    const bool rts = t.c_cflag & CRTSCTS;
    // Either direction of XON/XOFF counts as on. Together with CRTSCTS this gives mode 3, and
    // alone it gives 1.
    const bool xon = t.c_iflag & (IXON | IXOFF);
    return rts && xon ? 3 : rts ? 2 : xon ? 1 : 0;
  }
  void makeMissing(short port) override {
    // The target is never created, so the link dangles. devicePath() still returns it, and the
    // open fails with ENOENT, which counts as no device.
    EXPECT_TRUE(QFile::link(m_ports + QStringLiteral("/unplugged"), portPath(port)));
  }
  void makeUnopenable(short port) override {
    // A regular file can be opened but is not a tty, which makes this a failed open and not a
    // missing device.
    QFile file(portPath(port));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a tty");
  }
  QString portPath(short port) const { return m_ports + QStringLiteral("/com%1").arg(port); }

 private:
  QString m_ports;
  int m_master = -1;
  int m_slave = -1;
};

// Returns 0 when nothing was raised. Exceptions of other types pass through and fail the test.
long errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Takes ints so that 0x00 and values above 0x7F can be listed without casts.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

enum class Line { Memory, Pty };

// The control on either kind of line, configured as the link's Start does.
class MSCommOnLine : public ::testing::TestWithParam<Line> {
 protected:
  // The folder must be set before the far end is built: the in-memory one asks the control for its
  // port 1 path, and the pseudo-terminal one puts its link under the same folder.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_comm.setProgramFolder(m_dir.path());
    if (GetParam() == Line::Memory) {
      m_far = std::make_unique<MemoryFarEnd>(m_comm);
    } else {
      m_far = std::make_unique<PtyFarEnd>(m_dir.path());
    }
  }
  // The properties are set while the port is closed, so the device receives all of them in its
  // open call.
  void open() {
    m_comm.setCommPort(1);
    m_comm.setSettings(QStringLiteral("115200,N,8,1"));
    m_comm.setHandshaking(0);
    m_comm.setPortOpen(true);
    ASSERT_TRUE(m_comm.PortOpen());
  }

  // Members are destroyed in reverse order: the far end goes first, then the control closes its
  // port, and the folder with the links is removed last.
  QTemporaryDir m_dir;
  MSComm m_comm;
  std::unique_ptr<FarEnd> m_far;
};

TEST_P(MSCommOnLine, OpensWithTheSettingsAndTalksBothWays) {
  open();
  EXPECT_EQ(m_far->appliedSettings(), (SerialSettings{115200, SerialSettings::Parity::None, 8,
                                                      SerialSettings::StopBits::One}));
  EXPECT_EQ(m_far->appliedHandshaking(), 0);

  // One character becomes one byte, so this and the three bytes below make up the four expected at
  // the far end.
  m_comm.Output(QString(QChar(5)));
  m_comm.Output(bytes({0x00, 0xFF, 0x41}));
  EXPECT_EQ(m_far->receive(4), bytes({0x05, 0x00, 0xFF, 0x41}));

  // These values would expose a line that is not raw or a conversion that is not one to one: 0x03
  // is the usual interrupt character, 0x00 would end a C string, and 0x80 and 0xFF do not fit in
  // ASCII.
  const QByteArray frame = bytes({0x00, 0x7F, 0x80, 0xFF, 0x03, 0x20, 0x03});
  m_far->send(frame);
  // Counting moves the bytes into the buffer but does not consume them, so Input() below still
  // gets all seven.
  EXPECT_EQ(m_comm.InBufferCount(), frame.size());
  const QString got = m_comm.Input();
  ASSERT_EQ(got.size(), frame.size());
  // The cast to uchar keeps 0x80 and 0xFF from turning negative; they must arrive as U+0080 and
  // U+00FF.
  for (int i = 0; i < frame.size(); ++i) EXPECT_EQ(got.at(i).unicode(), uchar(frame[i])) << i;
  EXPECT_EQ(m_comm.Input(), QString()) << "Input empties the buffer";
  EXPECT_EQ(m_comm.InBufferCount(), 0);

  m_comm.setPortOpen(false);
  EXPECT_FALSE(m_comm.PortOpen());
  m_comm.setPortOpen(true);  // a stopped link starts again
  EXPECT_TRUE(m_comm.PortOpen());
}

TEST_P(MSCommOnLine, InputLenBoundsOneRead) {
  open();
  m_comm.setInputLen(2);
  m_far->send("abcde");
  EXPECT_EQ(m_comm.Input(), QStringLiteral("ab"));
  // The count covers everything buffered, not just what the next read of two would return.
  EXPECT_EQ(m_comm.InBufferCount(), 3);
  m_comm.setInputLen(0);
  EXPECT_EQ(m_comm.Input(), QStringLiteral("cde"));
}

TEST_P(MSCommOnLine, SettingsRefusedKeepThePreviousOnes) {
  const SerialSettings defaults{115200, SerialSettings::Parity::None, 8,
                                SerialSettings::StopBits::One};
  open();
  // Three ways to be refused: a stop bit count that does not exist, a missing part, and a rate the
  // driver does not offer.
  for (const char* text : {"115200,N,8,0", "115200,N,8", "14400,N,8,1"}) {
    EXPECT_EQ(errorOf([&] { m_comm.setSettings(QString::fromLatin1(text)); }), 380) << text;
    EXPECT_EQ(m_comm.Settings(), QStringLiteral("115200,N,8,1"));
    EXPECT_EQ(m_far->appliedSettings(), defaults);
  }
  // The highest mode is 3, so 4 is the first value out of range.
  EXPECT_EQ(errorOf([&] { m_comm.setHandshaking(4); }), 380);
  EXPECT_EQ(errorOf([&] { m_comm.setInputLen(-1); }), 380);

  // An open port takes new settings at once. (A pty forces 8 bits without parity, so those two
  // are checked on the in-memory line only.)
  m_comm.setSettings(QStringLiteral("9600,N,8,2"));
  EXPECT_EQ(m_far->appliedSettings(),
            (SerialSettings{9600, SerialSettings::Parity::None, 8, SerialSettings::StopBits::Two}));
  // Changing the mode reapplies the stored settings text along with it, here "9600,N,8,2".
  m_comm.setHandshaking(2);
  EXPECT_EQ(m_far->appliedHandshaking(), 2);
}

TEST_P(MSCommOnLine, OperationsNeedTheRightPortState) {
  // The port has not been opened yet, so all three operations must fail on the state check before
  // they reach a device.
  EXPECT_EQ(errorOf([&] { m_comm.Output(QStringLiteral("\x04")); }), 8018);
  EXPECT_EQ(errorOf([&] { m_comm.Input(); }), 8018);
  EXPECT_EQ(errorOf([&] { m_comm.InBufferCount(); }), 8018);
  EXPECT_NO_THROW(m_comm.setPortOpen(false));  // closing a closed port is no error
  open();
  EXPECT_EQ(errorOf([&] { m_comm.setPortOpen(true); }), 8005);
  // Port 2 is within range, so the error can only come from the port being open.
  EXPECT_EQ(errorOf([&] { m_comm.setCommPort(2); }), 8005);
  EXPECT_TRUE(m_comm.PortOpen());
}

TEST_P(MSCommOnLine, InvalidPortAndFailedOpenAreToldApart) {
  // 0 and 21 lie just outside the accepted range of 1 to 20.
  for (short port : {short(0), short(21), short(-1)}) {
    EXPECT_EQ(errorOf([&] { m_comm.setCommPort(port); }), 8002) << port;
  }
  // The refused numbers were never stored, so the initial port is still selected.
  EXPECT_EQ(m_comm.CommPort(), 1);

  m_far->makeMissing(3);
  // Selecting a port does not look for its device; that it is missing shows only when it is
  // opened.
  m_comm.setCommPort(3);
  EXPECT_EQ(errorOf([&] { m_comm.setPortOpen(true); }), 8002);
  EXPECT_FALSE(m_comm.PortOpen());

  m_far->makeUnopenable(4);
  m_comm.setCommPort(4);
  EXPECT_EQ(errorOf([&] { m_comm.setPortOpen(true); }), 8010);
  EXPECT_FALSE(m_comm.PortOpen());
}

TEST_P(MSCommOnLine, AVanishedDeviceFailsTheNextReadAndClosesThePort) {
  open();
  m_far->vanish();
  // Nothing was buffered, so the loss is reported at once. The port is closed by then, which is
  // why the second read gives 8018 and not 8020.
  EXPECT_EQ(errorOf([&] { m_comm.Input(); }), 8020);
  EXPECT_FALSE(m_comm.PortOpen());
  EXPECT_EQ(errorOf([&] { m_comm.Input(); }), 8018);
}

TEST_P(MSCommOnLine, AVanishedDeviceFailsTheNextOutput) {
  open();
  m_far->vanish();
  EXPECT_EQ(errorOf([&] { m_comm.Output(QStringLiteral("\x04")); }), 8020);
  EXPECT_FALSE(m_comm.PortOpen());
}

// Runs each MSCommOnLine test once per line kind, with the kind's name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Lines, MSCommOnLine, ::testing::Values(Line::Memory, Line::Pty),
                         [](const auto& info) {
                           return info.param == Line::Memory ? "Memory" : "Pty";
                         });

TEST(MSCommDevicePath, LinkInTheProgramFolderElseTheSystemPort) {
  QTemporaryDir dir;
  MSComm comm;
  comm.setProgramFolder(dir.path());
  // The folder has no ports directory yet, so port 5 maps to the system device numbered one lower.
  EXPECT_EQ(comm.devicePath(5), QStringLiteral("/dev/ttyS4"));
  EXPECT_EQ(comm.deviceName(5), QStringLiteral("/dev/ttyS4"));
  QDir().mkpath(dir.filePath(QStringLiteral("ports")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("ports/com5"))));
  EXPECT_EQ(comm.devicePath(5), dir.filePath(QStringLiteral("ports/com5")));
  // Named as the operator linked it: the device, and the link in the program folder.
  EXPECT_EQ(comm.deviceName(5), QStringLiteral("/dev/null through ports/com5"));
}

// A pseudo-terminal as the real device: what only a tty can show.
class MSCommOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_comm.setProgramFolder(m_dir.path());
  }
  QTemporaryDir m_dir;
  // Built from m_dir.path(), so m_dir has to be declared before it.
  PtyFarEnd m_far{m_dir.path()};
  MSComm m_comm;
};

TEST_F(MSCommOnPty, ABusyOrNonSerialDeviceIsAFailedOpen) {
  m_comm.setPortOpen(true);
  MSComm second;  // another program on the same line
  second.setProgramFolder(m_dir.path());
  // The first control holds the line exclusively. The second is turned away either by the
  // exclusive flag or, when run as root, by the file lock, and both count as a failed open.
  EXPECT_EQ(errorOf([&] { second.setPortOpen(true); }), 8010);

  // A directory cannot be opened for writing, while /dev/null below opens but is not a tty. Both
  // exist, so the error is 8010 and not 8002.
  QDir().mkpath(m_dir.filePath(QStringLiteral("ports/com6")));  // a folder, not a device
  second.setCommPort(6);
  EXPECT_EQ(errorOf([&] { second.setPortOpen(true); }), 8010);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), m_far.portPath(7)));
  second.setCommPort(7);
  EXPECT_EQ(errorOf([&] { second.setPortOpen(true); }), 8010);
}

TEST_F(MSCommOnPty, ATerminalNodeWithNothingBehindItIsAnInvalidPort) {
  // A pseudo-terminal that was never unlocked answers its open with EIO, as a serial port slot
  // without a UART does.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // There is deliberately no unlockpt() call after this, since unlocking would let the open
  // succeed.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(::ptsname(master)), m_far.portPath(8)));
  m_comm.setCommPort(8);
  EXPECT_EQ(errorOf([&] { m_comm.setPortOpen(true); }), 8002);
  EXPECT_FALSE(m_comm.PortOpen());
  ::close(master);
}

TEST_F(MSCommOnPty, ClosingReleasesTheLineForTheNextUser) {
  m_comm.setPortOpen(true);
  m_comm.setPortOpen(false);
  // The far end still holds the slave, so the tty and its exclusive flag outlive the first
  // control's descriptor. This open works for an ordinary user only because closing clears that
  // flag explicitly.
  MSComm second;
  second.setProgramFolder(m_dir.path());
  EXPECT_NO_THROW(second.setPortOpen(true));
}

// What only the in-memory line can stage.
TEST(MSCommOnMemory, StalledOutputAndRefusedSettingsLeaveThePortOpen) {
  MSComm comm;
  MemoryFarEnd far(comm);
  comm.setPortOpen(true);
  EXPECT_EQ(far.line().openedPaths, QStringList{comm.devicePath(1)});
  EXPECT_EQ(far.line().settings, *parseSerialSettings(QStringLiteral("9600,N,8,1")));

  // Even parity, 7 bits and 1.5 stop bits can be checked here because the in-memory line keeps the
  // settings as given, without a round trip through termios.
  comm.setSettings(QStringLiteral("300,E,7,1.5"));
  EXPECT_EQ(far.line().settings, (SerialSettings{300, SerialSettings::Parity::Even, 7,
                                                 SerialSettings::StopBits::OneAndHalf}));

  // A stalled write raises the same number as a lost device, so PortOpen() is what tells the two
  // apart.
  far.line().stalled = true;
  EXPECT_EQ(errorOf([&] { comm.Output(QStringLiteral("\x05")); }), 8020);
  EXPECT_TRUE(comm.PortOpen());

  // The text below is valid, so the refusal comes from the device and not from the parser. The
  // stored settings must still be the earlier ones.
  far.line().refuseSettings = true;
  EXPECT_EQ(errorOf([&] { comm.setSettings(QStringLiteral("115200,N,8,1")); }), 380);
  EXPECT_EQ(comm.Settings(), QStringLiteral("300,E,7,1.5"));
  EXPECT_TRUE(comm.PortOpen());
}

TEST(MSCommOnMemory, BytesReceivedBeforeTheDeviceVanishedAreStillDelivered) {
  MSComm comm;
  MemoryFarEnd far(comm);
  comm.setPortOpen(true);
  // The order matters: the bytes are on the line before it vanishes. The first read returns them,
  // and only the second, with an empty buffer, reports the loss.
  far.send("ab");
  far.vanish();
  EXPECT_EQ(comm.Input(), QStringLiteral("ab"));
  EXPECT_EQ(errorOf([&] { comm.Input(); }), 8020);
}

}  // namespace
