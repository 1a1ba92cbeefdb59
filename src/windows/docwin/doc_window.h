// The movement document window TZorDokl ("  Doklady o pohybu materialu     " + today): the header
// grid TabH and the item grid TabP (1,000 rows) shown straight from the document of a
// DocWindowModel, every key passed to the model's steps, the code-list line (green, red and bold for
// a refused value), the totals label, the buttons and the tool buttons. Worked from the keyboard
// alone: Tab on an empty item row goes on through every button, Enter presses the button it is on.
// The code-list choices open the code-list window. Closing saves; while an item value is refused it
// is refused with the reason and the cursor on the value. Esc closes unsaved after the question,
// which for a typed document not saved says that it is lost and offers No by default. The status
// line under the buttons tells which document was saved.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <string>

#include "stock/doc_window_model.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zorw {

inline constexpr const char* kUnsavedEscapeQuestion =
    "Doklad nebyl ulozen, zapsane udaje budou ztraceny !!!\r\rSkutecne chceme uzavrit okno ?";
inline constexpr const char* kRefusedCloseMessage =
    "Okno nelze uzavrit: chybny udaj v polozce dokladu je treba opravit nebo radek zrusit !";

class DocCellDelegate;

// A grid model over the document's cells (no copies): the header's one value row or item rows
// 1..1000; titles in the horizontal header. A committed cell goes straight into the document.
class DocGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  DocGridModel(DocWindowModel& window, bool items, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // The document changed as a whole.
  void Refresh();

 private:
  std::string& Cell(const QModelIndex& index) const;
  DocWindowModel& window_;
  bool items_;
};

class TZorDoklWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TZorDoklWindow(QWidget* parent = nullptr);
  ~TZorDoklWindow() override;

  // FormShow, then the window modally. False when it could not open.
  bool Run();

  DocWindowModel& model() { return model_; }
  QTableView* header_grid() const { return header_; }
  QTableView* item_grid() const { return items_; }
  QLineEdit* code_line() const { return code_line_; }
  QLabel* totals_label() const { return totals_; }
  // The status line: which document was saved last, and when.
  QLabel* status_label() const { return status_; }
  QPushButton* button(const QString& caption) const;

  // The buttons' actions.
  void Uloz();
  void NovyDokl();
  void DelDokl();
  void OpenDokl();
  void NavDokl();
  void Cenik();
  void Tisk();
  void DoklRam();
  void Zobraz();
  void ZobrazCelSoub();
  void TabDokl();
  void TabCelSoub();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QPushButton* AddButton(const char* caption, void (TZorDoklWindow::*action)());
  // Shows the model's state: cells, code-list line, totals, indicators and the cursor.
  void Apply();
  bool HeaderKey(QKeyEvent* key);
  bool ItemKey(QKeyEvent* key);
  // A key typed into an open cell editor; true when it was taken (the editor closed first).
  bool EditorKey(QWidget* editor, QKeyEvent* key);
  bool ChooseFromList();
  void HeaderCodeList(int column);
  void ItemCodeList(int row, int column);
  bool MouseInto(bool items);
  // True when item row `row` holds nothing (the row number aside).
  bool RowEmpty(int row) const;
  // The document's unit and number ("011101 00012").
  std::string DocumentName() const;
  void ShowSaved(const std::string& saved);
  void ShowReport(const std::string& file, int font_size);
  void ShowInScreen(const std::string& file, const char* header2, bool editable);
  int Row() const;
  int Column(bool items) const;

  DocWindowModel model_;
  DocGridModel* header_model_ = nullptr;
  DocGridModel* item_model_ = nullptr;
  DocCellDelegate* header_delegate_ = nullptr;
  DocCellDelegate* item_delegate_ = nullptr;
  QTableView* header_ = nullptr;
  QTableView* items_ = nullptr;
  QLineEdit* code_line_ = nullptr;
  QLineEdit* column_indicator_ = nullptr;  // Edit2
  QLineEdit* row_indicator_ = nullptr;     // Edit3
  QLabel* totals_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
  bool in_items_ = false;
  bool closing_ = false;
  bool applying_ = false;
};

// "Data" > "Obraty": the document window, modal, released on close.
void RunDataObraty(QWidget* parent);

}  // namespace zorw
