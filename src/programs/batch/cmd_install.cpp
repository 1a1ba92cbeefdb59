// zorw-batch install: the installer's "Instaluj" onto a drive of the drive map, with the organisation
// texts from options, else from the target's ZorInic.TXT, else the defaults.
#include <cctype>
#include <string>

#include "batch/batch.h"
#include "installer_core/install.h"
#include "installer_core/user_folders.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw::batch {
namespace {

int RunInstall(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string& drive = ctx.args[1];
  if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
    throw UsageError("DRIVE is one letter: " + drive);
  }
  // A drive that the map does not hold yet gets its directory, as for a new data disk.
  if (!DriveIsReady(drive[0])) {
    CreateDirectory(DriveMapDir());
    CreateDirectory(DriveMapDir() + "/" +
                    static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0]))));
  }
  InstallRequest request;
  request.source_dir = ctx.Path(ctx.args[0]);
  request.drive = drive[0];
  request.organisation = TargetOrganisation(drive[0]);
  if (ctx.Has("--company")) request.organisation.company = ctx.Text(ctx.Value("--company"));
  if (ctx.Has("--administration"))
    request.organisation.administration = ctx.Text(ctx.Value("--administration"));
  if (ctx.Has("--centre")) request.organisation.centre = ctx.Text(ctx.Value("--centre"));
  if (ctx.Has("--data-dir")) request.organisation.data_dir = ctx.Text(ctx.Value("--data-dir"));
  request.desktop_shortcut = !ctx.Has("--no-desktop");
  request.folders = UserShortcutFolders();
  const InstallOutcome outcome = Install(request, [](int) {});
  return outcome == InstallOutcome::kInstalled ? kExitOk : kExitFailed;
}

BatchCommand install_cmd{"install",
                         "install SOURCE-DIR DRIVE [--no-desktop] [--company TEXT] [--administration TEXT] "
                         "[--centre TEXT] [--data-dir DIR]",
                         {{"--no-desktop", false},
                          {"--company", true},
                          {"--administration", true},
                          {"--centre", true},
                          {"--data-dir", true}},
                         RunInstall};

}  // namespace
}  // namespace zorw::batch
