// The tool buttons' pictures, drawn at run time: documents, period, calendar, clock, help and exit.
#pragma once

#include <QIcon>
#include <string>

namespace zorw {

// The picture of a tool button by its handler name ("" is the help button).
QIcon ToolGlyph(const std::string& handler);

}  // namespace zorw
