// The frame shared by the report windows of the menu "Prehlady": the label "Obdobi:  " with the
// current period, an area for the window's own controls, and the buttons "  Proved" (compute),
// "  Zobraz" (the table screen), "  Tabulka" (the table browser) and "  Konec". "  Zobraz" and
// "  Tabulka" stay disabled until a computation of this window succeeded, so that they never show a
// work table left by another listing under this window's title.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "stock/stock_reports.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zorw {

class ListingWindow : public QDialog {
  Q_OBJECT

 public:
  // Shows the window modally over the window that opened it, as large as its layout wants
  // (FormShow first).
  int Run();
  // The period label of the current period.
  virtual void FormShow();
  // "  Proved": computes the listing under the progress strip; true when the table was made.
  bool Proved();
  // "  Zobraz" and "  Tabulka" of the last computed listing.
  void Zobr();
  void Tab();

  QLabel* period_label() const { return period_; }
  QPushButton* proved_button() const { return proved_; }
  QPushButton* show_button() const { return show_; }
  QPushButton* table_button() const { return table_; }
  QPushButton* close_button() const { return close_; }

 protected:
  ListingWindow(const QString& object_name, const QString& title, QWidget* parent);
  // The grid of the window's own controls, between the label and the buttons.
  QGridLayout* controls() const { return controls_; }
  // Inserts a button before "  Konec"; with `needs_listing` it is enabled only while a computed
  // listing exists.
  QPushButton* AddButton(const QString& caption, bool needs_listing);
  // The computation and the settings of the screen for the computed listing.
  virtual bool Compute() = 0;
  virtual TableShow Shown() const = 0;
  bool computed() const { return computed_; }
  // The work table was replaced by something else than this window's listing: "  Zobraz" and
  // "  Tabulka" are disabled until the next "  Proved".
  void ListingReplaced();

 private:
  QLabel* period_ = nullptr;
  QGridLayout* controls_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QPushButton* proved_ = nullptr;
  QPushButton* show_ = nullptr;
  QPushButton* table_ = nullptr;
  QPushButton* close_ = nullptr;
  QList<QPushButton*> listing_buttons_;
  bool computed_ = false;
};

// The radio buttons "Podnik" (checked), "Zavod", "Sprava", "Stredisko" of the grouping level.
class LevelRadios {
 public:
  // Adds the four buttons to row `row` of `grid`.
  void AddTo(QWidget* owner, QGridLayout* grid, int row);
  ListLevel level() const;
  QRadioButton* radio(ListLevel level) const { return radios_[static_cast<int>(level)]; }

 private:
  QRadioButton* radios_[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zorw
