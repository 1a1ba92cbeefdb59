// The three ways a report or a text leaves for the word processor, without windows: paste into a
// visible document (an OpenDocument text in the given font opened by the desktop's program, the text
// also on the clipboard), save as a format (the target and the Doc work copy), and report pages saved
// as pictures. The windows run the save dialog, the progress strip and the information window; every
// message goes through the message port. A QGuiApplication must exist.
#pragma once

#include <QColor>
#include <QFont>
#include <functional>
#include <string>

#include "render/word_document.h"

class QPagedPaintDevice;

namespace zorw {

// The visible document's file: "C:\A_Run\Work\" + the source's base name + ".Odt".
std::string WordVisibleFile(const std::string& source);

// Paste into a visible document: the text goes to the clipboard, then, when the opener is missing,
// kWordMissing and nothing else; otherwise the document (named after `source`) is written and handed
// to the opener, not waited for. True when it was started.
bool WordPasteText(const std::string& text, const std::string& source, const QFont& font, const QColor& color,
                   const WordPrograms& programs = WordPrograms::FromEnvironment());
// The same for a file: stops after FileFound's warning when it is missing.
bool WordPasteFile(const std::string& file, const QFont& font, const QColor& color,
                   const WordPrograms& programs = WordPrograms::FromEnvironment());

// Save as a format: a code that does nothing returns false at once. Otherwise the text goes to the
// clipboard; a missing program gives kWordMissing and nothing else (earlier files stay); then the
// target and its work copy (WordWorkCopy) are deleted, the target is written in the format and the
// work copy as Doc. A failed write
// is reported naming the file. True when the target exists afterwards.
bool WordSaveText(const std::string& text, const QFont& font, const QColor& color, int code,
                  const std::string& target, const WordPrograms& programs = WordPrograms::FromEnvironment());

// The page files from..to checked from `to` down; the first missing one is named by FileFound's
// warning and the result is false.
bool WordPageFilesFound(const std::function<std::string(int page)>& page_file, int from, int to);

// Report pages as pictures: pages from `to` down to `from` are read, each made as tall as the larger
// of 1.5 times its width and `page_height` (white below; never cut) and inserted at the start, so that they
// stand in page order; `progress` gets each page and (to - page) * 100 / (to + 1) before it is inserted, and
// (0, 100) once before the files are written. Then the target and the work copy are written as in
// WordSaveText. A page that cannot be read stops with FileFound's warning or the message
// "Sestavu nelze prevest do grafickeho formatu !". True when the target exists afterwards.
bool WordSavePages(const std::function<std::string(int page)>& page_file, int from, int to, int code,
                   const std::string& target, int page_height = 0,
                   const std::function<void(int page, int percent)>& progress = {},
                   const WordPrograms& programs = WordPrograms::FromEnvironment());

// Report pages drawn straight into a PDF file (the page windows' "  PDF" when they hold the pages'
// drawings): no word processor and no work copy; `paint` draws the pages onto an A4 PDF writer, text as
// text, and says whether it drew anything. An earlier target is deleted first; the file appears
// under its name only when complete. A failed write is reported naming the file. True when the
// target exists afterwards.
bool WordSaveDrawnPages(const std::function<bool(QPagedPaintDevice& device)>& paint,
                        const std::string& target);

// The offer after a save: when the target exists, "Byl vytvoren soubor: ...Ma byt zobrazen ?"; on yes
// the file is opened with the desktop's program; a failure shows "Pri pokusu o zobrazeni doslo k chybe."
// with the result code.
void WordOfferToOpen(const std::string& target);

// The page picture inserted for a page image: the image on white, its height the largest of 1.5 times
// its width, `page_height` (the page height of the table pages) and its own height.
QImage WordPagePicture(const QImage& page, int page_height = 0);

}  // namespace zorw
