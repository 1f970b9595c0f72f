// How many probe frames per second one receive tick gets through: cut, both pictures drawn, echo
// search, capture and the statistics. The fastest line (230400 baud) brings 45 frames a second;
// the program must stay well ahead of that, also after an hour of single-reading scan. Frames
// arrive whole, one a tick, or paced as a 115200 baud line brings them, about 115 bytes a tick.
// Each case is timed three ways: the receive path alone, frames back to back; the whole frame,
// with the window's repaint that the frame causes (paint and flush to the screen) inside the
// timed region; and the whole frame at the line rate, one tick every 10 ms (whole frames 45 a
// second) with the event loop idling in between, not timed. The last is what a scan costs: a
// frame that comes after an idle pause finds the caches cold and costs far more than one of a
// run. On a real display or on Xvfb (QT_QPA_PLATFORM=xcb) the flush goes to the X server.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/serial/memory_serial_device.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double kLineFramesPerSecond = 45;  // 230400 baud, 10 bits a byte, 512 bytes a frame
constexpr long kMinuteFrames = 60L * 45;
constexpr long kHourFrames = 3600L * 45;
constexpr int kPacedTickBytes = 115;  // 115200 baud, 10 bits a byte, in one 10 ms tick
using Clock = std::chrono::steady_clock;
constexpr auto kTickPeriod = std::chrono::milliseconds(10);  // the receive timer's interval
constexpr auto kFramePeriod = std::chrono::microseconds(1'000'000 / 45);

// A three-echo frame as the unit sends it, with a little noise so frames differ.
QByteArray probeFrame(std::mt19937& random) {
  QByteArray frame(511, '\0');
  std::uniform_int_distribution<int> noise(4, 31);  // neither ETX nor a blank
  for (int i = 0; i < 500; ++i) frame[i] = char(noise(random));
  for (int start : {40, 120, 300})
    for (int i = start; i < start + 3; ++i) frame[i] = char(255);
  frame[510] = 5;
  return frame + char(3);
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  long paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// Runs the events that are waiting: the repaint of what a tick changed, and anything else due.
void processEvents() { QCoreApplication::processEvents(); }

// Lets the event loop wait for its timers until the time comes, as the program idles between
// ticks.
void idleUntil(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  if (left.count() <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The main window scanning in single-reading mode on an in-memory line.
class Scan {
 public:
  Scan() : m_line(std::make_shared<MemorySerialLine>()) {
    m_form = std::make_unique<frmPatn>(profiles::VantaroTessel2E, m_dir.path());
    m_form->MSComm.setDeviceFactory([l = m_line](const QString& path) {
      return std::make_unique<MemorySerialDevice>(l, path);
    });
    m_form->Show();
    waitForExposure();
    m_form->Picture1.widget()->installEventFilter(&m_graphPaints);
    m_form->cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
    m_form->cmdContOnOff.click();  // single reading: the scan never stops by itself
    m_form->cmdStartComm.click();
    for (int i = 0; i < 16; ++i) m_frames[i] = probeFrame(m_random);
  }

  // One frame arrives and the receive timer ticks.
  void tick() {
    m_line->inject(m_frames[m_fed++ % 16]);
    m_form->tmrMain.fire();
  }
  // One frame's bytes come to be sent at the line rate, over several ticks.
  void queuePacedFrame() { m_paced += m_frames[m_fed++ % 16]; }
  // A tick's share of those bytes arrives and the receive timer ticks; false when less than a
  // share waits (it comes with the next frame).
  bool pacedTick() {
    if (m_paced.size() < kPacedTickBytes) return false;
    m_line->inject(m_paced.first(kPacedTickBytes));
    m_paced.remove(0, kPacedTickBytes);
    m_form->tmrMain.fire();
    return true;
  }
  void feedUpTo(long frames) {
    while (m_fed < frames) {
      tick();
      if (m_fed % 256 == 0) processEvents();
    }
  }
  void zoom(bool zoomed) {
    if ((m_form->Picture1.Width() == 8900) != zoomed) m_form->Picture1_DblClick();
  }
  bool healthy() const {
    return m_form->cmdStartComm.Caption() == QStringLiteral("&Stop Scan") &&
           m_messages.shown.empty() && m_form->nHits > 4;
  }
  long fed() const { return m_fed; }
  short hits() const { return m_form->nHits; }
  long graphPaints() const { return m_graphPaints.paints; }
  void explain() const {
    std::fprintf(
        stderr, "scan: %s, %d messages%s%s, nHits %d\n", qPrintable(m_form->cmdStartComm.Caption()),
        int(m_messages.shown.size()), m_messages.shown.empty() ? "" : ", first: ",
        m_messages.shown.empty() ? "" : qPrintable(m_messages.shown[0].text), int(m_form->nHits));
  }

 private:
  // A window that is not on the screen yet is not painted: the first frames would cost nothing.
  void waitForExposure() {
    QWindow* window = m_form->widget()->windowHandle();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (window && !window->isExposed() && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QTemporaryDir m_dir;
  ScriptedMessages m_messages;
  CountingBeeps m_beeps;
  std::shared_ptr<MemorySerialLine> m_line;
  std::unique_ptr<frmPatn> m_form;
  std::mt19937 m_random{1};
  QByteArray m_frames[16];
  QByteArray m_paced;
  long m_fed = 0;
  PaintCounter m_graphPaints;
};

Scan* g_scan = nullptr;

enum class Arrival { Whole, Paced };
// What the timed region holds: the receive path alone, frames back to back; the whole frame with
// its repaint, back to back; or the whole frame at the line rate, the idle time between ticks not
// timed.
enum class Timed { Path, Frame, FrameAtLineRate };

void BM_ReceiveTick(benchmark::State& state, bool zoomed, Arrival arrival, long scanFrames,
                    Timed timed) {
  Scan& scan = *g_scan;
  scan.feedUpTo(scanFrames);  // the scan so far, not timed
  scan.zoom(zoomed);
  processEvents();
  const short hitsBefore = scan.hits();
  const long paintsBefore = scan.graphPaints();
  Clock::time_point nextTick = Clock::now();
  // After each tick: the repaint it caused, and at the line rate the wait for the next tick.
  const auto afterTick = [&](Clock::duration period) {
    if (timed == Timed::Path) return;
    processEvents();
    if (timed == Timed::FrameAtLineRate) {
      state.PauseTiming();
      nextTick = std::max(nextTick + period, Clock::now());  // a late tick comes at once
      idleUntil(nextTick);
      state.ResumeTiming();
    }
  };
  for (auto _ : state) {
    if (arrival == Arrival::Paced) {
      scan.queuePacedFrame();
      while (scan.pacedTick()) afterTick(kTickPeriod);
    } else {
      scan.tick();
      afterTick(kFramePeriod);
    }
    if (timed == Timed::Path) {
      state.PauseTiming();
      processEvents();
      state.ResumeTiming();
    }
  }
  // Every frame is read: a paced frame at the latest in the next one's ticks. The count stops at
  // its largest value.
  const bool allRead = scan.hits() == std::numeric_limits<short>::max() ||
                       scan.hits() - hitsBefore + 1 >= state.iterations();
  const long paints = scan.graphPaints() - paintsBefore;
  if (!scan.healthy() || !allRead) {
    state.SkipWithError("the scan did not run as it should");
    scan.explain();
  } else if (timed != Timed::Path && paints + 1 < state.iterations()) {
    state.SkipWithError("the graph was not painted once a frame: the window is not on the screen");
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The console table, then each figure as frames per second and as a multiple of the line rate.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.time_unit == benchmark::kMicrosecond)
        m_lines.push_back({run.benchmark_name(), 1e6 / run.GetAdjustedRealTime()});
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nframes per second on the %s platform (the line brings %.0f):\n",
                qPrintable(QGuiApplication::platformName()), kLineFramesPerSecond);
    for (const auto& [name, fps] : m_lines)
      std::printf("  %-70s %6.0f  (%.0f times the line rate)\n", name.c_str(), fps,
                  fps / kLineFramesPerSecond);
  }

 private:
  std::vector<std::pair<std::string, double>> m_lines;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Scan scan;
  g_scan = &scan;
  // In this order: a minute of scan, then an hour.
  for (const auto& [name, frames] :
       {std::pair{"after_a_minute", kMinuteFrames}, std::pair{"after_an_hour", kHourFrames}}) {
    for (const auto& [kind, zoomed, arrival] :
         {std::tuple{"normal/", false, Arrival::Whole}, std::tuple{"zoomed/", true, Arrival::Whole},
          std::tuple{"paced/", false, Arrival::Paced}}) {
      for (const auto& [timedName, timed, seconds] :
           {std::tuple{"path/", Timed::Path, 2.0}, std::tuple{"frame/", Timed::Frame, 2.0},
            std::tuple{"frame_at_line_rate/", Timed::FrameAtLineRate, 0.3}}) {
        benchmark::RegisterBenchmark(
            (std::string("ReceiveTick/") + timedName + kind + name).c_str(),
            [zoomed = zoomed, arrival = arrival, frames = frames, timed = timed](
                benchmark::State& s) { BM_ReceiveTick(s, zoomed, arrival, frames, timed); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(seconds);
      }
    }
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("frames fed in all: %ld (an hour at the line rate is %ld)\n", scan.fed(),
              kHourFrames);
  return 0;
}
