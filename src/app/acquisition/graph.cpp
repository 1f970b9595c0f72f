// The A-scan graph: the live frame and a stored reading, in colour on Picture1 and in black on
// white on Picture2.
#include "acquisition/graph_geometry.h"
#include "app/acquisition/trace_lines.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "platform/forms/system_colors.h"

#include <QLine>
#include <QList>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

const QString kOwner = QStringLiteral("frmPatn");

using G = GraphScale;
constexpr int kLastSample = 500;

struct GraphColors {
  OleColor axes;
  OleColor text;
  OleColor trace;
};
constexpr GraphColors kColors[2] = {
    {OleColors::kRed, OleColors::kWhite, OleColors::kGreen},    // Picture1
    {OleColors::kBlack, OleColors::kBlack, OleColors::kBlack},  // Picture2
};

const FontAttributes kScaleFont{QStringLiteral("Arial"), 6, true, false};
const FontAttributes kAlxFont{QStringLiteral("Courier New"), 10, true, false};

void setGraphScale(PictureBox& picture) { picture.Scale(G::kLeft, G::kTop, G::kRight, G::kBottom); }

// A text whose top-left corner lies right of the picture cannot reach into it.
bool startsInside(const PictureBox& picture, double x, double y) {
  return picture.toPixels(x, y).x() < picture.image().width();
}

void printAt(PictureBox& picture, double x, double y, const QString& text) {
  if (!startsInside(picture, x, y)) return;
  picture.setCurrentX(x);
  picture.setCurrentY(y);
  picture.Print(text);
}

// Axes, reference line and millimetre scale, drawn from nothing.
void drawAxesAndScale(PictureBox& picture, const GraphColors& colors) {
  picture.Cls();
  picture.setAutoRedraw(true);
  picture.setDrawWidth(1);
  setGraphScale(picture);
  picture.Line(G::kLeft, G::kBaseLine, G::kRight, G::kBaseLine, colors.axes);
  picture.Line(G::kLeft, G::kBaseLine, G::kLeft, G::kTop + G::kBaseLine, colors.axes);
  picture.Line(G::kLeft, G::kReferenceLineY, G::kRight, G::kReferenceLineY, colors.axes);

  picture.setFont(kScaleFont);
  picture.setForeColor(colors.text);
  for (int mm = 0; mm <= G::kLastScaleMm; ++mm) {
    printAt(picture, scaleTickX(mm), G::kTickTextY, QStringLiteral("|"));
    if (scaleHasNumber(mm))
      printAt(picture, scaleNumberX(mm), G::kNumberTextY, scaleNumberText(mm));
  }
}

// The trace of one picture. Segments are collected and painted in one go, each with exactly the
// pixels the picture's own Line gives it (the same pixel rounding and pen), so that a frame
// costs no painter call per segment.
class PictureTrace {
 public:
  PictureTrace(PictureBox& picture, OleColor color)
      : m_picture(picture), m_color(resolveOleColor(color)), m_last(pixel(G::kLeft, G::kBaseLine)) {
    m_lines.reserve(kLastSample + 1);
  }

  void lineTo(double x, double y) {
    const QPoint next = pixel(x, y);
    m_lines.append(QLine(m_last, next));
    m_last = next;
    m_x = x;
    m_y = y;
  }

  void finish() {
    if (!m_lines.isEmpty()) {
      // On the picture's own image: a copy of it would be a copy of the whole image every frame.
      const int width = m_picture.DrawWidth();
      m_picture.paintImage([&](QImage& image) {
        if (width == 1) {
          paintTraceLines(image, m_lines, m_color);
        } else {
          QPainter painter(&image);
          painter.setPen(QPen(m_color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          painter.drawLines(m_lines);
        }
      });
    }
    m_picture.setCurrentX(m_x);
    m_picture.setCurrentY(m_y);
  }

 private:
  QPoint pixel(double x, double y) const {
    const QPointF p = m_picture.toPixels(x, y);
    return {toPixel(p.x()), toPixel(p.y())};
  }
  static int toPixel(double v) { return int(std::floor(std::clamp(v, -1.0e6, 1.0e6) + 0.5)); }

  PictureBox& m_picture;
  QColor m_color;
  QPoint m_last;
  double m_x = G::kLeft;
  double m_y = G::kBaseLine;
  QList<QLine> m_lines;
};

// The trace on both pictures, from the base line at the left edge; painted when it goes out of
// scope.
class GraphTrace {
 public:
  GraphTrace(PictureBox& colour, PictureBox& mono)
      : m_traces{{colour, kColors[0].trace}, {mono, kColors[1].trace}} {}
  ~GraphTrace() {
    for (PictureTrace& trace : m_traces) trace.finish();
  }

  void lineTo(double x, double y) {
    for (PictureTrace& trace : m_traces) trace.lineTo(x, y);
  }

 private:
  PictureTrace m_traces[2];
};

// A stored value too large for a pixel coordinate is an overflow.
double checkedY(double y) {
  if (!(std::fabs(y) <= 32767 + G::kBaseLine))
    throw RuntimeError(RuntimeErrors::kOverflow, QStringLiteral("Overflow"));
  return y;
}

}  // namespace

void frmPatn::drawGraphAxes() {
  PictureBox* pictures[2] = {&Picture1, &Picture2};
  for (int p = 0; p < 2; ++p) {
    PictureBox& picture = *pictures[p];
    QImage& layer = m_graphLayer[p];
    // The axes and the scale look the same at every draw of a picture size: they are drawn once
    // and copied afterwards.
    if (!layer.isNull() && layer.size() == picture.image().size() &&
        m_graphLayerBack[p] == picture.BackColor()) {
      picture.setImage(layer);
      picture.setAutoRedraw(true);
      picture.setDrawWidth(1);
      setGraphScale(picture);
    } else {
      drawAxesAndScale(picture, kColors[p]);
      layer = picture.image();
      m_graphLayerBack[p] = picture.BackColor();
    }
  }
}

void frmPatn::drawGraphAlx() {
  PictureBox* pictures[2] = {&Picture1, &Picture2};
  for (int p = 0; p < 2; ++p) {
    PictureBox& picture = *pictures[p];
    picture.setCurrentX(G::kAlxTextX);
    picture.setCurrentY(G::kAlxTextY);
    picture.setFont(kAlxFont);
    // Setting a colour restyles the widget; the pictures keep theirs from frame to frame.
    if (picture.ForeColor() != kColors[p].text) picture.setForeColor(kColors[p].text);
    picture.Print(QStringLiteral("ALX : ") + txtALX.Text());
  }
}

void frmPatn::disp_chart() {
  ErrorReport report(kOwner, QStringLiteral("disp_chart"));
  report.step([&] { dispChartDiagnosticsStart(); });
  report.step([&] { drawGraphAxes(); });
  report.step([&] { dispChartBeginFrame(); });
  {
    GraphTrace trace(Picture1, Picture2);
    for (int i = 0; i <= kLastSample; ++i) {
      report.step([&] { dispChartSample(i); });
      report.step([&] { trace.lineTo(i, sampleY(bytScan[i])); });
    }
  }
  report.step([&] { dispChartCapture(); });
  report.step([&] { drawGraphAlx(); });
  report.step([&] { dispChartDiagnosticsEnd(); });
}

void frmPatn::drawEmptyGraph() {
  drawGraphAxes();
  {
    GraphTrace trace(Picture1, Picture2);
    for (int i = 0; i <= kLastSample; ++i) trace.lineTo(i, sampleY(0));
  }
  drawGraphAlx();
}

void frmPatn::disp_chart1(short nRow) {
  ErrorReport report(kOwner, QStringLiteral("disp_chart1"));
  report.step([&] { drawGraphAxes(); });
  std::vector<double> heights;
  report.step([&] { heights = storedTraceY(fgBR.TextMatrix(nRow, ReadingGrid::colData)); });
  {
    GraphTrace trace(Picture1, Picture2);
    for (size_t i = 0; i < heights.size(); ++i) {
      report.step([&] { trace.lineTo(double(i), checkedY(heights[i])); });
    }
  }
  report.step([&] { drawGraphAlx(); });
}
