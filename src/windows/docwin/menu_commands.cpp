// The commands of the main window that this library serves (dialogs/window_commands.h): movement
// documents, "Data" > "Obraty" and the first tool button.
#include "dialogs/window_commands.h"
#include "docwin/doc_window.h"

namespace zorw {
namespace {

const WindowCommand kDataObraty{"DataObraty", [](CommandHost& host) { RunDataObraty(host.window()); }};

}  // namespace
}  // namespace zorw
