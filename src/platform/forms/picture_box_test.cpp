/*
 * Draws into a picture box and checks single pixels of its persistent image. The fixture's box is
 * 335 x 218 pixels (5025 / 15 by 3270 / 15), with user x from 0 to 500 and user y from 320 at the
 * top to 0 at the bottom. Expected positions therefore come from x * 335 / 500 and (320 - y) * 218
 * / 320, rounded to the nearest pixel. Counting pixels that differ from the background shows that
 * nothing was drawn outside the expected area.
 */
#include "platform/forms/picture_box.h"

#include "platform/forms/form.h"
#include "platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// QRgb is 0xAARRGGBB with opaque alpha, the reverse byte order of OleColor: red is 0xFFFF0000 here
// but 0x0000FF there.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

int countNot(const QImage& image, QRgb colour, const QRect& area) {
  int n = 0;
  // Clipping keeps the loops from asking for pixels outside the image.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != colour;
  }
  return n;
}

// The hidden report picture: 5025 x 3270 twips, white, with the graph's coordinates.
class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() {
    pic.place(form, 90, 3375, 5025, 3270);
    pic.setBackColor(OleColors::kWhite);
    pic.setAutoRedraw(true);
    pic.Cls();
    pic.Scale(0, 320, 500, 0);
  }
  Form form;
  PictureBox pic;
};

TEST_F(PictureBoxTest, ImageHasThePicturesPixelSize) {
  EXPECT_EQ(pic.image().size(), QSize(335, 218));
  EXPECT_EQ(pic.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(countNot(pic.image(), kWhite, pic.image().rect()), 0);
}

TEST_F(PictureBoxTest, UserCoordinatesGrowUpwards) {
  EXPECT_EQ(pic.toPixels(0, 320), QPointF(0, 0));
  EXPECT_EQ(pic.toPixels(500, 0), QPointF(335, 218));
  EXPECT_DOUBLE_EQ(pic.toPixels(0, 20).y(), 204.375);
}

TEST_F(PictureBoxTest, BaseLineLandsOnItsPixelRow) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  const QImage& image = pic.image();
  // 300 * 218 / 320 = 204.375 rounds to row 204. The two counts below cover rows 0 to 203 and 205
  // to 217.
  for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, 204), kRed) << x;
  EXPECT_EQ(countNot(image, kWhite, QRect(0, 0, 335, 204)), 0);
  EXPECT_EQ(countNot(image, kWhite, QRect(0, 205, 335, 13)), 0);
  EXPECT_EQ(pic.CurrentX(), 500);
  EXPECT_EQ(pic.CurrentY(), 20);
}

TEST_F(PictureBoxTest, LineToStartsAtTheCurrentPoint) {
  pic.setCurrentX(0);
  pic.setCurrentY(20);
  // y = 340 maps to -13.625, above the image; the painter clips the line, so column 0 is red from
  // row 0 down to 204.
  pic.LineTo(0, 340, OleColors::kRed);  // the vertical axis, partly above the picture
  const QImage& image = pic.image();
  for (int y = 0; y <= 204; ++y) ASSERT_EQ(image.pixel(0, y), kRed) << y;
  EXPECT_EQ(countNot(image, kWhite, QRect(1, 0, 334, 218)), 0);
}

TEST_F(PictureBoxTest, DrawWidthThickensTheLine) {
  pic.setDrawWidth(3);
  pic.Line(100, 160, 400, 160, OleColors::kRed);  // pixel row 109
  const QImage& image = pic.image();
  // Width 3 centred on row 109 covers 108 to 110. Rows 107 and 111 are left unchecked, and 106 and
  // 112 must be white.
  for (int y = 108; y <= 110; ++y) EXPECT_EQ(image.pixel(167, y), kRed) << y;
  EXPECT_EQ(image.pixel(167, 106), kWhite);
  EXPECT_EQ(image.pixel(167, 112), kWhite);
}

TEST_F(PictureBoxTest, PrintPutsTheTextBelowAndRightOfTheCurrentPoint) {
  pic.setFont(FontAttributes{"Courier New", 10, true, false});
  pic.setCurrentX(360);
  pic.setCurrentY(300);  // pixel (241, 14)
  pic.Print("ALX : 23.45");
  const QImage& image = pic.image();
  // 360 * 335 / 500 = 241.2 and 20 * 218 / 320 = 13.625 give the start (241, 14); the area spans
  // the remaining 94 columns.
  EXPECT_GT(countNot(image, kWhite, QRect(241, 14, 94, 16)), 20);
  EXPECT_EQ(countNot(image, kWhite, QRect(0, 0, 241, 218)), 0);
  EXPECT_EQ(countNot(image, kWhite, QRect(0, 0, 335, 14)), 0);
  EXPECT_EQ(countNot(image, kWhite, QRect(0, 34, 335, 184)), 0);
  // The next text line starts at the left, one text height further down.
  EXPECT_EQ(pic.CurrentX(), 0);
  // User y grows upwards, so the next line has a smaller y.
  EXPECT_NEAR(pic.CurrentY(), 300 - pic.TextHeight(), 1e-9);
  EXPECT_GT(pic.TextHeight(), 15);  // about 16 pixels in user units of 320 / 218
}

TEST_F(PictureBoxTest, TextInTheForeColour) {
  pic.setForeColor(OleColors::kRed);
  pic.setFont(FontAttributes{"Arial", 6, true, false});
  pic.setCurrentX(100);
  pic.setCurrentY(25);
  pic.Print("|");
  const QImage& image = pic.image();
  int red = 0;
  // The text starts at pixel (67, 201), inside this window. Comparing with pure red works because
  // the text is drawn without antialiasing.
  for (int y = 195; y < 218; ++y) {
    for (int x = 60; x < 75; ++x) red += image.pixel(x, y) == kRed;
  }
  EXPECT_GT(red, 3);
}

TEST_F(PictureBoxTest, TextRightOfThePictureIsSkipped) {
  // 513.1 * 335 / 500 = 343.8, beyond the last column 334. The text is skipped, yet the current
  // point still returns to the left edge.
  pic.setCurrentX(513.1);
  pic.setCurrentY(15);
  pic.Print(" 40 ");
  EXPECT_EQ(countNot(pic.image(), kWhite, pic.image().rect()), 0);
  EXPECT_EQ(pic.CurrentX(), 0);
}

TEST_F(PictureBoxTest, ClsClearsToTheBackColour) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  pic.Cls();
  EXPECT_EQ(countNot(pic.image(), kWhite, pic.image().rect()), 0);
  EXPECT_EQ(pic.CurrentX(), 0);
  EXPECT_EQ(pic.CurrentY(), 0);
  // Setting the back colour repaints the whole image at once, without a separate Cls.
  pic.setBackColor(OleColors::kBlack);
  EXPECT_EQ(countNot(pic.image(), 0xFF000000, pic.image().rect()), 0);
}

TEST_F(PictureBoxTest, SavePictureWritesA24BitBmpOfThePictureSize) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  QTemporaryDir dir;
  const QString path = dir.filePath("Graph0101261200.bmp");
  ASSERT_TRUE(pic.SavePicture(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // 54 bytes are the 14-byte file header and the 40-byte info header, so pixel data must follow.
  ASSERT_GT(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), "BM");
  auto le32 = [&](int at) {
    // memcpy reads from unaligned offsets such as 2 and 18; the value comes out right on a
    // little-endian host.
    std::int32_t v;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
  };
  EXPECT_EQ(le32(2), bytes.size());
  EXPECT_EQ(le32(18), 335);
  // BMP allows a negative height for rows stored top-down, hence the absolute value.
  EXPECT_EQ(std::abs(le32(22)), 218);
  EXPECT_EQ(bytes[28], 24);
  const QImage back(path);
  EXPECT_EQ(back.pixel(100, 204), kRed);
  EXPECT_EQ(back.pixel(100, 203), kWhite);

  // Saving does not create missing folders, so it reports failure.
  EXPECT_FALSE(pic.SavePicture(dir.filePath("missing/folder/x.bmp")));
}

TEST_F(PictureBoxTest, MovingToANewSizeMakesANewClearedImage) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  pic.Move(80, 300, 8900, 5600);
  // 8900 / 15 = 593.3 and 5600 / 15 = 373.3. Width() still returns the 8900 twips given, not 593 *
  // 15 = 8895.
  EXPECT_EQ(pic.image().size(), QSize(593, 373));
  EXPECT_EQ(pic.Width(), 8900);
  EXPECT_EQ(countNot(pic.image(), kWhite, pic.image().rect()), 0);
  pic.Scale(0, 320, 500, 0);
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  EXPECT_EQ(pic.image().pixel(592, 350), kRed);  // 300 * 373 / 320 = 349.7
}

TEST_F(PictureBoxTest, WidgetShowsTheImage) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  const QImage shown = pic.widget()->grab().toImage();
  EXPECT_EQ(shown.pixel(10, 204), kRed);
  EXPECT_EQ(shown.pixel(10, 100), kWhite);
  // The repaint closed the painter, so this line has to reopen it. y = 220 maps to 68.125, row 68.
  pic.Line(0, 220, 500, 220, OleColors::kRed);  // drawing goes on after a repaint
  EXPECT_EQ(pic.image().pixel(10, 68), kRed);
}

TEST_F(PictureBoxTest, SetImageReplacesThePersistentImage) {
  pic.Line(0, 20, 500, 20, OleColors::kRed);
  // The copy shares pixel data with the box until one side is drawn on; the last check shows that
  // drawing separates them.
  const QImage axes = pic.image();
  pic.Cls();
  pic.setImage(axes);
  EXPECT_EQ(pic.image().pixel(10, 204), kRed);
  pic.Line(0, 220, 500, 220, OleColors::kRed);
  EXPECT_EQ(axes.pixel(10, 68), kWhite);  // the cached layer stays as it was
}

TEST_F(PictureBoxTest, DoubleClickFiresDblClick) {
  int clicks = 0;
  pic.onDblClick = [&] { ++clicks; };
  QTest::mouseDClick(pic.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST(PictureBoxDefaults, WithoutScaleCoordinatesAreTwips) {
  Form form;
  PictureBox pic;
  pic.place(form, 0, 0, 1500, 1500);
  // 15 twips per pixel at the default scale: 150 / 15 = 10 and 300 / 15 = 20, with y growing
  // downwards.
  EXPECT_EQ(pic.toPixels(150, 300), QPointF(10, 20));
}

}  // namespace
