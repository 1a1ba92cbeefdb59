// What the movement document window TZorDokl does, without the window: each key, Enter and leaving of
// its header grid TabH and item grid TabP, the buttons, the texts it shows (caption, code-list line,
// totals) and where the cursor goes next. The window shows the document of `doc` cell by cell and
// calls these steps; the code-list choices run in between (a Prepare... step fills the code-list
// request, the window shows the list, a ...Chosen step takes the choice).
//
// Every save into the current period's movement file checks an issue under the file's writer lock:
// the unit's stock is computed then, without this document's earlier rows, and the items of one
// material together may not take more than it holds. Texts are Windows-1250.
#pragma once

#include <functional>
#include <string>

#include "stock/doc_document.h"

namespace zorw {

inline constexpr const char* kDocWindowCaption = "  Doklady o pohybu materialu     ";
inline constexpr const char* kCodeLinePrompt = "   Udaj z ciselniku";
inline constexpr const char* kRefusedSuffix =
    " - Udaj nebyl v ciselniku nalezen nebo chybna syntaxe nebo prekroceno mnozstvi !";
inline constexpr const char* kFollowUpNotOpened = "Doklad nebyl ulozen, navazujici doklad nelze otevrit !";

// The cursor of the window: the grid with the focus and its cell (the header's values are row 1).
struct DocCursor {
  bool items = false;
  int row = 1;
  int column = 0;
  bool operator==(const DocCursor&) const = default;
};

class DocWindowModel {
 public:
  TZorDokl doc;

  // --- opening and the texts shown ---
  // FormShow: the files, code lists, price list and a new document proposed; the caption, the
  // code-list line and the cursor on header column 0. False when the window may not open.
  bool Open();
  std::string caption;
  std::string code_line = kCodeLinePrompt;
  bool code_line_red = false;
  std::string totals;
  DocCursor cursor;
  // The column titles of the header (item == false) or item grid: the field name, at most 25
  // characters; and the column widths in pixels.
  std::string Title(bool item, int column) const;
  int ColumnWidth(bool item, int column) const;

  // --- the header grid ---
  void HeaderTyped(int column);
  // Enter (tab false) or Tab in header column `column`.
  void HeaderEnter(int column, bool tab);
  // Leaving the header for the items: the last edited header cell re-checked (message and false when
  // refused, or when the document number is 0). `message` false: the click into the header.
  bool RecheckHeader(bool message);
  // Ctrl+F1 in columns 0-5 while no document is loaded and the movement file exists: the document
  // list is prepared (true) for the code-list window.
  bool PrepareDocumentList(int column);
  // The document chosen in the list: its header read (CtiDokl); the items take the focus when found.
  void DocumentChosen();
  // Ctrl+R: the document list for copying (false when the movement file is missing).
  bool PrepareCopyList();
  void CopyChosen();
  // Ctrl+F1 in another column: the column's code list prepared for VCisel (false: none).
  bool PrepareHeaderCodeList(int column);
  void HeaderCodeChosen(int column);

  // --- the item grid ---
  // Entering the items (Enter2): false (back to the header) without a document number. For an issue
  // the price list is offered while not rebuilt here, and the unit's stock list is built.
  bool EnterItems();
  void ItemTyped(int row, int column);
  void ItemEnter(int row, int column);
  // Tab, PgUp, PgDn, Up, Down, a click: the cell being left validated (Control2) when edited. False
  // when refused; the cursor is then back on it.
  bool LeaveItem(int row, int column);
  void CopyCell(int row, int column);   // Ctrl+C
  void PasteCell(int row, int column);  // Ctrl+V
  // F5 in columns 7-8: the calculator's memory value, formatted to the field, then Tab.
  void PutMemory(int row, int column, double memory);
  void CopyAbove(int row, int column);  // F9 in rows 2 and below, then Enter
  void InsertRow(int row);              // Ins
  void DeleteRow(int row);              // Ctrl+Del after the question
  // Ctrl+F1 in column 1: the material list (receipt) or the unit's stock list (issue) prepared.
  bool PrepareMaterialList();
  void MaterialChosen(int row);
  bool PrepareItemCodeList(int column);
  void ItemCodeChosen(int row, int column);
  // Enter-step Next cell as Tab moves (after the last column: the next row's column 1).
  void TabFrom(int row, int column);

  // --- the buttons ---
  bool Save();         // "Ulozeni dokladu": with follow-ups
  bool SaveCurrent();  // without follow-ups into the current period's file (the whole-file views)
  bool NewDocument();  // "Otevrit novy doklad"
  bool Delete();       // "Zruseni dokladu"
  bool FollowUp();     // "Otevrit navazujuci doklad"
  void PriceList();    // "Cenik": after "Vytvorit novy cenik ?"
  // Closing: allowed only while the last item check passed and the save (with follow-ups) ran.
  bool CloseQuery();
  // Esc: "Ukoncovaci akce nebudou provedeny !!!" ... true when the window may close unsaved.
  static bool EscapeQuery();
  // The texts for the totals label.
  void RefreshTotals();

  bool edited = false;     // the current cell was typed in since it was entered
  int edited_header = -1;  // the header column edited last, for the re-check on leaving
  std::string clipboard;

 private:
  // Runs `save` into the current period's file; an issue is first checked against the unit's stock
  // computed under the file's lock, which stays held through the save.
  bool CheckedSave(const std::function<bool()>& save);
  void Refuse(const std::string& value);
  void ShowCodeRecord();
  void RestoreRequest();
  void ResetTexts();
};

}  // namespace zorw
