// The named columns of a movement document and of the lists its checks read. Header cell c is ZorO
// field c + 1, item column c is ZorO field H + c + 1 (the installation's ZorO.Def must define these
// fields in this order); stock-list rows are ZorS rows, material-list rows Mater rows (0-based cells).
#pragma once

namespace zorw {

// Header cells 0..12 of a document.
enum DocHeader : int {
  kDocYear = 0,
  kDocMonth = 1,
  kDocCompany = 2,
  kDocAdministration = 3,
  kDocCentre = 4,
  kDocNumber = 5,
  kDocType = 6,
  kDocPartnerCompany = 7,
  kDocPartnerAdministration = 8,
  kDocPartnerCentre = 9,
  kDocText = 10,
  kDocDate = 11,
  kDocFollowUp = 12,
};
// The header cells that identify a document (year, month, unit and number).
inline constexpr int kDocIdentCells = 6;

// Item columns 0..12 of a document row.
enum DocItem : int {
  kItemRow = 0,
  kItemMaterial = 1,
  kItemName = 2,
  kItemClass = 3,
  kItemGroup = 4,
  kItemCode1 = 5,
  kItemCode2 = 6,
  kItemCode3 = 7,
  kItemPrice = 8,
  kItemUnit = 9,
  kItemQuantity = 10,
  kItemAmount = 11,
  kItemText = 12,
};

// Cells of a stock-list row (a ZorS balance row: the unit's material, its price and what it holds).
enum StockCell : int {
  kStockMaterial = 5,
  kStockName = 6,
  kStockClass = 7,
  kStockGroup = 8,
  kStockPrice = 9,
  kStockUnit = 10,
  kStockQuantity = 11,
  kStockAmount = 12,
};
inline constexpr int kStockCells = 13;

// Cells of a material-list row (Mater).
enum MaterialCell : int {
  kMaterialCode = 0,
  kMaterialName = 1,
  kMaterialClass = 2,
  kMaterialGroup = 3,
  kMaterialUnit = 4,
};
inline constexpr int kMaterialCells = 5;

}  // namespace zorw
