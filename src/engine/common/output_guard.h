// Where an operation may write a file it makes for the user (a listing, a report, a table, an export):
// never over the system's own data, never over one of its own inputs, never in the place of
// something that is not a file. Every output of the batch tool is checked here before anything is
// written; a refusal shows its message (WarnBox) and nothing is touched.
//
// Refused, in this order:
// - an output that is the same file as an input or as another output of the same operation: the same
//   existing file by device and inode (any spelling, drive entry, symbolic link or host path), or the
//   same canonical host path for a name not yet there ("Soubory se rovnaji !");
// - an output in a directory of the system's own files or below one: on every drive of the map and
//   under the data-disk root \QZorW\Data, \DefSoub, \Cisel, \PomSoub, \RidSoub, \KvdSoub, \Programy,
//   \Archiv and \Pelor\Cisel; in the local tree C:\A_Run\PomSoub, \PristPr, \Uzivatele and the local
//   application copy's Data, Cisel, PomSoub and Archiv. Directories are compared by device and inode,
//   never by their names' text. Only the operations that maintain these files (under their login and
//   locks) write there, and they do not come through this guard. \QZorW\Prevody is not among them:
//   the transfer file is copied there under other names ("Kopirovat"), and the files there are the
//   accounting's, not the stock's;
// - an output whose name holds something other than a regular file: a directory, a FIFO, a device or
//   a symbolic link (also one leading nowhere). Writers put a new file in the name's place, so a
//   device or a FIFO would become a plain file and a link would be replaced instead of followed.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// The directories of the system's own files (system paths) under the data-disk root `root` ("D:",
// "D:\Firma") and in the local tree.
std::vector<std::string> ProtectedDirs(const std::string& root);

// Checks `outputs` against `inputs` (system or host paths; empty entries are skipped) and the rules
// above, with the data-disk roots: every drive of the map, DataRoot() when it is set, and `extra_root`
// when not empty. True when every output may be written; false after the refusal's message.
bool OutputsAllowed(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                    const std::string& extra_root = "");

}  // namespace zorw
