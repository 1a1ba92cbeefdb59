// Between the rich-text model of the reader and writer and the editor's QTextDocument: paragraphs
// become blocks with their alignment, runs become fragments with bold, italic, underline, family and
// point size and colour (the colour table gets the automatic colour first, then each colour used);
// line breaks inside a paragraph are line separators.
#pragma once

#include <QFont>

#include "rtf/rtf_document.h"

class QTextDocument;

namespace zorw {

// Replaces the document's content. Runs in a font the table lacks show in `base`.
void FillTextDocument(const rtf::RtfDocument& source, QTextDocument& target, const QFont& base);
// The document as a rich-text model; font 0 of the table is `base`, other families follow as used.
rtf::RtfDocument FromTextDocument(const QTextDocument& source, const QFont& base);

}  // namespace zorw
