// The framed report pages (`TRam`, "Sestava II"): a report file (Ses file) turned into one complete
// rich-text file per page, the table drawn with box-drawing characters (or spaces with frames off),
// the head lines fitted to the frame width, the page-top and page-bottom lines in their own fonts.
// Report text is escaped so that any text of the report reads back unchanged.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "reports/column_layout.h"
#include "reports/font_records.h"
#include "reports/print_settings.h"

namespace zorw {

// The frame character table: 40 entries, each an RTF Unicode escape ("\u9472?"), or a single space
// each when `frames` is off.
inline constexpr int kFrameCharCount = 40;
const std::array<std::string, kFrameCharCount>& FrameChars(bool frames);
// Positions in the table of the characters a page uses.
enum FrameChar : int {
  kFrameHorizontal = 0,
  kFrameVertical = 1,
  kFrameTopLeft = 2,
  kFrameTopRight = 3,
  kFrameBottomLeft = 4,
  kFrameBottomRight = 5,
  kFrameLeftTee = 6,
  kFrameRightTee = 7,
  kFrameTopTee = 8,
  kFrameBottomTee = 9,
  kFrameCross = 10,
};

// The maroon of the head lines (BGR).
inline constexpr ColorValue kHeadColor = 0x000080;

// What the table screen hands over before the pages are made.
struct RamPageInput {
  std::string report_file;  // the Ses file
  ColumnLayout layout;      // boundaries and inner widths (framed kind)
  int head_count = 1;       // header lines + page-top lines
  int heading_count = 1;    // column-heading lines
  std::vector<std::string> top_lines, bottom_lines;
  std::vector<RamFont0> top_ram, bottom_ram;  // one per line
  ReportFont output_font;
  bool frames = true;  // "Ramecky"
  // Lines read in percent while the report is read (the window's gauge); may be empty.
  std::function<void(int percent)> progress;
};

// "C:\A_Run\Sestavy\R_" + base + "_" + page (four digits) + ".Rtf"; base is the report file's name
// without path and extension.
std::string RamPageFile(const std::string& report_file, int page);
// "C:\A_Run\Work\R_" + base + ".Rtf".
std::string RamWorkFile(const std::string& report_file);

// Frame width: 2 + the sum of (inner width + 1).
int FrameWidth(const ColumnLayout& layout);

// Fits a head line to `width`: a longer line loses single spaces from runs of four, then three,
// then two spaces while it is too long; a shorter one gets the missing spaces inserted in its first
// run of five spaces (else four, else three), so that its right part ends at the right edge.
std::string FitHeadLine(const std::string& line, int width);

// A Windows-1250 text as RTF text: "\", "{" and "}" escaped, every character outside ASCII as
// "\uN?" (N the signed 16-bit code), control characters as spaces.
std::string RtfText(const std::string& cp1250);

// The RTF head of every page up to and including its "\viewkind" line: font table (the output font
// first, then the fonts of the page-top and page-bottom lines), colour table, the output font set.
std::string RamPageHead(const RamPageInput& in);

// One page from its collected lines (each already with two spaces appended).
std::string RenderRamPage(const RamPageInput& in, const std::vector<std::string>& lines);

// Makes the pages: deletes the pages of an earlier run, writes the work file (an empty document in
// the output font) and one file per page. Returns the page count; -1 when the report file does not
// exist (nothing is done), -2 when a file could not be written (after the message).
int GenerateRamPages(const RamPageInput& in);

// Deletes the work file and the page files 1, 2, ... up to the first missing one.
void DeleteRamPages(const std::string& report_file);

// Only "Courier New", "Consolas" and "Lucida Console" may be the output font. A family installed in
// the place of one of them (Liberation Mono or Cousine for Courier New, DejaVu Sans Mono for Lucida
// Console) counts as that font: the answer is the font's own name, "" for any other family.
std::string AcceptedOutputFont(const std::string& family);
inline bool IsOutputFontAccepted(const std::string& family) {
  return !AcceptedOutputFont(family).empty();
}
inline constexpr const char* kFixedFontOnly = "Pouzit lze pouze font se stejnou sirkou vsech znaku !";

}  // namespace zorw
