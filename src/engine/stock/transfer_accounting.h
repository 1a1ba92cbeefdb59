// The transfer to accounting (TZorUct): the current period's movements as pairs of account lines
// in the transfer file {root}\QZorW\Prevody\YYMM + organisation code + 5301ZorWUctPr.Cds, and its
// copies to a diskette or another file.
#pragma once

#include <string>

namespace zorw {

inline constexpr const char* kTransferWork = "C:\\A_Run\\Work\\ZorWork2.Cds";
// The transfer table's Def in \QZorW\DefSoub. Installations made before it got this name keep it
// as UctO.Def, which a drive that ignores case cannot tell from the accounting rules' Ucto.Def.
inline constexpr const char* kTransferDef = "UctPr.Def";
inline constexpr const char* kTransferDefBefore = "UctO.Def";
inline constexpr int kTransferBatchLines = 500;
inline constexpr int kTransferFirstBatch = 53001;

// The month edit's check: two digits (blanks allowed) up to 12; otherwise "Chybne zadany mesic!".
bool TransferMonthValid(const std::string& text);

// Builds the transfer file from the current period's movement file (Vytvor steps 1-6): the movements
// are read whole first, only in the fields the lines take, then the lines are written into the work
// table kTransferWork, which is copied to the transfer file. Returns the transfer file's name, or ""
// when there are no movements (after the file check's message), the movement file cannot be read or
// the file could not be written (the transfer file then stays as it was).
std::string BuildTransferFile();
// The transfer table's Def: kTransferDef, or kTransferDefBefore where an installation has only that.
std::string TransferDefPath();
// Shows the transfer file in the table browser: the list file Zor_Uct.Kvd rebased into ZorWork.Kvd,
// its table line naming the current transfer file and its Def line the Def the file is built from,
// and Kvadra.Exe started with it without waiting; then one second's pause.
void ShowTransferFile();
// Vytvor: builds the file, then shows it in the table browser (Zor_Uct.Kvd).
std::string Vytvor();
// The window's month edit on showing: the current period's month, after the period file and
// ZorInic.TXT were read again.
std::string TransferMonthOnShow();
// The copy dialog's filter mask (YYMM of the current period + "*.Cds") and directory ({root}\QZorW\Prevody).
std::string TransferCopyMask();
std::string TransferDir();
// Disketa: after "Ulozit soubor na disketu ?", copies the transfer file to A:\ (the drive map's entry
// `a`): a missing entry is "Disketova jednotka neni pripojena !", a file larger than 0.9 x the free
// space of its file system "Nedostatecna kapacita diskety !". True when copied.
bool Disketa();
// Kopirovat without its dialog: copies the transfer file to `target`. Refused with "Vstupni a vystupni
// soubor se rovnaji !" when `target` is the transfer file itself, however it is spelled or reached
// (another case, a symlinked drive, a host path), and like every output (common/output_guard.h) when
// `target` lies among the system's data directories or is no regular file. True when copied.
bool Kopirovat(const std::string& target);

}  // namespace zorw
