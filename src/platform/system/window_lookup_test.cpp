/*
 * Shows real widgets and looks them up by title, then follows a close request through the event
 * loop. The requests are queued, so a test sees their effect only after processEvents. Widgets go
 * away by the end of each test, which lets several tests reuse the title "Report".
 */
#include "platform/system/window_lookup.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

namespace {

class StubbornWindow : public QWidget {
 protected:
  // Ignoring the event makes QWidget::close leave the window shown.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(WindowLookup, FindsOnlyAShownWindowWithExactlyThatTitle) {
  QWidget shown;
  shown.setWindowTitle("HTML Report - Viewer");
  shown.show();
  QWidget hidden;
  hidden.setWindowTitle("Hidden Report");
  EXPECT_EQ(findWindow("HTML Report - Viewer"), &shown);
  // Neither a part of the title nor other case matches.
  EXPECT_FALSE(findWindow("HTML Report"));
  EXPECT_FALSE(findWindow("html report - viewer"));
  EXPECT_FALSE(findWindow("Hidden Report"));
  EXPECT_FALSE(isWindow(findWindow("Hidden Report")));
}

TEST(WindowLookup, CloseRequestActsOnlyOnceEventsAreProcessed) {
  QWidget window;
  window.setWindowTitle("Report");
  window.show();
  const WindowHandle handle = findWindow("Report");
  postCloseRequest(handle);
  EXPECT_TRUE(isWindow(handle));  // posted, not awaited
  QCoreApplication::processEvents();
  EXPECT_FALSE(isWindow(handle));
  EXPECT_FALSE(findWindow("Report"));
}

TEST(WindowLookup, WindowThatRefusesToCloseStays) {
  StubbornWindow window;
  window.setWindowTitle("Report");
  window.show();
  postCloseRequest(findWindow("Report"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(isWindow(findWindow("Report")));
}

TEST(WindowLookup, DestroyedWindowAndNoWindowAreNoWindows) {
  auto* window = new QWidget;
  window->setWindowTitle("Report");
  window->show();
  const WindowHandle handle = findWindow("Report");
  delete window;
  // The QPointer became null with the delete, so the handle is tested without touching the dead
  // widget.
  EXPECT_FALSE(isWindow(handle));
  postCloseRequest(handle);  // goes nowhere
  postCloseRequest(nullptr);
  EXPECT_FALSE(isWindow(nullptr));
}

}  // namespace
