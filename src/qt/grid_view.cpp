#include "qt/grid_view.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "qt/look.h"

namespace vemo {
namespace {

constexpr QSize kWindowSize(760, 410);
constexpr int kRowHeight = 22;
constexpr int kWidestColumn = 420;
constexpr int kRowsMeasured = 50;

class GridModel final : public QAbstractTableModel {
 public:
  GridModel(Grid grid, QObject* parent) : QAbstractTableModel(parent), grid_(std::move(grid)) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(grid_.records.size());
  }

  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const Field& field = grid_.columns[index.column()].field;
    if (role == Qt::TextAlignmentRole) {
      return (Qt::AlignVCenter | (field.numeric() ? Qt::AlignRight : Qt::AlignLeft)).toInt();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // As stored: this view is where a user looks for a figure that is no number.
    const GbkView value = grid_.records[index.row()].text(field);
    return qt_text((field.numeric() ? value.trimmed() : value).utf8());
  }

  /// The failure of the table shown, if it lost bytes or changed since it was read.
  std::optional<Error> lost() const { return grid_.table.lost(); }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return qt_text(grid_.columns[section].heading);
  }

 private:
  Grid grid_;
};

/// Records read as they are shown, from a file that another program may cut or rewrite while the
/// view is open: once what it showed was not what the file held, it says so in place of the rows.
class GridView final : public QTableView {
 public:
  explicit GridView(QLabel& loss) : loss_(loss) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    if (!loss_.isHidden()) return;
    const auto* model = static_cast<const GridModel*>(this->model());
    if (model == nullptr) return;
    const std::optional<Error> lost = model->lost();
    if (!lost) return;
    loss_.setText(qt_text(lost->what()));
    loss_.show();
    hide();
  }

 private:
  QLabel& loss_;
};

}  // namespace

void fill_with_grid(QDialog& window, Grid grid) {
  window.setObjectName("grid_view");
  window.setWindowTitle(qt_text(grid.title));
  window.setWindowFlag(Qt::WindowMaximizeButtonHint);
  window.resize(kWindowSize);

  auto* loss = new QLabel;
  loss->setObjectName("grid_loss");
  loss->setWordWrap(true);
  loss->setAlignment(Qt::AlignCenter);
  loss->setFont(song_font());
  loss->hide();
  auto* view = new GridView(*loss);
  view->setObjectName("grid");
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setAlternatingRowColors(true);
  view->setWordWrap(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view->verticalHeader()->setResizeContentsPrecision(kRowsMeasured);
  view->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
  view->horizontalHeader()->setHighlightSections(false);
  view->setModel(new GridModel(std::move(grid), view));
  view->resizeColumnsToContents();
  for (int column = 0; column < view->model()->columnCount(); ++column) {
    view->setColumnWidth(column, std::min(view->columnWidth(column) + kCellWidth, kWidestColumn));
  }
  view->setCurrentIndex(view->model()->index(0, 0));

  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  layout->addWidget(loss);
  view->setFocus();
}

}  // namespace vemo
