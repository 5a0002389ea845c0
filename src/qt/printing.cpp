#include "qt/printing.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

#include "files/error.h"
#include "files/utf8.h"
#include "qt/look.h"

#ifdef VEMO_ASKS_CUPS
#include <cups/cups.h>
#endif

namespace vemo {
namespace {

// Texts are set in this size and then scaled, so that screen and paper place them alike. Much
// larger, and Qt would no longer embolden a font that has no bold face.
constexpr int kDesignSize = 48;
constexpr double kBaseline = 0.86;
constexpr double kThinRule = 0.4;
constexpr double kHeavyRule = 1;

void paint_text(QPainter& painter, const PageText& line, QFont font) {
  const bool on_screen = dynamic_cast<const QPrinter*>(painter.device()) == nullptr;
  font.setBold(line.bold && !on_screen);
  const QString text = qt_text(line.text);
  // Bold letters, and those of a substitute font, may be wider than the cells they were given.
  const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
  const double squeeze = std::min(1.0, columns_of(line.text) * kDesignSize / 2.0 / natural);
  const double scale = line.size / kDesignSize;

  painter.save();
  painter.setFont(font);
  painter.translate(line.left, line.top + line.size * kBaseline);
  painter.scale(scale * squeeze, scale);
  painter.drawText(QPointF(), text);
  // The font's fine strokes pale on a screen, and Qt's own emboldening smears them.
  if (on_screen) painter.drawText(QPointF(line.bold ? kDesignSize / 16.0 : 0, 0), text);
  painter.restore();
}

std::vector<std::size_t> pages_to_print(const QPrinter& printer, std::size_t count,
                                        std::size_t current_page) {
  if (printer.printRange() == QPrinter::CurrentPage) return {current_page};
  const QPageRanges ranges = printer.pageRanges();
  std::vector<std::size_t> pages;
  for (std::size_t index = 0; index < count; ++index) {
    if (ranges.isEmpty() || ranges.contains(static_cast<int>(index + 1))) pages.push_back(index);
  }
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(pages.begin(), pages.end());
  return pages;
}

/// Whether the print system took the job that `printer` has just ended. A painter that ends well
/// has only written the job out; the print system may still refuse it.
bool job_was_taken(const QPrinter& printer) {
  if (printer.printerState() == QPrinter::Error) return false;
  const bool to_print_system =
      printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
#ifdef VEMO_ASKS_CUPS
  // Qt hands the finished job to CUPS on this thread as the painter ends, but keeps CUPS's answer
  // to itself. The answer to the last request of this thread is still there to be asked for: a
  // queue that rejects jobs, a deleted queue and a stopped scheduler each leave an error.
  if (to_print_system) return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
#else
  // Elsewhere Qt gives the spooler's answer only as the printer's state.
  static_cast<void>(to_print_system);
#endif
  return true;
}

void require(bool sound) {
  if (!sound) throw Error(Fault::kFileAccess, "打印失败，请检查打印机或输出文件");
}

/// A print to a file goes first to a file of the program's own: Qt does not check its writes, and
/// would leave a file cut short on a full medium without a word. The file is then copied to the
/// one the user chose, each write checked.
class FileOutput {
 public:
  explicit FileOutput(QPrinter& printer) : printer_(printer), chosen_(printer.outputFileName()) {
    if (chosen_.isEmpty()) return;
    require(folder_.emplace().isValid());
    // Without the suffix .pdf, so that the printer keeps its kind of output.
    printer_.setOutputFileName(folder_->filePath("print"));
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;
  ~FileOutput() {
    if (!chosen_.isEmpty()) printer_.setOutputFileName(chosen_);
  }

  /// Copies the finished print to the chosen file.
  void deliver() const {
    if (chosen_.isEmpty()) return;
    QFile printed(printer_.outputFileName());
    require(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    require(printed.error() == QFileDevice::NoError);

    QFile chosen(chosen_);
    require(chosen.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
            chosen.write(bytes) == bytes.size());
    chosen.close();
    require(chosen.error() == QFileDevice::NoError);
  }

 private:
  QPrinter& printer_;
  QString chosen_;
  std::optional<QTemporaryDir> folder_;
};

}  // namespace

void paint_page(QPainter& painter, const Page& page) {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  for (const Box& box : page.shades) {
    painter.fillRect(QRectF(box.left, box.top, box.width, box.height), QColor(0xEE, 0xEE, 0xEE));
  }
  for (const PageRule& rule : page.rules) {
    painter.setPen(QPen(Qt::black, rule.heavy ? kHeavyRule : kThinRule));
    painter.drawLine(QLineF(rule.from_x, rule.from_y, rule.to_x, rule.to_y));
  }
  QFont font = song_font(kDesignSize);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  painter.setPen(Qt::black);
  for (const PageText& line : page.texts) paint_text(painter, line, font);
}

void prepare_printer(QPrinter& printer, const Report& report) {
  const Paper& paper = report.layout().paper;
  printer.setDocName(qt_text(text_of(path_of(report.layout().file).stem())));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(paper.width > paper.height ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
  printer.setFullPage(true);
}

void print_report(QPrinter& printer, const Report& report, std::size_t current_page,
                  const std::function<bool(std::size_t)>& go_on) {
  const std::vector<std::size_t> pages = pages_to_print(printer, report.page_count(), current_page);
  const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  if (pages.empty()) return;

  const FileOutput output(printer);
  QPainter painter;
  require(painter.begin(&printer));
  // The user may have chosen another paper; the page is fitted to it.
  const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
  const Paper& paper = report.layout().paper;
  const double scale = std::min(sheet.width() / paper.width, sheet.height() / paper.height);
  painter.scale(scale, scale);

  for (std::size_t printed = 0; printed < pages.size() * copies; ++printed) {
    const std::size_t index = pages[printed % pages.size()];
    if (!go_on(index + 1)) {
      printer.abort();
      return;
    }
    require(printed == 0 || printer.newPage());
    paint_page(painter, report.page(index));
  }
  // A print made of a file that lost bytes or changed under its reader is not handed over.
  try {
    check_reads_whole();
  } catch (const Error&) {
    printer.abort();
    throw;
  }
  require(painter.end() && job_was_taken(printer));
  output.deliver();
}

}  // namespace vemo
