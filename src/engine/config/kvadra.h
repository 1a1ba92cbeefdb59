// Hand-over to the separate table browser Kvadra: the shown table's copy and Kvadra.Kvd, the rebased
// list file ZorWork.Kvd, and KvadraDiskP.Def naming the data disk in use.
#pragma once

#include <string>

namespace zorw {

// Copies the table to C:\A_Run\Work\Kvadra_Data.Cds (time stamp now), writes C:\A_Run\Work\Kvadra.Kvd
// (copy path, Def path, program key, title, "Zobrazeni") and starts {root}\QZorW\Programy\Kvadra.Exe
// with "C:\A_Run\Work\Kvadra.Kvd" without waiting. Nothing is started when the copy fails.
void ShowInKvadra(const std::string& table_path, const std::string& def_path, const std::string& program_key,
                  const std::string& title);

// Copies a list file line by line into C:\A_Run\Work\ZorWork.Kvd, putting the data-disk root in front
// of paths that begin with "\QZorW" (at the line start, after the first space, after the first "|").
// Nothing happens unless FileFound(path).
void RebaseKvdFile(const std::string& path);
// One line of RebaseKvdFile with the given root.
std::string RebaseKvdLine(const std::string& line, const std::string& root);

// C:\A_Run\PomSoub\KvadraDiskP.Def: one line holding the data-disk root; replaced at each show of
// the main window, deleted at a normal end.
void WriteKvadraDiskFile(const std::string& root);
void DeleteKvadraDiskFile();

}  // namespace zorw
