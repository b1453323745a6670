// Every module carries the manager's icons and bitmaps, drawn, at the sizes
// the tree, the toolbar and the dialogs cut them to.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};
const QRgb kTransparentKey = qRgb(255, 0, 255);

// True when some pixel of the image is not fully transparent: a file that
// loads but draws nothing fails.
bool DrawsSomething(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) != 0) return true;
  return false;
}

TEST(Images, EveryModuleDrawsEveryIconAtBothSizes) {
  std::vector<int> ids = {600, 601};
  for (int id = 700; id <= 737; ++id) ids.push_back(id);
  for (const char* file : kModules)
    for (int id : ids)
      for (int size : {16, 32}) {
        const QIcon icon = test::Module(file).Icon(id);
        ASSERT_FALSE(icon.isNull()) << file << " icon " << id;
        const QPixmap pixmap = icon.pixmap(size);
        EXPECT_EQ(pixmap.size(), QSize(size, size)) << file << " icon " << id;
        EXPECT_TRUE(DrawsSomething(pixmap.toImage())) << file << " icon " << id << " at " << size;
      }
}

TEST(Images, TreeStripHoldsFortyTwoImagesOnTheTransparentColour) {
  for (const char* file : kModules) {
    const QImage strip = test::Module(file).Bitmap(101).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(strip.size(), QSize(42 * 16, 16)) << file;
    for (int image = 0; image < 42; ++image) {
      for (int x : {image * 16, image * 16 + 15})
        for (int y : {0, 15})
          EXPECT_EQ(strip.pixel(x, y), kTransparentKey) << file << " image " << image << " at " << x % 16
                                                        << "," << y;
      // Kind 14 is never shown; every other image is drawn.
      bool drawn = false;
      for (int y = 0; y < 16; ++y)
        for (int x = image * 16; x < image * 16 + 16; ++x)
          drawn = drawn || strip.pixel(x, y) != kTransparentKey;
      EXPECT_EQ(drawn, image != 14) << file << " image " << image;
    }
  }
}

// The manager keys out magenta exactly, so a pixel blended into it would show as a
// purple fringe. Drawn on whole pixels with straight edges, the strip rendered at
// twice its size has every 2x2 block in the one colour of its pixel.
TEST(Images, TreeStripEdgesNeverBlendIntoTheTransparentColour) {
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    const QImage strip = module.Bitmap(101).toImage().convertToFormat(QImage::Format_RGB32);
    QImageReader reader(module.ResourcePath(QStringLiteral("bitmaps/101.svg")));
    reader.setScaledSize(strip.size() * 2);
    const QImage twice = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(twice.size(), strip.size() * 2) << file;
    int blended = 0;
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x)
        for (int k = 0; k < 4; ++k)
          if (twice.pixel(2 * x + k % 2, 2 * y + k / 2) != strip.pixel(x, y)) {
            ADD_FAILURE() << file << " image " << x / 16 << " pixel " << x % 16 << "," << y;
            if (++blended == 10) return;
            break;
          }
  }
}

TEST(Images, ToolbarBitmapHasOneImagePerButtonAndTheMandatoryMarkIsSmall) {
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    const CToolbarLayout toolbar = module.Toolbar(600);
    const int buttons = int(std::count_if(toolbar.buttons.begin(), toolbar.buttons.end(),
                                          [](int id) { return id != 0; }));
    EXPECT_EQ(buttons, 13) << file;
    EXPECT_EQ(toolbar.bitmap.size(), QSize(16 * buttons, 16)) << file;
    EXPECT_EQ(module.Bitmap(600).size(), QSize(208, 16)) << file;
    EXPECT_EQ(qAlpha(module.Bitmap(600).toImage().pixel(0, 0)), 0) << file << ": toolbar background";

    const QPixmap mark = module.Bitmap(102);
    ASSERT_FALSE(mark.isNull()) << file;
    EXPECT_LE(mark.width(), 16) << file;
    EXPECT_LE(mark.height(), 16) << file;
    EXPECT_TRUE(DrawsSomething(mark.toImage())) << file;
  }
}

}  // namespace
}  // namespace trevlo
