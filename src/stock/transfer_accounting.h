// The transfer to accounting (TZorUct): the current period's movements as pairs of account lines
// in the transfer file {root}\QZorW\Prevody\YYMM + organisation code + 5301ZorWUctPr.Cds, and its
// copies to a diskette or another file.
#pragma once

#include <string>

namespace zorw {

inline constexpr const char* kTransferWork = "C:\\A_Run\\Work\\ZorWork2.Cds";
inline constexpr int kTransferBatchLines = 500;
inline constexpr int kTransferFirstBatch = 53001;

// The month edit's check: two digits (blanks allowed) up to 12; otherwise "Chybne zadany mesic!".
bool TransferMonthValid(const std::string& text);

// Builds the transfer file from the current period's movement file (Vytvor steps 1-6). Returns the
// transfer file's name, or "" when there are no movements (after the file check's message) or the
// file could not be written.
std::string BuildTransferFile();
// Vytvor: builds the file, then shows it in the table browser (Zor_Uct.Kvd).
std::string Vytvor();
// Disketa: after "Ulozit soubor na disketu ?", copies the transfer file to A:\. True when copied.
bool Disketa();
// Kopirovat without its dialog: copies the transfer file to `target` (refused when it is the same
// file). True when copied.
bool Kopirovat(const std::string& target);

}  // namespace zorw
