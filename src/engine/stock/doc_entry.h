// Document entry: the rules of entering a whole movement document into the current period, shared by
// every face that takes documents (the batch tool's `document put`, the document window). The steps
// are usable one by one (header defaults, row placement, the blank amount, the overdraw check) and
// PutDocument runs them all in order and saves under the movement file's writer lock.
//
// A refusal names the source line and the ZorO field of the refused value; nothing is saved then.
// Texts are Windows-1250.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stock/doc_document.h"

namespace zorw {

// One line of a document to enter: header cells 0..H-1 (the same on every line), then item cells
// 0..I-1; a blank cell means "not given". `line` is the line's number in its source.
struct DocumentEntryLine {
  int line = 0;
  std::vector<std::string> values;
};

struct DocumentEntryRequest {
  std::vector<DocumentEntryLine> lines;
  // The user chose follow-up documents: saved with UlozDoklNav (the follow-up question answered yes).
  bool follow_ups = false;
};

// Why a document was refused: the source line (0: none), the ZorO field (1-based; 0: none) and the
// text. Text() is the message: "Radek <line>, pole <field name>:  <text>".
struct DocumentRefusal {
  int line = 0;
  int field = 0;
  std::string text;
  std::string Text(const DefInfo& def) const;
};

struct DocumentEntryResult {
  bool saved = false;
  std::string refusal;                  // the refusal message; empty when saved or a message was shown
  std::string identification;           // "YY MM CC AA SS NNNNN" of the saved document
  std::vector<std::string> follow_ups;  // numbers of the follow-up documents saved with it
};

// Enters the document of `request` into the current period's movement file: the lines are checked
// against ZorO.Def, the movement file is held from the numbering to the last save (the current
// period is read again under its lock: a closing that moved it on meanwhile sends the document to the
// new period, whose check a document of the closed month fails), the header gets
// its defaults and is checked, items go to the rows their row numbers name and are checked (a blank
// amount is price x quantity), an issue may not take more of a material than the unit holds without
// this document's earlier rows, and the document is saved (with follow-ups when asked). Failures the
// engine reported through the message port leave `refusal` empty.
DocumentEntryResult PutDocument(const DocumentEntryRequest& request);

// The identification cells joined by spaces ("17 05 01 11 01 00001").
std::string DocumentIdentificationText(const TZorDokl& doc);

// --- the steps ---
// Blank year and month become the current period, a blank date today, a blank link "00000".
void ApplyHeaderDefaults(TZorDokl& doc);
// Every header cell through CheckHeaderCell (the number only when given), then the period: the
// document must belong to the current period. The refusal names the field (line 0).
std::optional<DocumentRefusal> CheckHeader(TZorDokl& doc, bool numbered);
// The item row a row-number cell names (1..1000, digits only); 0 when it names none.
int ItemRowNumber(const std::string& cell);
// Puts the given (non-blank) item values into row `row`; column 0 becomes the row number.
void PlaceItem(TZorDokl& doc, int row, const std::vector<std::string>& item_values);
// Enter after the quantity: a blank amount with a quantity given is computed (EnterAmount).
void CompleteAmount(TZorDokl& doc, int row);
// For an issue: the stock list recomputed without this document's earlier rows (requires Hold),
// so that the checks see what the unit holds when this document replaces its rows. Nothing for a
// receipt.
void PrepareIssueStock(TZorDokl& doc);
// The first item row whose material, summed over every item of the document, exceeds what the unit
// holds; 0 when none does (receipts never overdraw).
int OverdrawnItemRow(const TZorDokl& doc);

}  // namespace zorw
