/*
 * Collects the six edits into a request for the stock cards and computes it inside the shared
 * report frame. The edits are addressed by position: 0 to 2 the units, 3 the material, 4 and 5 the
 * period range, so the table in the constructor, FormShow, Request and the accessors must agree on
 * that order. The material list uses the same work table as the listing and therefore invalidates
 * it.
 */
#include "stockwin/stock_cards_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/text_helpers.h"
#include "dialogs/progress_scope.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "screens/cds_cis_window.h"
#include "stock/code_list.h"
#include "stock/listing_show.h"
#include "stock/zor_proc.h"

namespace zorw {

TZorSklK::TZorSklK(QWidget* parent)
    : ListingWindow(QStringLiteral("TZorSklK"), QStringLiteral("  Skladove karty"), parent) {
  struct EditSpec {
    const char* caption;
    const char* name;
    int length;
  };
  static const EditSpec kEdits[6] = {{"Zavod:", "EditZavod", 2},         {"Sprava:", "EditSprava", 2},
                                     {"Stredisko:", "EditStredisko", 2}, {"Material:", "EditMaterial", 12},
                                     {"Obdobi od:", "EditOd", 4},        {"Do:", "EditDo", 4}};
  const QFontMetrics metrics(font());
  for (int n = 0; n < 6; ++n) {
    edits_[n] = new QLineEdit(this);
    edits_[n]->setObjectName(QString::fromLatin1(kEdits[n].name));
    edits_[n]->setMaxLength(kEdits[n].length);
    // Two characters wider than the longest input: the material edit takes 12 and is as wide as 14
    // letters W.
    edits_[n]->setFixedWidth(metrics.horizontalAdvance(QString(kEdits[n].length + 2, QLatin1Char('W'))));
    controls()->addWidget(new QLabel(QString::fromLatin1(kEdits[n].caption), this), n, 0);
    controls()->addWidget(edits_[n], n, 1, Qt::AlignLeft);
  }
  edits_[3]->installEventFilter(this);
}

bool TZorSklK::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edits_[3] && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out, then Ctrl must be the only modifier; Ctrl+Shift+F1 goes on to
    // the base class.
    if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      Guarded([this] { MaterialList(); });
      return true;
    }
  }
  return ListingWindow::eventFilter(watched, event);
}

void TZorSklK::MaterialList() {
  bool made = false;
  {
    ProgressScope progress;
    made = StockCards::MaterialList(Cp(edits_[4]->text()), Cp(edits_[5]->text()));
  }
  // Done even when no list was made, before the early return, so an older listing cannot be shown
  // after the attempt.
  ListingReplaced();
  if (!made) return;
  CodeListRequest& request = CisRequest();
  request.CisFile = kZorWorkCds;
  request.CisDef = kZorWorkDef;
  request.CisKeyCount = 1;
  // Element 1 serves the single key, and the chosen code is read back from element 1 of CisValues.
  request.CisKeys[1] = 1;
  request.CisListCount = 0;
  request.CisChoose = "A";
  request.CisEdit = "N";
  TCdsCis list(this);
  list.Run();
  // Without a choice the typed material stays as it was.
  if (request.CisFound == "A") edits_[3]->setText(Qs(Trim(request.CisValues[1])));
  edits_[3]->setFocus();
}

void TZorSklK::FormShow() {
  ListingWindow::FormShow();
  const StockCardRequest initial = InitialStockCardRequest();
  edits_[0]->setText(Qs(initial.company));
  edits_[1]->setText(Qs(initial.administration));
  edits_[2]->setText(Qs(initial.centre));
  edits_[3]->clear();
  edits_[4]->setText(Qs(initial.from));
  edits_[5]->setText(Qs(initial.to));
  // Because an edit now has the focus, Run does not move it to the compute button.
  edits_[3]->setFocus();
}

StockCardRequest TZorSklK::Request() const {
  StockCardRequest request;
  request.company = Cp(edits_[0]->text());
  request.administration = Cp(edits_[1]->text());
  request.centre = Cp(edits_[2]->text());
  request.material = Cp(edits_[3]->text());
  request.from = Cp(edits_[4]->text());
  request.to = Cp(edits_[5]->text());
  return request;
}

bool TZorSklK::Compute() {
  return cards_.Compute(Request());
}

}  // namespace zorw
