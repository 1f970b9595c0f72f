// MSComm: the serial communications control on a tty (or an in-memory port in tests).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class SerialDevice;

// The serial control. Port N is the device ports/comN in the program's folder (a link to the real
// device), otherwise /dev/ttyS<N-1>. Errors are raised as RuntimeError:
//   8002 a port number outside 1 to 20, or no such device;
//   8010 any other failure to open the device;
//   380  a Settings text the port cannot take (the previous settings stay);
//   8005 opening a port that is open, or changing CommPort while it is; 8018 Output/Input on a
//        closed port; 8020 a failed read or write (the device vanished): the port is closed then.
class MSComm {
 public:
  using DeviceFactory = std::function<std::unique_ptr<SerialDevice>(const QString& path)>;

  MSComm();
  ~MSComm();
  MSComm(const MSComm&) = delete;
  MSComm& operator=(const MSComm&) = delete;

  short CommPort() const { return m_port; }
  void setCommPort(short port);  // 8002 outside 1 to 20
  QString Settings() const { return m_settings; }
  void setSettings(const QString& settings);  // "115200,N,8,1"; applied at once to an open port
  int Handshaking() const { return m_handshaking; }
  void setHandshaking(int mode);  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
  int InputLen() const { return m_inputLen; }
  void setInputLen(int len);  // 0 = everything buffered
  bool PortOpen() const;
  void setPortOpen(bool open);
  void Output(const QByteArray& bytes);
  void Output(const QString& text);  // one byte per character (latin-1)
  QString Input();                   // everything buffered (or InputLen), one character per byte
  QByteArray InputBytes();
  int InBufferCount();

  // The folder that holds ports/ (the program's folder by default).
  void setProgramFolder(const QString& folder) { m_programFolder = folder; }
  QString devicePath(short port) const;
  // The device of a port as the operator set it up: "/dev/ttyS0", or for a link of the program
  // folder its target and the link, "/dev/ttyUSB0 through ports/com1".
  QString deviceName(short port) const;
  // Tests install an in-memory device; the control then opens it instead of a file.
  void setDeviceFactory(DeviceFactory factory);

 private:
  void requireOpen() const;
  // Moves what the device holds into the input buffer; a vanished device closes the port.
  void pull();
  [[noreturn]] void lostDevice(const QString& what);

  short m_port = 1;
  QString m_settings = QStringLiteral("9600,N,8,1");
  int m_handshaking = 0;
  int m_inputLen = 0;
  QString m_programFolder;
  QByteArray m_inBuffer;
  std::unique_ptr<SerialDevice> m_device;
  DeviceFactory m_factory;
};
