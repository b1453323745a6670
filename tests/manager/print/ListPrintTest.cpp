// Printing of the lists into PDF files, read back with pdftotext: every
// layout over more than one page, the page counts, how long cells fit, the
// page range of the print dialog, the four commands, and the list view's own
// lines. pdftotext shows clipped text too, so where the cells end is looked
// at on a page painted into an image.
#include <gtest/gtest.h>

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "manager/print/ListPrintLayout.h"
#include "manager/print/ListPrintPage.h"
#include "manager/print/ListPrintSource.h"
#include "manager/print/ListPrinter.h"
#include "manager/shell/CommandIds.h"
#include "manager/views/ListView.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/InventoryFiller.h"
#include "tests/support/RunProgram.h"

namespace trevlo {
namespace {

// A list of fixed rows.
struct TableSource final : IListPrintSource {
  int mode = NodeAllSoftware;
  QString title = "All Software";
  QString company = "Acme Corp";
  std::vector<QStringList> rows;

  int Mode() const override { return mode; }
  QString Title() const override { return title; }
  QString Company() const override { return company; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  QString CellText(int row, int column) const override { return rows[row].value(column); }
};

// A cell's text that is found nowhere else: "r07c" for row 7, column 2.
QString Token(int row, int column) {
  return QString("r%1%2").arg(row, 2, 10, QChar('0')).arg(QChar('a' + column));
}

// A list of mode with n rows of 14 tokens.
TableSource TokenTable(int mode, int n) {
  TableSource source;
  source.mode = mode;
  source.title = QString("List of mode %1").arg(mode);
  for (int row = 0; row < n; ++row) {
    source.rows.emplace_back();
    for (int column = 0; column < 14; ++column) source.rows.back() << Token(row, column);
  }
  return source;
}

// What a row shows on paper: its cells, or for the device list the
// composed ones; and what it must not show.
QStringList PrintedTexts(int mode, int row) {
  QStringList texts;
  if (ListPrintLayout(mode)->deviceCells) {
    texts << Token(row, 0) << Token(row, 1) << Token(row, 2) + " " + Token(row, 3) << "Memory: " + Token(row, 4)
          << "Swap: " + Token(row, 5);
    for (int column = 6; column <= 12; ++column) texts << Token(row, column);
  } else {
    for (int column = 0; column < ListPrintLayout(mode)->Columns(); ++column) texts << Token(row, column);
  }
  return texts;
}
QString UnprintedText(int mode, int row) {
  return Token(row, ListPrintLayout(mode)->deviceCells ? 13 : ListPrintLayout(mode)->Columns());
}

bool Holds(const std::string& text, const QString& part) {
  return text.find(part.toStdString()) != std::string::npos;
}

// The lines of a page's text that hold more than blanks.
std::vector<std::string> TextLines(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  return lines;
}

// True when line holds the parts from left to right.
bool HoldsInOrder(const std::string& line, const QStringList& parts) {
  size_t from = 0;
  for (const QString& part : parts) {
    from = line.find(part.toStdString(), from);
    if (from == std::string::npos) return false;
    from += part.toStdString().size();
  }
  return true;
}

// The text of a PDF file (a form feed ends each page), with the typographic
// ligatures the fonts draw ("ﬁ") as their letters. "-layout" places it as on
// the page; "-raw" keeps every letter of each text drawn, where the layout
// may take two narrow letters side by side ("ll") for one drawn twice, but
// loses the narrow blanks.
std::string PdfText(const std::string& pdftotext, const std::string& pdf, const char* mode = "-layout") {
  const test::ProgramResult result = test::RunProgram(pdftotext, {mode, pdf, "-"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  QString text = QString::fromStdString(result.out);
  for (QChar ligature = QChar(0xFB00); ligature <= QChar(0xFB06); ligature = QChar(ligature.unicode() + 1))
    text.replace(ligature, QString(ligature).normalized(QString::NormalizationForm_KC));
  return text.toStdString();
}

// Without its blanks, to compare with a "-raw" text.
std::string Squeezed(const QString& text) { return QString(text).remove(QRegularExpression("\\s")).toStdString(); }

QStringList Headings(int mode) { return test::Module().String(ListPrintLayout(mode)->headingString).split(','); }

class ListPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pdftotext = QStandardPaths::findExecutable("pdftotext").toStdString();
    if (m_pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Pdf()));
    printer.setPageOrientation(QPageLayout::Landscape);
  }

  std::string Pdf() const { return folder / "list.pdf"; }

  // The text of each page of the file printed, as laid out on the page;
  // nothing when no file was printed.
  std::vector<std::string> Pages() const {
    if (!std::filesystem::exists(Pdf())) return {};
    const std::string text = PdfText(m_pdftotext, Pdf());
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
      pages.push_back(text.substr(start, end - start));
    return pages;
  }
  std::vector<std::string> Print(const IListPrintSource& source) {
    std::filesystem::remove(Pdf());
    EXPECT_TRUE(PrintList(source, test::Module(), printer));
    return Pages();
  }

  test::TempFolder folder;
  QPrinter printer;  // made as the main window makes its own

 private:
  std::string m_pdftotext;
};

TEST_F(ListPrintTest, EveryLayoutPrintsItsRowsPageByPage) {
  const struct {
    int mode;
    int rows;
    int pages;
  } cases[] = {
      // Every list over more than one page: 34 lines a page, two a device.
      {NodeAllDevices, 35, 3}, {NodeDevice, 18, 2}, {NodeDeviceDrives, 35, 2}, {NodeDeviceSoftware, 35, 2},
      {NodeAllSoftware, 70, 3}, {NodeSearch, 35, 2}, {NodeLicenceCompliance, 35, 2}, {NodeSoftwareCount, 35, 2},
      {NodeVendors, 35, 2}, {NodeVendor, 35, 2}, {NodeVendorApps, 35, 2}, {NodeVendorLicences, 35, 2},
      {NodeSettings, 35, 2}, {NodeOperators, 35, 2}, {NodeAccessLogs, 35, 2}, {NodeDeviceAccessLog, 35, 2},
      {NodeDeviceGraphics, 35, 2}, {NodeDevicePrinters, 35, 2}, {NodeDeviceNetwork, 35, 2},
      // The page count's edges.
      {NodeAllSoftware, 34, 1}, {NodeAllSoftware, 1, 1}, {NodeAllDevices, 17, 1}, {NodeAllDevices, 18, 2},
      {NodeAllDevices, 34, 2}, {NodeAllSoftware, 0, 1},
  };
  const QString product = test::Module().String(kStringAppTitle);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.rows << " rows");
    const TableSource source = TokenTable(c.mode, c.rows);
    EXPECT_EQ(ListPrintPageCount(c.mode, c.rows), c.pages);
    const QString dayBefore = QDate::currentDate().toString("M/d/yyyy");
    const std::vector<std::string> pages = Print(source);
    const QString dayAfter = QDate::currentDate().toString("M/d/yyyy");
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages));
    const int perPage = ListPrintRowsPerPage(c.mode);
    for (int page = 0; page < c.pages; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page + 1);
      const std::vector<std::string> lines = TextLines(pages[page]);
      ASSERT_GE(lines.size(), 3u);
      // Title band, headings, rows, footer, from top to bottom.
      EXPECT_TRUE(HoldsInOrder(lines.front(), {"Acme Corp - " + source.title})) << lines.front();
      EXPECT_TRUE(HoldsInOrder(lines[1], Headings(c.mode))) << lines[1];
      EXPECT_TRUE(HoldsInOrder(lines.back(), {product, QString("Page %1/%2").arg(page + 1).arg(c.pages)}))
          << lines.back();
      EXPECT_TRUE(Holds(lines.back(), dayBefore) || Holds(lines.back(), dayAfter)) << lines.back();
      for (int row = 0; row < c.rows; ++row) {
        const bool onThisPage = row / perPage == page;
        for (const QString& text : PrintedTexts(c.mode, row))
          EXPECT_EQ(Holds(pages[page], text), onThisPage) << text.toStdString();
        EXPECT_FALSE(Holds(pages[page], UnprintedText(c.mode, row)));
      }
    }
  }
}

TEST_F(ListPrintTest, TheDeviceRowKeepsBothItsLinesAtEveryResolution) {
  // A printer's resolution changes only how fine the page is drawn: the
  // memory cell's second line ("Swap:") prints at each one.
  // Memory and swap are the two lines of one cell: a memory line broken
  // between words (as the glyphs' widths at fine resolutions make it) would
  // push "Swap:" out of the row. A line too long for the column is cut.
  TableSource source = TokenTable(NodeAllDevices, 2);
  source.rows[0][4] = "16384 MB", source.rows[0][5] = "32768 MB";
  source.rows[1][4] = "524288 MB", source.rows[1][5] = "N/A";
  for (const int dpi : {72, 300, 600, 1200, 2400, 4800}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    printer.setResolution(dpi);
    const std::vector<std::string> pages = Print(source);
    ASSERT_EQ(pages.size(), 1u);
    for (const QString text : {"Memory: 16384", "Swap: 32768 MB", "Memory: 5242", "Swap: N/A"})
      EXPECT_TRUE(Holds(pages[0], text)) << text.toStdString() << "\n" << pages[0];
  }
}

TEST_F(ListPrintTest, AShortfallPrintsInBold) {
  const std::string pdffonts = QStandardPaths::findExecutable("pdffonts").toStdString();
  if (pdffonts.empty()) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
  // The fonts a printed compliance list embeds: bold only for a negative compliance.
  for (const auto& [compliance, bold] : {std::pair{"3", false}, std::pair{"0", false}, std::pair{"-2", true}}) {
    SCOPED_TRACE(compliance);
    TableSource source;
    source.mode = NodeLicenceCompliance;
    source.rows = {{"Acme", "Editor", "2.0", "5", "2", "3"}, {"Zeta Soft", "Backup", "5", "0", "2", compliance}};
    Print(source);
    const test::ProgramResult fonts = test::RunProgram(pdffonts, {Pdf()});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    EXPECT_EQ(fonts.out.find("Bold") != std::string::npos, bold) << fonts.out;
  }
}

TEST_F(ListPrintTest, LongCellsFollowTheirLayoutsRule) {
  // Longer than the widest column (95 units, about 190 average characters), ending in a word of its own.
  const QString words = QString("Alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike "
                                "november oscar papa quebec romeo sierra tango uniform victor whiskey ")
                            .repeated(2) +
                        "terminus";
  const QString ellipsis = QString::fromUtf8("\u2026");
  const struct {
    int mode;
    int column;
    CellFit fit;
  } cases[] = {
      {NodeAllSoftware, 0, CellFit::Clip},          {NodeAllSoftware, 1, CellFit::Ellipsis},
      {NodeAllSoftware, 7, CellFit::Ellipsis},      {NodeSearch, 4, CellFit::Ellipsis},
      {NodeAccessLogs, 3, CellFit::Ellipsis},       {NodeAccessLogs, 2, CellFit::Clip},
      {NodeVendors, 1, CellFit::Ellipsis},          {NodeVendors, 0, CellFit::Clip},
      {NodeVendorLicences, 4, CellFit::Ellipsis},   {NodeVendorLicences, 0, CellFit::Clip},
      {NodeSettings, 3, CellFit::Ellipsis},         {NodeSettings, 2, CellFit::Clip},
      {NodeOperators, 4, CellFit::Ellipsis},        {NodeDeviceDrives, 7, CellFit::Clip},
      {NodeLicenceCompliance, 0, CellFit::Clip},    {NodeDeviceNetwork, 1, CellFit::Clip},
      {NodeAllDevices, 7, CellFit::Wrap},           {NodeAllDevices, 0, CellFit::Wrap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", column " << c.column);
    ASSERT_EQ(ListPrintLayout(c.mode)->Fit(c.column), c.fit);
    TableSource source = TokenTable(c.mode, 2);
    source.rows[0][c.column] = words;
    const std::vector<std::string> pages = Print(source);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> lines = TextLines(pages[0]);
    const auto alpha = std::find_if(lines.begin(), lines.end(), [](auto& l) { return Holds(l, "Alpha bravo"); });
    ASSERT_NE(alpha, lines.end());
    switch (c.fit) {
      case CellFit::Ellipsis:  // cut, ending in the ellipsis
        EXPECT_TRUE(Holds(*alpha, ellipsis)) << *alpha;
        EXPECT_FALSE(Holds(pages[0], "terminus"));
        break;
      case CellFit::Clip:  // one line, without an ellipsis (the cut is the image test's)
        EXPECT_FALSE(Holds(pages[0], ellipsis));
        break;
      case CellFit::Wrap:  // broken between words onto the row's second line
        EXPECT_FALSE(Holds(pages[0], ellipsis));
        EXPECT_FALSE(Holds(pages[0], "terminus"));
        ASSERT_NE(alpha + 1, lines.end());
        EXPECT_TRUE(Holds(alpha[1], "Swap: " + Token(0, 5))) << alpha[1];
        break;
    }
  }
}

TEST_F(ListPrintTest, AListWithoutLayoutPrintsItsTitleAlone) {
  TableSource source = TokenTable(NodeRoot, 40);
  const std::vector<std::string> pages = Print(source);
  ASSERT_EQ(pages.size(), 2u);
  for (const std::string& page : pages) {
    const std::vector<std::string> lines = TextLines(page);
    ASSERT_EQ(lines.size(), 1u) << page;
    EXPECT_TRUE(Holds(lines[0], "Acme Corp - List of mode 0")) << lines[0];
  }
  // Empty, it has its footer.
  source.rows.clear();
  const std::vector<std::string> empty = Print(source);
  ASSERT_EQ(empty.size(), 1u);
  const std::vector<std::string> lines = TextLines(empty[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(HoldsInOrder(lines[1], {test::Module().String(kStringAppTitle), "Page 1/1"})) << lines[1];
}

TEST_F(ListPrintTest, PrintsThePagesAndCopiesThePrinterAsksFor) {
  const TableSource source = TokenTable(NodeAllSoftware, 80);  // three pages
  ASSERT_FALSE(printer.supportsMultipleCopies());                // a PDF's copies are printed pages
  const struct {
    int from, to;
    bool lastFirst;
    int copies;
    bool collate;
    std::vector<int> pages;
  } cases[] = {
      {0, 0, false, 1, true, {1, 2, 3}},
      {2, 3, false, 1, true, {2, 3}},
      {3, 9, false, 1, true, {3}},
      {1, 3, true, 1, true, {3, 2, 1}},
      {2, 3, false, 2, true, {2, 3, 2, 3}},
      {2, 3, false, 2, false, {2, 2, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pages " << c.from << " to " << c.to);
    printer.setPrintRange(c.from ? QPrinter::PageRange : QPrinter::AllPages);
    printer.setFromTo(c.from, c.to);
    printer.setPageOrder(c.lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
    const std::vector<std::string> pages = Print(source);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      const int page = c.pages[i];
      EXPECT_TRUE(Holds(pages[i], QString("Page %1/3").arg(page))) << i;
      // The page's own rows, wherever it is printed.
      EXPECT_TRUE(Holds(pages[i], Token((page - 1) * 34, 0))) << i;
      EXPECT_TRUE(Holds(pages[i], Token(std::min(page * 34, 80) - 1, 7))) << i;
    }
  }
  // A range past the last page prints nothing.
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(4, 5);
  printer.setCopyCount(1);
  std::filesystem::remove(Pdf());
  EXPECT_FALSE(PrintList(source, test::Module(), printer));
  EXPECT_TRUE(Pages().empty());
}

TEST_F(ListPrintTest, PrintDirectPrintsEveryPageWithoutADialog) {
  const TableSource source = TokenTable(NodeAllDevices, 18);
  printer.setPrintRange(QPrinter::PageRange);  // left by an earlier print dialog
  printer.setFromTo(2, 2);
  RunPrintCommand(PrintAction::Direct, source, test::Module(), printer, nullptr);
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(Holds(pages[0], "Page 1/2"));
  EXPECT_TRUE(Holds(pages[1], Token(17, 0)));
}

TEST_F(ListPrintTest, PrintAsksThePrintDialogFirst) {
  const TableSource source = TokenTable(NodeAllSoftware, 35);
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    std::filesystem::remove(Pdf());
    int minPage = 0, maxPage = 0;
    test::WhenModalDialogOpens<QPrintDialog>([&](QPrintDialog& dialog) {
      minPage = dialog.minPage();
      maxPage = dialog.maxPage();
      accept ? dialog.accept() : dialog.reject();
    });
    RunPrintCommand(PrintAction::Print, source, test::Module(), printer, nullptr);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 2);
    EXPECT_EQ(Pages().size(), accept ? 2u : 0u);
  }
}

TEST_F(ListPrintTest, PreviewShowsEveryPageAndTurnsThemWithTheModulesKeys) {
  const TableSource source = TokenTable(NodeAllSoftware, 70);
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 2);
  int pageCount = 0, afterDown = 0, afterUp = 0;
  bool closedByEscape = false;
  test::WhenModalDialogOpens<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    pageCount = preview->pageCount();
    // The keys are the window's shortcuts: they act once the window is active.
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog)) {
      ADD_FAILURE() << "the preview never became the active window";
      dialog.reject();
      return;
    }
    QTest::keyClick(&dialog, Qt::Key_PageDown);
    QTest::keyClick(&dialog, Qt::Key_PageDown);
    afterDown = preview->currentPage();
    QTest::keyClick(&dialog, Qt::Key_PageUp);
    afterUp = preview->currentPage();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    closedByEscape = !dialog.isVisible();
    if (!closedByEscape) dialog.reject();
  });
  RunPrintCommand(PrintAction::Preview, source, test::Module(), printer, nullptr);
  EXPECT_EQ(pageCount, 3);
  EXPECT_EQ(afterDown, 3);
  EXPECT_EQ(afterUp, 2);
  EXPECT_TRUE(closedByEscape);
  EXPECT_TRUE(Pages().empty());  // nothing printed
}

TEST_F(ListPrintTest, PrinterSetupKeepsTheLandscapePage) {
  const TableSource source = TokenTable(NodeAllSoftware, 1);
  bool opened = false;
  test::WhenModalDialogOpens<QPageSetupDialog>([&](QPageSetupDialog& dialog) {
    opened = true;
    dialog.accept();
  });
  RunPrintCommand(PrintAction::Setup, source, test::Module(), printer, nullptr);
  EXPECT_TRUE(opened);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(Pages().empty());
}

// The job's font follows the page: a line of a sixtieth of its height,
// characters of a three-hundredth of its width on average; the painter's own
// font is back after the job.
TEST(ListPrintPageTest, TheFontIsSizedToThePage) {
  const TableSource source = TokenTable(NodeAllSoftware, 1);
  for (const QSize size : {QSize(1500, 1000), QSize(3300, 2550), QSize(1000, 1500)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    QImage page(size, QImage::Format_RGB32);
    QPainter painter(&page);
    const QFont before("DejaVu Sans", 9);
    painter.setFont(before);
    CListPrintPages pages(source, test::Module());
    pages.Begin(painter);
    EXPECT_EQ(painter.font().pixelSize(), size.height() / 60);
    const qreal average = QFontMetricsF(painter.font(), &page).averageCharWidth();
    EXPECT_NEAR(average, size.width() / 300, size.width() / 300 * 0.15);
    pages.End(painter);
    EXPECT_EQ(painter.font(), before);
  }
}

// Every cell stays in its column: between a column's frame and the next
// column's text, one column unit wide, the page stays blank, however long
// the texts are.
TEST(ListPrintPageTest, CellsEndAtTheirColumns) {
  const QString words = "Alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november";
  for (int mode : {NodeAllDevices, NodeDeviceDrives, NodeAllSoftware, NodeLicenceCompliance, NodeSoftwareCount,
                   NodeVendors, NodeVendorApps, NodeVendorLicences, NodeSettings, NodeOperators, NodeAccessLogs,
                   NodeDeviceGraphics, NodeDevicePrinters, NodeDeviceNetwork}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    TableSource source = TokenTable(mode, 40);
    for (QStringList& row : source.rows)
      for (QString& cell : row) cell = words + " " + words;
    QImage page(1500, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    CListPrintPages pages(source, test::Module());
    QPainter painter(&page);
    pages.Begin(painter);
    pages.PaintPage(painter, 1);
    pages.End(painter);
    painter.end();

    const CListPrintLayout& layout = *ListPrintLayout(mode);
    const int unit = page.width() / 150, lineHeight = page.height() / 40;
    int inked = 0;
    for (int column = 0; column < layout.Columns(); ++column) {
      const int frame = layout.columnStarts[column] * unit;
      for (int y = 4 * lineHeight + 1; y < 38 * lineHeight - 1; ++y)
        for (int x = frame + 2; x < frame + unit - 1; ++x) inked += page.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_EQ(inked, 0);
    // The first cell was drawn.
    int firstCell = 0;
    for (int y = 4 * lineHeight + 1; y < 5 * lineHeight; ++y)
      for (int x = unit + 1; x < layout.columnStarts[1] * unit - 1; ++x)
        firstCell += page.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(firstCell, 0);
  }
}

// The list view as printing reads it, over a database filled the way agents
// and operators fill it: every list prints the lines it shows, composed and
// cut as its layout says, with the device column that the lists of one
// device leave out.
class ListViewPrintTest : public test::DocumentTest {
 protected:
  ListViewPrintTest() {
    SetAutoImport(0);
    settings.SetFlatView(1);  // every device in the device list
    inventory = test::FillInventory(Db());
  }
  test::FilledInventory inventory;
};

TEST_F(ListViewPrintTest, PrintsTheLinesTheListShows) {
  const std::string pdftotext = QStandardPaths::findExecutable("pdftotext").toStdString();
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  CTrevloInventoryManagerListView list(*doc, nullptr);
  list.SetDatabase(doc->Database());
  const CListViewPrintSource source(*doc, list);
  const long acme = inventory.acme;
  const struct {
    const char* name;
    std::function<void()> fill;
    int mode;
  } cases[] = {
      {"devices", [&] { list.ShowDevices(""); }, NodeAllDevices},
      {"drives of PC1", [&] { list.ShowDrives("PC1"); }, NodeDeviceDrives},
      {"display adapters of PC1", [&] { list.ShowAdapters("PC1"); }, NodeDeviceGraphics},
      {"printers of PC1", [&] { list.ShowPrinters("PC1"); }, NodeDevicePrinters},
      {"network adapters of PC1", [&] { list.ShowNetwork("PC1"); }, NodeDeviceNetwork},
      {"software of PC1", [&] { list.ShowSoftware("PC1"); }, NodeDeviceSoftware},
      {"all software", [&] { list.ShowSoftware(""); }, NodeAllSoftware},
      {"compliance", [&] { list.ShowCompliance(); }, NodeLicenceCompliance},
      {"software count", [&] { list.ShowSoftwareCount(); }, NodeSoftwareCount},
      {"vendors", [&] { list.ShowVendors(0); }, NodeVendors},
      {"applications of Acme", [&] { list.ShowVendorApps("Acme", acme); }, NodeVendorApps},
      {"licences of Acme", [&] { list.ShowVendorLicences("Acme", acme); }, NodeVendorLicences},
      {"settings", [&] { list.ShowSettings(); }, NodeSettings},
      {"operators", [&] { list.ShowOperators(""); }, NodeOperators},
      {"access logs", [&] { list.ShowAccessLogs(""); }, NodeAccessLogs},
      {"access log of PC1", [&] { list.ShowAccessLogs("PC1"); }, NodeDeviceAccessLog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill();
    ASSERT_GT(list.ItemCount(), 0);
    ASSERT_EQ(source.Mode(), c.mode);
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(folder / "view.pdf"));
    ASSERT_TRUE(PrintList(source, context.module, pdf));
    const std::string text = Squeezed(QString::fromStdString(PdfText(pdftotext, folder / "view.pdf", "-raw")));
    const auto holds = [&](const QString& part) { return text.find(Squeezed(part)) != std::string::npos; };
    EXPECT_TRUE(holds("Trevlo Inventory - " + doc->Title())) << text;
    const CListPrintLayout& layout = *ListPrintLayout(c.mode);
    for (int row = 0; row < list.ItemCount(); ++row) {
      EXPECT_TRUE(holds(list.CellText(row, 0))) << row;
      // Every word of every printed cell, but only the start of one cut with an ellipsis.
      const QStringList cells = PrintedCells(layout, source, row);
      for (int cell = 0; cell < cells.size(); ++cell) {
        QStringList words = cells[cell].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (layout.Fit(cell) == CellFit::Ellipsis) words = words.mid(0, 1);
        for (const QString& word : words) EXPECT_TRUE(holds(word)) << row << ": " << word.toStdString();
      }
      if (c.mode == NodeDeviceSoftware || c.mode == NodeDeviceAccessLog) {
        // The device heads the row, before the list's own first cell.
        EXPECT_EQ(source.CellText(row, 0), "PC1");
        EXPECT_EQ(source.CellText(row, 1), list.CellText(row, 0));
      }
    }
    if (c.mode == NodeAllDevices) {
      // PC1's processors and memory, composed.
      EXPECT_TRUE(holds("2 Intel Core i5 ~2400 MHz")) << text;
      EXPECT_TRUE(holds("Memory: 8192 MB")) << text;
      EXPECT_TRUE(holds("Swap: 2048 MB")) << text;
    }
  }
}

}  // namespace
}  // namespace trevlo
