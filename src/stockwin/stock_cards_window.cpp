/*
 * Builds a listing window with six short text inputs and turns them into the StockCardRequest that
 * cards_ computes from. FormShow fills the inputs from the initial request, and Compute reads them
 * afresh through Request on every run. An input's position in edits_ is its only link to a request
 * field, so the table in the constructor, FormShow and Request must keep the same order.
 */
#include "stockwin/stock_cards_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "qtbase/qt_text.h"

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
    // The width is two wide letters more than the length limit, so a 4-character input gets room
    // for six W's.
    edits_[n]->setFixedWidth(metrics.horizontalAdvance(QString(kEdits[n].length + 2, QLatin1Char('W'))));
    controls()->addWidget(new QLabel(QString::fromLatin1(kEdits[n].caption), this), n, 0);
    controls()->addWidget(edits_[n], n, 1, Qt::AlignLeft);
  }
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
  // The material is the one input left blank, so the cursor starts there.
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
