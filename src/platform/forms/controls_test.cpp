/*
 * Exercises the controls on real Qt widgets: geometry, visibility, enabling, fonts, colours,
 * captions, pictures, lines and label clicks. A typical test places controls in a Form or Frame,
 * sets properties through the wrapper, and compares the result with the widget's own state or with
 * pixels taken by grab(). Where a form is used it is declared before its controls, so the wrappers
 * are destroyed from the innermost outwards, each deleting its own widget before its container
 * goes.
 */
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_test_support.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/line_control.h"
#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts exact matches of the full value including alpha, so the image should be in a format such
// as RGB32, whose pixels read back with alpha 0xFF.
int countColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

TEST(Geometry, TwipsAreFifteenToAPixelAndReadBackAsSet) {
  Form form;
  Frame frame;
  Label label;
  frame.place(form, 90, 3135, 5130, 3510);
  label.place(frame, 45, 180, 8900, 5600);  // 8900 twips is no whole number of pixels
  // At 15 twips to a pixel, 90 gives 6, 3135 gives 209, 5130 gives 342 and 3510 gives 234.
  EXPECT_EQ(frame.widget()->geometry(), QRect(6, 209, 342, 234));
  // 8900 / 15 is 593.33 and 5600 / 15 is 373.33, so the widget gets 593 x 373 while the getters
  // below must still return the original twips.
  EXPECT_EQ(label.widget()->geometry(), QRect(3, 12, 593, 373));
  EXPECT_EQ(label.Width(), 8900);
  EXPECT_EQ(label.Height(), 5600);
  EXPECT_EQ(label.Left(), 45);
  EXPECT_EQ(label.widget()->parentWidget(), frame.widget());
  label.widget()->resize(100, 50);  // changed behind the wrapper's back: read from the widget
  // The stored 8900 twips no longer match 100 pixels, so the width is worked out afresh: 100 x 15
  // = 1500.
  EXPECT_EQ(label.Width(), 1500);
  label.Move(0, 0, 5025, 3270);
  EXPECT_EQ(label.widget()->size(), QSize(335, 218));
}

TEST(Visibility, IsTheControlsOwnSettingWhileTheWindowIsHidden) {
  Form form;
  Frame frame;
  Label label;
  frame.place(form, 0, 0, 3000, 3000);
  label.place(frame, 0, 0, 1000, 300);
  // The form reports its real state on screen, the label its own setting, although neither can be
  // seen yet.
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(label.Visible());
  frame.setVisible(false);
  // Hiding the container must not alter what the child reports.
  EXPECT_TRUE(label.Visible());
  label.setVisible(false);
  EXPECT_FALSE(label.Visible());
  frame.setVisible(true);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  // The label was hidden explicitly while its window was hidden; Qt keeps such a child hidden when
  // its parents are shown.
  EXPECT_FALSE(label.widget()->isVisible());
  label.setVisible(true);
  EXPECT_TRUE(label.widget()->isVisible());
}

TEST(Visibility, AControlNotYetPlacedOpensNoWindow) {
  Label label;
  label.setVisible(true);
  // The setting is remembered for `place` to apply later, but without a parent the widget itself
  // stays hidden.
  EXPECT_TRUE(label.Visible());
  EXPECT_FALSE(label.widget()->isVisible());
}

TEST(Enabled, IsTheControlsOwnSetting) {
  Form form;
  Frame frame;
  TextBox box;
  frame.place(form, 0, 0, 3000, 3000);
  box.place(frame, 0, 0, 1000, 300);
  frame.setEnabled(false);  // the Settings panel closes off the main frame
  // The wrapper reports the box's own setting, while Qt's isEnabled() also takes the disabled
  // frame into account.
  EXPECT_TRUE(box.Enabled());
  EXPECT_FALSE(box.widget()->isEnabled());
  box.setEnabled(false);
  // Enabling the container must not revive a box that was disabled on its own.
  frame.setEnabled(true);
  EXPECT_FALSE(box.Enabled());
  EXPECT_FALSE(box.widget()->isEnabled());
}

TEST(ToolTipAndZOrder, AreThoseOfTheWidget) {
  Form form;
  Frame first, second;
  first.place(form, 0, 0, 3000, 3000);
  second.place(form, 0, 0, 3000, 3000);
  second.setToolTipText("Select for System Settings");
  EXPECT_EQ(second.widget()->toolTip(), "Select for System Settings");
  EXPECT_EQ(second.ToolTipText(), "Select for System Settings");
  // Both frames cover the same 200 x 200 pixels, so childAt() tells which lies on top: the one
  // placed later, until ZOrder raises the first.
  EXPECT_EQ(form.widget()->childAt(10, 10), second.widget());
  first.ZOrder();
  EXPECT_EQ(form.widget()->childAt(10, 10), first.widget());
}

TEST(Fonts, RuntimeFacesMapToInstalledLookAlikes) {
  // The expected pixel sizes are points at 96 dpi, size x 96 / 72: 8.25 gives 11, 9.75 gives 13,
  // 10 gives 13.33 and so 13, and 15.75 gives 21.
  struct Case {
    const char* face;
    double size;
    int pixels;
    bool fixedPitch;
  };
  for (const Case& c : {Case{"Tahoma", 8.25, 11, false}, Case{"Arial", 9.75, 13, false},
                        Case{"Courier New", 10, 13, true}, Case{"MS Sans Serif", 8.25, 11, false},
                        Case{"Tahoma", 15.75, 21, false}}) {
    const QFont font = FontAttributes{c.face, c.size, true, true}.toQFont();
    // QFontInfo describes the font Qt really found, where QFont would only repeat the request. The
    // test therefore depends on Liberation or DejaVu fonts being installed.
    const QFontInfo info(font);
    EXPECT_EQ(info.pixelSize(), c.pixels) << c.face;
    EXPECT_TRUE(info.bold()) << c.face;
    EXPECT_TRUE(info.underline()) << c.face;
    EXPECT_EQ(info.fixedPitch(), c.fixedPitch) << c.face;
    EXPECT_TRUE(info.family().startsWith("Liberation") || info.family().startsWith("DejaVu"))
        << c.face << " -> " << info.family().toStdString();
  }
}

TEST(Fonts, ControlsStartInTahomaAndTakeTheirOwnFont) {
  Label label;
  EXPECT_EQ(label.Font().name, "Tahoma");
  // The widget has the default font from construction on, before any setFont: 8.25 points are 11
  // pixels.
  EXPECT_EQ(label.widget()->font().pixelSize(), 11);
  label.setFont(FontAttributes{"Arial", 9.75, true, true});
  EXPECT_TRUE(label.widget()->font().bold());
  EXPECT_TRUE(label.widget()->font().underline());
  EXPECT_EQ(label.Font().size, 9.75);
}

TEST(Colours, StatusLabelShowsGreenOnBlack) {
  Form form;
  Label status;
  status.place(form, 0, 0, 2000, 375);
  status.setCaption("COMM Close");
  status.setFont(FontAttributes{"Arial", 9.75, true, false});
  status.setForeColor(0x00FF00);
  status.setBackColor(0x000000);
  EXPECT_EQ(status.ForeColor(), 0x00FF00u);
  const QImage shown = status.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The bottom right corner is clear of the text and inside any edge pixel, so it shows the plain
  // back colour, opaque black.
  EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2), 0xFF000000);
  int green = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      // Smoothed glyph edges blend green into black, so a pixel counts when green clearly
      // dominates rather than on an exact match.
      green += c.green() > 150 && c.red() < 80 && c.blue() < 80;
    }
  }
  // A low bound is enough to prove that text was drawn, whatever the exact glyph shapes.
  EXPECT_GT(green, 20);

  status.setForeColor(0x0000FF);  // red in &H00BBGGRR
  EXPECT_EQ(status.widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(Colours, TransparentLabelShowsItsContainer) {
  Form form;
  Frame frame;
  Label label;
  frame.place(form, 0, 0, 3000, 3000);
  frame.setBackColor(0xF4F4F4);
  label.place(frame, 300, 300, 1500, 300);
  label.setBackColor(0x0000FF);
  label.setTransparent(true);
  EXPECT_FALSE(label.widget()->autoFillBackground());
  // Setting a colour recomputes the background fill, and that must not undo the transparency.
  label.setBackColor(0x0000FF);
  EXPECT_FALSE(label.widget()->autoFillBackground());
  // The colour set while the label was transparent takes effect once it is opaque again.
  label.setTransparent(false);
  EXPECT_TRUE(label.widget()->autoFillBackground());
}

TEST(Colours, ButtonShowsItsBackColour) {
  Form form;
  CommandButton button;
  button.place(form, 0, 0, 1500, 450);
  button.setCaption("Ma&le");
  button.setBackColor(0xFFC0C0);  // light blue
  const QImage shown = button.widget()->grab().toImage();
  // Six pixels in, the sample is past the two-pixel border and left of the centred caption.
  const QColor middle = shown.pixelColor(6, shown.height() / 2);
  // The colour has blue 255 and red 192, a difference of 63, so a margin of 30 tolerates some
  // shading but fails on a grey button.
  EXPECT_GT(middle.blue(), middle.red() + 30);
}

TEST(Captions, LabelShowsTheAmpersandAsTyped) {
  Label label;
  label.setCaption("Ma&le");
  EXPECT_EQ(label.Caption(), "Ma&le");
  auto* qlabel = static_cast<QLabel*>(label.widget());
  // QLabel treats "&" as an access key mark only when it has a buddy; without one the character is
  // drawn.
  EXPECT_EQ(qlabel->buddy(), nullptr);
  EXPECT_EQ(qlabel->textFormat(), Qt::PlainText);
  Label plain;
  plain.setCaption("Male");
  EXPECT_GT(qlabel->sizeHint().width(), plain.widget()->sizeHint().width());  // "&" takes room
}

TEST(Captions, ButtonAndFrameKeepTheAccessKey) {
  CommandButton button;
  button.setCaption("&Start Scan");
  EXPECT_EQ(button.Caption(), "&Start Scan");
  EXPECT_EQ(static_cast<QPushButton*>(button.widget())->text(), "&Start Scan");
  Frame frame;
  // The frame's caption must arrive unchanged as the group box title.
  frame.setCaption("Patient Info :");
  EXPECT_EQ(static_cast<QGroupBox*>(frame.widget())->title(), "Patient Info :");
}

// The border runs through the middle of the caption, so that a control placed just below the
// caption lies inside it; a frame without a caption has its border at the top edge.
TEST(Captions, FrameBorderRunsThroughTheCaption) {
  for (const char* caption : {"Patient IOL Info :", ""}) {
    Frame frame;
    frame.setCaption(caption);
    frame.widget()->resize(200, 60);
    const QImage image = frame.widget()->grab().toImage();
    // The background sample lies well inside the frame. Column 190 is near the right edge, clear
    // of the caption, so the first differing pixel from the top is the border line.
    const QColor background = image.pixelColor(100, 40);
    int border = -1;
    for (int y = 0; y < image.height() && border < 0; ++y)
      if (image.pixelColor(190, y) != background) border = y;
    // Half the font height is the middle of the caption's line.
    const int expected = *caption ? QFontMetrics(frame.widget()->font()).height() / 2 : 0;
    EXPECT_EQ(border, expected) << caption;
  }
}

TEST(LabelEvents, ClickAndDoubleClick) {
  Form form;
  Label label;
  label.place(form, 0, 0, 1500, 300);
  std::vector<std::string> log;
  label.onClick = [&] { log.push_back("Click"); };
  label.onDblClick = [&] { log.push_back("DblClick"); };
  QTest::mouseClick(label.widget(), Qt::LeftButton);
  QTest::mouseDClick(label.widget(), Qt::LeftButton);
  // The exact comparison also demands that the double click adds no second Click.
  EXPECT_EQ(log, (std::vector<std::string>{"Click", "DblClick"}));
}

// Gives each picture test a fresh form, an image of known size and a temporary directory, which
// QTemporaryDir removes with its files when the test ends.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    image.place(form, 0, 0, 1500, 750);  // 100 x 50 pixels
  }
  // Writes a file and returns its full path. The QFile closes on return, so the data is on disk
  // before a test loads it. EXPECT is used because ASSERT cannot leave a function that returns a
  // value.
  QString write(const char* name, const QByteArray& data) {
    QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
  }
  QTemporaryDir dir;
  Form form;
  Image image;
};

TEST_F(ImageTest, PngIsStretchedOverThePlace) {
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString path = dir.filePath("logo.png");
  ASSERT_TRUE(red.save(path));
  image.setStretch(true);
  ASSERT_TRUE(image.setPicture(path));
  EXPECT_TRUE(image.hasPicture());
  const QImage shown = image.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), QSize(100, 50));
  // The 10 x 10 source must fill all 5000 pixels of the 100 x 50 place; a single colour keeps
  // scaling from producing blended ones.
  EXPECT_EQ(countColour(shown, 0xFFFF0000), 100 * 50);
}

TEST_F(ImageTest, SvgIsDrawnAtThePlacesSize) {
  const QString path =
      write("logo.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10' "
            "preserveAspectRatio='none'><rect width='10' height='10' fill='#0000ff'/></svg>");
  image.setStretch(true);
  ASSERT_TRUE(image.setPicture(path));
  // The place grows after the picture was loaded, to 200 x 100 pixels. Pure blue in both opposite
  // corners shows that the drawing follows the new size.
  image.Move(0, 0, 3000, 1500);
  const QImage shown = image.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), QSize(200, 100));
  EXPECT_EQ(shown.pixel(199, 99), 0xFF0000FF);
  EXPECT_EQ(shown.pixel(0, 0), 0xFF0000FF);
}

TEST_F(ImageTest, UnreadableFileIsRefused) {
  EXPECT_FALSE(image.setPicture(dir.filePath("missing.png")));
  // A file that exists but cannot be decoded must fail just like a missing one, and neither may
  // leave a picture behind.
  EXPECT_FALSE(image.setPicture(write("broken.png", "not a picture")));
  EXPECT_FALSE(image.hasPicture());
}

TEST(Line, IsDrawnBetweenItsPoints) {
  Form form;
  Frame frame;
  frame.place(form, 0, 0, 6000, 3000);
  frame.setBackColor(0xFFFFFF);
  LineControl line;
  // The zero size is only a start; setPoints gives the line its real geometry.
  line.place(frame, 0, 0, 0, 0);
  line.setPoints(150, 1500, 3300, 1500);  // 3150 twips long
  line.setBorderColor(OleColors::kBlack);
  // Both end points are drawn: x runs from 150 / 15 = 10 to 3300 / 15 = 220, which is 211 pixels,
  // in the single row 1500 / 15 = 100.
  EXPECT_EQ(line.widget()->geometry(), QRect(10, 100, 211, 1));
  const QImage shown = frame.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(10, 100), 0xFF000000);
  EXPECT_EQ(shown.pixel(220, 100), 0xFF000000);
  // The row above stays clear, so the line is no thicker than its geometry says.
  EXPECT_NE(shown.pixel(100, 99), 0xFF000000);

  line.Move(150, 300, 0, 1500);  // left, top, width, height: a vertical line
  // With no width both ends share X, and Y2 is 300 + 1500 = 1800. In pixels that is rows 20 to
  // 120, again counting both ends: 101.
  EXPECT_EQ(line.X2(), 150);
  EXPECT_EQ(line.Y2(), 1800);
  EXPECT_EQ(line.widget()->geometry(), QRect(10, 20, 1, 101));
}

}  // namespace
