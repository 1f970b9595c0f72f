// probe_sim: plays the A-scan probe unit on a pseudo-terminal linked as ports/com1.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tools/probe_sim/frame_generator.h"
#include "tools/probe_sim/paced_output.h"
#include "tools/probe_sim/poll_reply.h"
#include "tools/probe_sim/probe_commands.h"
#include "tools/probe_sim/pty_link.h"

namespace {

// Written by the signal handler and read by the main loop and writeFrame, hence a volatile
// sig_atomic_t.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// The three ending signals only raise the flag, so main leaves its loop and still reaches
// pty.close(). SIGPIPE is ignored so that printing into a pipe nobody reads gives a write error
// instead of killing the process.
void installSignals() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: poll() returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void say(const QString& text) {
  std::fprintf(stdout, "probe_sim: %s\n", text.toLocal8Bit().constData());
  // Output to a pipe is normally held back in a buffer; without the flush a test waiting for a
  // line such as "linked as" would not see it in time.
  std::fflush(stdout);
}

// Ends the program with status 2. As it never returns, callers may use the value they checked
// right after the call.
[[noreturn]] void fail(const QString& text) {
  std::fprintf(stderr, "probe_sim: %s\n", text.toLocal8Bit().constData());
  std::exit(2);
}

// The command line, checked.
struct Options {
  QString link = QStringLiteral("ports/com1");
  double rate = 20;
  long long frameLimit = 0;
  uint32_t seed = 0;
  bool paced = false;
  int answerAfterMs = 0;
  PollReply pollReply = PollReply::Valid;
  FrameOptions frames;
};

// Both limits are allowed values. Text that is no number or does not fit an int ends the program
// just like a value out of range.
int toInt(const QString& text, const char* what, int min, int max) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < min || value > max)
    fail(QStringLiteral("%1 must be a whole number from %2 to %3").arg(what).arg(min).arg(max));
  return value;
}

Options parseOptions(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Plays the A-scan probe unit: ENQ starts the frame stream, EOT stops it, and "
                     "the poll request is answered with one frame in two blocks."));
  parser.addHelpOption();
  const QCommandLineOption link({QStringLiteral("l"), QStringLiteral("link")},
                                QStringLiteral("Link to create for the port (default ports/com1)."),
                                QStringLiteral("path"), QStringLiteral("ports/com1"));
  const QCommandLineOption eye({QStringLiteral("e"), QStringLiteral("eye")},
                               QStringLiteral("phakic (default), aphakic or pseudophakic."),
                               QStringLiteral("kind"), QStringLiteral("phakic"));
  const QCommandLineOption rate({QStringLiteral("r"), QStringLiteral("rate")},
                                QStringLiteral("Frames per second (default 20)."),
                                QStringLiteral("fps"), QStringLiteral("20"));
  const QCommandLineOption echoes(QStringLiteral("echoes"),
                                  QStringLiteral("Echo positions e1,e2,e3 (0 = no such echo)."),
                                  QStringLiteral("list"));
  const QCommandLineOption jitter(QStringLiteral("jitter"),
                                  QStringLiteral("Largest move of an echo per frame (default 2)."),
                                  QStringLiteral("n"), QStringLiteral("2"));
  const QCommandLineOption status(
      QStringLiteral("status-interval"),
      QStringLiteral("Every Nth frame has status 0 (default 5, 0 = never)."), QStringLiteral("n"),
      QStringLiteral("5"));
  const QCommandLineOption filler(QStringLiteral("filler"),
                                  QStringLiteral("Unused bytes after the samples (default 10)."),
                                  QStringLiteral("n"), QStringLiteral("10"));
  const QCommandLineOption seed(QStringLiteral("seed"),
                                QStringLiteral("Seed of the frame generator (repeatable runs)."),
                                QStringLiteral("n"));
  const QCommandLineOption frames(
      QStringLiteral("frames"),
      QStringLiteral("Send at most n frames in all (default 0, no limit)."), QStringLiteral("n"),
      QStringLiteral("0"));
  const QCommandLineOption paced(
      QStringLiteral("paced"),
      QStringLiteral("Send bytes at the line rate the port is set to (baud / 10 bytes a second) "
                     "instead of each frame at once."));
  const QCommandLineOption answerAfter(
      QStringLiteral("answer-after"),
      QStringLiteral("Send the first frame ms milliseconds after the start command, as a unit "
                     "slow to answer (default 0)."),
      QStringLiteral("ms"), QStringLiteral("0"));
  const QCommandLineOption pollReply(
      QStringLiteral("poll-reply"),
      QStringLiteral("Answer to the poll request: valid (default), bad-crc1, bad-crc2 or none."),
      QStringLiteral("kind"), QStringLiteral("valid"));
  parser.addOptions({link, eye, rate, echoes, jitter, status, filler, seed, frames, paced,
                     answerAfter, pollReply});
  parser.process(app);

  Options o;
  o.link = parser.value(link);
  const auto kind = parseSimulatedEye(parser.value(eye));
  if (!kind) fail(QStringLiteral("unknown eye kind %1").arg(parser.value(eye)));
  o.frames.eye = *kind;
  bool ok = false;
  o.rate = parser.value(rate).toDouble(&ok);
  if (!ok || o.rate <= 0 || o.rate > 1000)
    fail(QStringLiteral("rate must lie above 0, up to 1000"));
  if (parser.isSet(echoes)) {
    const QStringList parts = parser.value(echoes).split(QLatin1Char(','));
    if (parts.size() != 3) fail(QStringLiteral("echoes takes three positions e1,e2,e3"));
    static constexpr int kFirst[3] = {25, 78, 193};
    static constexpr int kLast[3] = {77, 174, 490};
    std::array<int, 3> positions{};
    for (int e = 0; e < 3; ++e) {
      positions[e] = toInt(parts[e], "an echo position", 0, kLast[e]);
      if (positions[e] != 0 && positions[e] < kFirst[e])
        fail(QStringLiteral("echo %1 must be 0 or lie from %2 to %3")
                 .arg(e + 1)
                 .arg(kFirst[e])
                 .arg(kLast[e]));
    }
    o.frames.echoPositions = positions;
  }
  o.frames.nJitter = toInt(parser.value(jitter), "jitter", 0, 20);
  o.frames.nStatusInterval = toInt(parser.value(status), "status-interval", 0, 1000000);
  o.frames.nFiller = toInt(parser.value(filler), "filler", 10, 100000);
  o.frameLimit = toInt(parser.value(frames), "frames", 0, 2000000000);
  o.paced = parser.isSet(paced);
  o.answerAfterMs = toInt(parser.value(answerAfter), "answer-after", 0, 600000);
  const auto reply = parsePollReply(parser.value(pollReply));
  if (!reply) fail(QStringLiteral("unknown poll reply %1").arg(parser.value(pollReply)));
  o.pollReply = *reply;
  o.seed = parser.isSet(seed)
               ? static_cast<uint32_t>(toInt(parser.value(seed), "seed", 0, 2147483647))
               : std::random_device{}();
  return o;
}

// Writes a whole frame; a full line drops it, as a unit that nobody reads would lose it.
bool writeFrame(int fd, const QByteArray& frame) {
  qsizetype done = 0;
  // A write may take only part of the frame, so the loop goes on from the first byte not yet
  // taken. A stop signal ends it too, and the frame then counts as not sent.
  while (done < frame.size() && !g_stop) {
    const ssize_t n = ::write(fd, frame.constData() + done, frame.size() - done);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // With nothing written yet, a full line drops the frame whole. Once a part is out, the rest
    // gets up to a second for room, because giving up here leaves the reader a frame without its
    // ETX.
    if (n < 0 && errno == EAGAIN && done > 0) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) > 0) continue;
    }
    return false;
  }
  return done == frame.size();
}

using Clock = std::chrono::steady_clock;

// Rounded up, so that poll() does not wake just before the time and loop with a timeout of 0. A
// time already past gives 0, since poll() takes a negative timeout as waiting without end.
int msUntil(Clock::time_point when) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  return static_cast<int>(std::max<long long>(0, wait.count()));
}

// The unit's side of the line: each frame written at once, or paced at the rate the program has
// set the port to.
class UnitOutput {
 public:
  // Keeps a reference to the link, so the PtyLink must outlive this object.
  UnitOutput(const PtyLink& pty, bool paced) : m_pty(pty), m_paced(paced) {}

  // Sends the bytes, or queues them behind those still on their way; false when a full line
  // dropped them.
  bool send(const QByteArray& bytes) {
    // Unpaced bytes never enter the queue, so busy() stays false and flush() has nothing to do.
    if (!m_paced) return writeFrame(m_pty.masterFd(), bytes);
    // The line rate is read for each send, so a new port setting counts from the next bytes on. At
    // 115200 baud this gives 11520 bytes a second.
    m_queue.add(bytes, Clock::now(), m_pty.lineRate() / 10.0);  // 10 bits a byte: 8N1
    return true;
  }
  // Writes the paced bytes that are due.
  void flush() {
    const qsizetype due = m_queue.due(Clock::now());
    if (due == 0) return;
    const ssize_t n = ::write(m_pty.masterFd(), m_queue.waiting().data(), due);
    // Only what the line took leaves the queue; after a short or failed write the rest stays due
    // for the next flush.
    if (n > 0) m_queue.drop(n);
  }
  // Whether paced bytes are still on their way.
  bool busy() const { return m_queue.pending(); }
  // Means something only while busy(): with an empty queue the due time is left over from earlier
  // bytes.
  int msUntilDue() const { return msUntil(m_queue.nextDue()); }
  void drop() { m_queue.clear(); }
  bool paced() const { return m_paced; }

 private:
  const PtyLink& m_pty;
  bool m_paced;
  PacedOutput m_queue;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("probe_sim"));
  const Options options = parseOptions(app);
  installSignals();

  PtyLink pty;
  QString error;
  if (!pty.open(options.link, error)) fail(error);
  say(QStringLiteral("%1 linked as %2").arg(pty.slaveName(), options.link));

  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / options.rate));
  FrameGenerator generator(options.frames, options.seed);
  ProbeCommands commands;
  UnitOutput output(pty, options.paced);
  auto nextFrame = Clock::now();
  long long sent = 0;
  long long sessionFrames = 0;

  while (!g_stop) {
    int timeoutMs = 200;
    if (commands.streaming() && !output.busy()) timeoutMs = msUntil(nextFrame);
    if (output.busy()) timeoutMs = std::min(timeoutMs, output.msUntilDue());
    pollfd p{pty.masterFd(), POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0 && errno != EINTR) fail(QStringLiteral("poll failed"));
    if (ready > 0 && (p.revents & POLLIN)) {
      char buffer[256];
      const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
      for (ssize_t k = 0; k < n; ++k) {
        for (const ProbeCommands::Event event : commands.take(buffer[k])) {
          switch (event) {
            case ProbeCommands::Started:
              // What an earlier session left unread or unsent is gone with that session.
              pty.dropUnread();
              output.drop();
              sessionFrames = 0;
              nextFrame = Clock::now() + std::chrono::milliseconds(options.answerAfterMs);
              say(output.paced()
                      ? QStringLiteral("streaming started, paced at %1 baud").arg(pty.lineRate())
                      : QStringLiteral("streaming started"));
              break;
            case ProbeCommands::Stopped:
              say(QStringLiteral("streaming stopped after %1 frames").arg(sessionFrames));
              break;
            case ProbeCommands::Polled: {
              const QByteArray reply = pollReplyBytes(options.pollReply, generator.next());
              if (!reply.isEmpty()) output.send(reply);
              say(pollReplyReport(options.pollReply));
              break;
            }
          }
        }
      }
    }
    output.flush();
    if (!commands.streaming()) {
      pty.allowReopen();
      continue;
    }
    if (output.busy()) continue;  // the next frame follows the one still on its way
    if (Clock::now() < nextFrame) continue;
    if (options.frameLimit > 0 && sent >= options.frameLimit) {
      commands.stop();
      say(QStringLiteral("frame limit reached after %1 frames").arg(sessionFrames));
      continue;
    }
    if (output.send(generator.next())) {
      ++sent;
      ++sessionFrames;
    }
    nextFrame += period;
    if (Clock::now() - nextFrame > 10 * period) nextFrame = Clock::now() + period;  // caught up
  }
  pty.close();
  say(QStringLiteral("stopped"));
  return 0;
}
