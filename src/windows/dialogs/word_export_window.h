// The window side of the Word export: the save dialog of a format (filter, the source's directory and
// base name; the target gets the format's extension), the hourglass while a document is made, the
// progress strip and information window of the page export, and the offer to open the result.
#pragma once

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>
#include <string>

#include "render/graphic_pages.h"

class QWidget;

namespace zorw {

// The save dialog: the filter "Ext soubory|*.Ext", the start directory and file name (system paths);
// the chosen path, or nullopt when cancelled. Tests replace it.
using WordSaveChooser = std::function<std::optional<std::string>(
    QWidget* parent, const std::string& filter, const std::string& dir, const std::string& name)>;
WordSaveChooser& WordChooser();

// The target for a chosen path: its directory + its base name (a typed extension dropped) + "." + the
// extension text of `code`.
std::string WordTarget(const std::string& chosen, int code);

// Save as a format from a text (the editor's entries): the save dialog starts at `source`; then the
// target and work copy are written and the user may open the target. True when the target was made.
bool WordSaveTextAs(QWidget* parent, const std::string& text, const std::string& source, const QFont& font,
                    const QColor& color, int code);

// Report pages as pictures (the page windows' "  PDF"): the page files `page_file(from..to)` are
// checked, the save dialog starts at the report file, then the pages are saved with the progress strip
// and the information window, and the user may open the target. `show_page` gets each page and the
// gauge's percentage as it is inserted, and (from, 0) when all are in; `page_height` as for
// WordPagePicture. True when the target was made.
bool WordSavePagesAs(QWidget* parent, const std::string& report_file,
                     const std::function<std::string(int page)>& page_file, int from, int to, int code,
                     const std::function<void(int page, int percent)>& show_page = {}, int page_height = 0);

// The page windows' "  PDF": their pages Str1..Str2 as a PDF. With the pages' drawings (`paint`) the
// PDF is drawn at once, text as text, under an information window naming the file; otherwise the
// page pictures go through the word processor, the page shown in the Str1 box as it is inserted.
bool WordSavePagesAsPdf(QWidget* parent, const PagePicturesRequest& request);

}  // namespace zorw
