// The commands of the main window that this library serves (dialogs/window_commands.h): month end and
// service: closing, period change, transfer, archiving, restores and the conversions of earlier data.
#include "dialogs/dialogs.h"
#include "dialogs/window_commands.h"
#include "monthwin/month_commands.h"

namespace zorw {
namespace {

const WindowCommand kUzavMes{
    "UzavMes", [](CommandHost& host) { RunUzavMes(host.window(), [&host] { host.RefreshLabels(); }); }};
const WindowCommand kNObdobi{"NObdobi", [](CommandHost& host) {
                               SharedDialogs().obd->Run();
                               host.RefreshLabels();
                             }};
const WindowCommand kUcto{"Ucto", [](CommandHost& host) { RunUcto(host.window()); }};
const WindowCommand kArchFile{"ArchFile", [](CommandHost&) { RunArchFile(); }};
const WindowCommand kObnovaDat{"ObnovaDat", [](CommandHost& host) { RunObnovaDat(host.window()); }};
const WindowCommand kObnovaDatPoslDokl{"ObnovaDatPoslDokl", [](CommandHost&) { RunObnovaDatPoslDokl(); }};
const WindowCommand kDosPrevStavy{"DosPrevStavy",
                                  [](CommandHost&) { RunDosConversion(DosConversion::Balances); }};
const WindowCommand kDosPrevObraty{"DosPrevObraty",
                                   [](CommandHost&) { RunDosConversion(DosConversion::Movements); }};
const WindowCommand kDosPrevCis{"DosPrevCis",
                                [](CommandHost&) { RunDosConversion(DosConversion::CodeLists); }};

}  // namespace
}  // namespace zorw
