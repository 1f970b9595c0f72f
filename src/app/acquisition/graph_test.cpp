// Tests of the A-scan graph: what the two pictures show for a live frame and a stored reading.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/forms/system_colors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// OLE colours carry blue in the high byte and red in the low one; pure green reads the same either
// way round.
constexpr OleColor kGreen = 0x00FF00;

// The graph drawn from nothing, statement by statement, with every mark of the scale.
void drawReference(PictureBox& picture, bool colour, const std::vector<double>& trace,
                   const QString& alx) {
  // Red in OLE byte order, 0xBBGGRR.
  const OleColor axes = colour ? 0x0000FF : 0;
  const OleColor text = colour ? 0xFFFFFF : 0;
  const OleColor line = colour ? kGreen : 0;
  picture.Cls();
  picture.setAutoRedraw(true);
  picture.setDrawWidth(1);
  // The vertical scale runs upwards: 320 is the top edge and 0 the bottom, so larger sample values
  // lie higher.
  picture.Scale(0, 320, 500, 0);
  picture.Line(0, 20, 500, 20, axes);
  picture.Line(0, 20, 0, 340, axes);
  picture.Line(0, 220, 500, 220, axes);
  // The picture is 500 units wide, so mark 38 at x = 490.3 is the last to start inside it and mark
  // 39 would start at 503.2. Printing all the marks up to 500 shows that the form loses no visible
  // pixel by leaving out those beyond the edge.
  for (int m = 0; m <= 500; ++m) {
    picture.setFont(FontAttributes{QStringLiteral("Arial"), 6, true, false});
    picture.setForeColor(text);
    picture.setCurrentX(m / 0.0775);
    picture.setCurrentY(25);
    picture.Print(QStringLiteral("|"));
    if (m % 5 == 0) {
      picture.setCurrentX(m / 0.0775 - 3);
      picture.setCurrentY(15);
      picture.Print(QStringLiteral(" %1 ").arg(m));
    }
  }
  // LineTo starts from the current point, so the first segment runs from the base line at the left
  // edge to the first value.
  picture.setCurrentX(0);
  picture.setCurrentY(20);
  for (size_t i = 0; i < trace.size(); ++i) picture.LineTo(double(i), trace[i], line);
  picture.setCurrentX(360);
  picture.setCurrentY(300);
  picture.setFont(FontAttributes{QStringLiteral("Courier New"), 10, true, false});
  picture.setForeColor(text);
  picture.Print(QStringLiteral("ALX : ") + alx);
}

// Holds a whole form for each test and compares its pictures, pixel for pixel, with ones that
// drawReference builds on separate boxes.
class GraphTest : public ::testing::Test {
 protected:
  // Declared before the form, which takes its path, so the directory outlives the form.
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form{profiles::VantaroTessel2E, tempDir.path()};

  void SetUp() override { messages.shown.clear(); }

  // Fills points 0 to 499 and leaves bytScan[500] as it is, although disp_chart draws that point
  // too.
  void setFrame(int (*sample)(int)) {
    for (int i = 0; i < 500; ++i) form.bytScan[i] = std::uint8_t(sample(i));
  }
  std::vector<double> liveTrace() const {
    std::vector<double> y;
    // Sample 0 lies on the base line at 20 and sample 255 at 275.
    for (int i = 0; i <= 500; ++i) y.push_back(form.bytScan[i] + 20);
    return y;
  }
  // Both pictures show exactly what drawing the graph from nothing gives.
  void expectPictures(const std::vector<double>& trace) {
    for (int p = 0; p < 2; ++p) {
      PictureBox& shown = p == 0 ? form.Picture1 : form.Picture2;
      PictureBox reference;
      // Background and size must match the shown picture before anything is drawn, as both decide
      // the pixels.
      reference.setBackColor(shown.BackColor());
      reference.Move(0, 0, shown.Width(), shown.Height());
      ASSERT_EQ(reference.image().size(), shown.image().size());
      drawReference(reference, p == 0, trace, form.txtALX.Text());
      EXPECT_TRUE(shown.image() == reference.image()) << "picture " << p + 1;
    }
  }
  // Rows of a pixel column that show the trace colour.
  std::vector<int> traceRows(int column) const {
    std::vector<int> rows;
    // Only Picture1 can be searched this way: in Picture2 the trace is as black as the axes and
    // the text.
    const QImage& image = form.Picture1.image();
    for (int y = 0; y < image.height(); ++y)
      if (toOleColor(image.pixelColor(column, y)) == kGreen) rows.push_back(y);
    return rows;
  }
  int pixelRow(double y) const { return int(std::lround(form.Picture1.toPixels(0, y).y())); }
};

TEST_F(GraphTest, LiveFramesAtBothSizesMatchADrawingFromNothing) {
  // The multiplication wraps modulo 2^32 and the shift keeps the top bits: 8 of them give 0 to
  // 255, 5 give noise from 0 to 31. The echoes are three samples wide and come every 97 samples.
  int (*frames[])(int) = {
      [](int) { return 0; },
      [](int) { return 255; },
      [](int i) { return (i * 7) % 256; },
      [](int i) { return int((i * 2654435761u) >> 24); },  // anything from 0 to 255
      [](int i) { return i % 97 < 3 ? 255 : int((i * 2654435761u) >> 27); },  // echoes, noise
  };
  form.txtALX.setText(QStringLiteral("23.22"));
  for (auto frame : frames) {
    setFrame(frame);
    // Small, large, small again: each change of size makes drawGraphAxes replace its stored layer,
    // while the second disp_chart at a size copies that layer.
    for (int size = 0; size < 3; ++size) {
      SCOPED_TRACE(size);
      if (size == 1)
        form.Picture1.Move(80, 300, 8900, 5600);
      else
        form.Picture1.Move(45, 180, 5025, 3270);
      form.disp_chart();
      expectPictures(liveTrace());
      form.disp_chart();  // again at the same size
      expectPictures(liveTrace());
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GraphTest, SamplesAreDrawnAboveTheBaseLine) {
  form.Picture1.Move(45, 180, 5025, 3270);
  setFrame([](int) { return 0; });
  form.disp_chart();
  for (int column : {20, 150, 300}) {
    const std::vector<int> rows = traceRows(column);
    ASSERT_FALSE(rows.empty()) << column;
    // The trace covers the red base line here, so it must be painted after the axes.
    for (int row : rows) EXPECT_NEAR(row, pixelRow(20), 1) << column;
  }

  setFrame([](int) { return 255; });
  form.disp_chart();
  for (int column : {20, 150, 300}) {
    const std::vector<int> rows = traceRows(column);
    ASSERT_FALSE(rows.empty()) << column;
    for (int row : rows) EXPECT_NEAR(row, pixelRow(275), 1) << column;
  }
  // The 501st point is always 0: the trace falls back to the base line at the right edge.
  const std::vector<int> lastColumn = traceRows(form.Picture1.image().width() - 1);
  ASSERT_FALSE(lastColumn.empty());
  // Rows count downwards, so a greater row is lower in the picture: the last column must show the
  // drop from 275 passing below height 200.
  EXPECT_GT(lastColumn.back(), pixelRow(200));
}

TEST_F(GraphTest, StoredReadingDrawsOnePointPerValue) {
  form.Picture1.Move(45, 180, 5025, 3270);
  form.txtALX.setText(QStringLiteral("22.90"));
  form.fgBR.setTextMatrix(3, ReadingGrid::colData, QStringLiteral("12,300,7"));
  form.disp_chart1(3);
  // Each value is raised by the base line: 12 to 32, 300 to 320 and 7 to 27.
  expectPictures({32, 320, 27});
  // The values sit at x = 0, 1 and 2, and a unit is about 0.67 pixels wide, so the trace ends
  // before column 3.
  for (int column = 3; column < form.Picture1.image().width(); ++column)
    EXPECT_TRUE(traceRows(column).empty()) << column;

  QString longText = QStringLiteral("5");
  // The text holds 600 values, more than the 501 points that the graph takes.
  for (int i = 1; i < 600; ++i) longText += QStringLiteral(",%1").arg(i % 200 + 0.5);
  form.fgBR.setTextMatrix(4, ReadingGrid::colData, longText);
  form.disp_chart1(4);
  std::vector<double> trace;
  for (int i = 0; i <= 500; ++i) {
    // For example, 1.5 and 2.5 both become 2, and 3.5 becomes 4.
    const double value = i == 0 ? 5 : std::nearbyint(i % 200 + 0.5);  // halves to even
    trace.push_back(value + 20);
  }
  expectPictures(trace);

  form.fgBR.setTextMatrix(5, ReadingGrid::colData, QString());
  form.disp_chart1(5);
  // An empty reading leaves the axes, the scale and the ALX text without a trace.
  expectPictures({});

  // Values beyond the picture are drawn as far as they show, at either size.
  form.fgBR.setTextMatrix(6, ReadingGrid::colData, QStringLiteral("1000,-50,400,12,abc,7.5"));
  for (int width : {8900, 5025}) {
    form.Picture1.Move(45, 180, width, width == 5025 ? 3270 : 5600);
    form.disp_chart1(6);
    // 1020 and 420 lie above the top edge at 320 and -30 below the bottom; abc counts as 0 and
    // lands on the base line, and 7.5 rounds to 8.
    expectPictures({1020, -30, 420, 32, 20, 28});
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GraphTest, TheSavedPictureIsTheHiddenBlackOnWhiteGraph) {
  setFrame([](int i) { return i % 256; });
  form.disp_chart();
  const QString path = tempDir.filePath(QStringLiteral("Graph.bmp"));
  ASSERT_TRUE(form.Picture2.SavePicture(path));
  const QImage saved(path);
  ASSERT_EQ(saved.size(), QSize(335, 218));
  // Images of different pixel formats do not compare equal, so both are converted to one format
  // first.
  EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) ==
              form.Picture2.image().convertToFormat(QImage::Format_RGB32));
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) {
      const QColor c = saved.pixelColor(x, y);
      // Equal channels allow any grey, not just pure black and white.
      ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
    }
}

TEST_F(GraphTest, ZoomRedrawsTheLiveFrame) {
  setFrame([](int i) { return (i * 3) % 256; });
  form.fgBR.setTextMatrix(1, ReadingGrid::colData, QStringLiteral("12,300,7"));
  // Puts a stored reading on the pictures first, so the check after the double-click passes only
  // if the live frame is drawn again.
  form.disp_chart1(1);

  form.Picture1_DblClick();
  ASSERT_EQ(form.Picture1.Width(), 8900);
  expectPictures(liveTrace());

  form.disp_chart1(1);
  // The second double-click returns to the small size, again starting from a stored reading.
  form.Picture1_DblClick();
  ASSERT_EQ(form.Picture1.Width(), 5025);
  expectPictures(liveTrace());
}

}  // namespace
