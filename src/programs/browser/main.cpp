// The table browser Kvadra: shows a table handed over by ZorW (Kvadra.Kvd, a list file of tables, or
// "TABLE DEF Zobrazeni"), read-only. Its drive map is the one ZorW uses ($ZORW_DRIVES), or the map
// the hand-over file lies in.
#include <QApplication>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/browser_window.h"
#include "platform/drives.h"
#include "platform/text_codec.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"
#include "render/fonts.h"

namespace {

// ".../drives/c/A_Run/Work/Kvadra.Kvd" names its drive map ".../drives".
void TakeDriveMapFrom(const std::string& host_path) {
  const char* env = std::getenv("ZORW_DRIVES");
  if (env != nullptr && *env != 0) return;
  std::string lower = host_path;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const size_t at = lower.find("/c/a_run/");
  if (at != std::string::npos) zorw::SetDriveMapDir(host_path.substr(0, at));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  zorw::KeepWindowsOnScreen(app);
  zorw::QtMessagePort port;
  zorw::SetPort(&port);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (zorw::IsHostPath(argv[i])) TakeDriveMapFrom(argv[i]);
    args.push_back(zorw::Utf8ToCp1250Lossy(argv[i]));
  }
  int code = 1;
  try {
    code = zorw::RunKvadra(args);
  } catch (const zorw::ProgramEnded& ended) {
    code = ended.code();
  }
  zorw::SetPort(nullptr);
  return code;
}
