// The A-scan graph: the live frame and a stored reading, in colour on Picture1 and in black on
// white on Picture2.
#include "acquisition/graph_geometry.h"
#include "app/error_report.h"
#include "app/frm_patn.h"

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

const FontSpec kScaleFont{QStringLiteral("Arial"), 6, true, false};
const FontSpec kAlxFont{QStringLiteral("Courier New"), 10, true, false};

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

// The trace on both pictures, segment by segment from the base line at the left edge.
class GraphTrace {
 public:
  GraphTrace(PictureBox& colour, PictureBox& mono) : m_pictures{&colour, &mono} {
    for (PictureBox* picture : m_pictures) {
      picture->setCurrentX(G::kLeft);
      picture->setCurrentY(G::kBaseLine);
    }
  }

  void lineTo(double x, double y) {
    for (int p = 0; p < 2; ++p) m_pictures[p]->LineTo(x, y, kColors[p].trace);
  }

 private:
  PictureBox* m_pictures[2];
};

// Stored values beyond what an integer coordinate can take are an overflow, as on the original.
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
      picture.setFont(kScaleFont);
      picture.setForeColor(kColors[p].text);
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
    picture.setForeColor(kColors[p].text);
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

void frmPatn::disp_chart1(short nRow) {
  ErrorReport report(kOwner, QStringLiteral("disp_chart1"));
  report.step([&] { drawGraphAxes(); });
  std::vector<double> heights;
  report.step([&] { heights = storedTraceY(fgBR.TextMatrix(nRow, 5)); });
  {
    GraphTrace trace(Picture1, Picture2);
    for (size_t i = 0; i < heights.size(); ++i) {
      report.step([&] { trace.lineTo(double(i), checkedY(heights[i])); });
    }
  }
  report.step([&] { drawGraphAlx(); });
}
