// The commands of the main window that this library serves (dialogs/window_commands.h): the report
// windows of "Prehlady", the overview tables of "Tabulky" and "Data" > "Pocatecni stavy".
#include "dialogs/window_commands.h"
#include "stockwin/stock_commands.h"

namespace zorw {
namespace {

const WindowCommand kSesInv{"SesInv", [](CommandHost& host) { RunSesInv(host.window()); }};
const WindowCommand kSesReg{"SesReg", [](CommandHost& host) { RunSesReg(host.window()); }};
const WindowCommand kSesSklK{"SesSklK", [](CommandHost& host) { RunSesSklK(host.window()); }};
const WindowCommand kTabStavy{"TabStavy", [](CommandHost&) { RunOverview(Overview::Stavy); }};
const WindowCommand kTabObraty{"TabObraty", [](CommandHost&) { RunOverview(Overview::Obraty); }};
const WindowCommand kTabObratyOdDo{"TabObratyOdDo", [](CommandHost&) { RunOverview(Overview::ObratyOdDo); }};
const WindowCommand kTabStavyObraty{"TabStavyObraty",
                                    [](CommandHost&) { RunOverview(Overview::StavyObraty); }};
const WindowCommand kTabAktStavy{"TabAktStavy", [](CommandHost&) { RunOverview(Overview::AktStavy); }};
const WindowCommand kDataStavy{"DataStavy", [](CommandHost& host) { RunDataStavy(host.window()); }};

}  // namespace
}  // namespace zorw
