/*
 * Turns the browser's command line into a BrowserRequest listing the tables to show. A single .Kvd
 * argument is read as a file, either a hand-over of one table or a list of several; otherwise a
 * table, its Def and a closing keyword are expected. Paths from all three forms pass through
 * OnDataDisk, which adds the data disk read at the start. On failure the caller gets a message
 * instead of a request.
 */
#include "browser/browser_args.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// The length is compared first, because the subtraction would wrap around for a text shorter than
// the tail.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && UpperCz(text.substr(text.size() - tail.size())) == UpperCz(tail);
}

// Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole text is returned.
std::string FileNameOf(const std::string& path) {
  return path.substr(path.find_last_of("\\/") + 1);
}

// Blank lines are kept, since the hand-over form goes by line position: "a\r\n\r\nb" gives "a", ""
// and "b". A last line without a line feed counts too.
std::vector<std::string> LinesOf(const std::string& content) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : content) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A list line: words separated by spaces or "|"; the first word naming a .Cds is the table, the
// first naming a .Def its Def, the other words the title.
BrowserEntry ListEntry(const std::string& line, const std::string& root) {
  BrowserEntry entry;
  std::string title;
  std::string word;
  // Files the finished word and empties it; an empty word is skipped, so runs of separators add
  // nothing. A second .Cds or .Def in the line falls through to the title.
  const auto take = [&] {
    if (word.empty()) return;
    if (entry.table.empty() && EndsWithNoCase(word, ".Cds")) {
      entry.table = OnDataDisk(word, root);
    } else if (entry.def.empty() && EndsWithNoCase(word, ".Def")) {
      entry.def = OnDataDisk(word, root);
    } else {
      title += (title.empty() ? "" : " ") + word;
    }
    word.clear();
  };
  for (char ch : line) {
    if (ch == ' ' || ch == '|' || ch == '\t') {
      take();
    } else {
      word += ch;
    }
  }
  // The last word has no separator after it, so it is taken here.
  take();
  entry.title = title.empty() ? FileNameOf(entry.table) : title;
  return entry;
}

}  // namespace

// A missing or empty file gives "", and OnDataDisk then leaves paths as they are.
std::string ReadKvadraDisk() {
  const std::optional<std::string> content = ReadWholeFile(kKvadraDiskFile);
  if (!content) return "";
  const std::vector<std::string> lines = LinesOf(*content);
  return lines.empty() ? "" : Trim(lines[0]);
}

// With the root "D:", "\QZorW\a.Cds" becomes "D:\QZorW\a.Cds"; a path that already names its drive
// is unchanged.
std::string OnDataDisk(const std::string& path, const std::string& root) {
  if (UpperCz(path.substr(0, 6)) == "\\QZORW" && !root.empty()) return root + path;
  return path;
}

bool ParseBrowserArgs(const std::vector<std::string>& args, BrowserRequest* request, std::string* error) {
  // Filled locally and moved out at the end, so *request is untouched when the parse fails.
  BrowserRequest r;
  r.root = ReadKvadraDisk();
  if (args.size() == 1 && EndsWithNoCase(args[0], ".Kvd")) {
    const std::optional<std::string> content = ReadWholeFile(args[0]);
    if (!content) {
      *error = "Soubor:  " + args[0] + "\r\r     - nebyl nalezen nebo jej nelze cist !";
      return false;
    }
    const std::vector<std::string> lines = LinesOf(*content);
    // The keyword on the fifth line marks a hand-over; before it stand the table, the Def, the
    // program key and the title, in that order. Anything else is read as a list.
    if (lines.size() >= 5 && UpperCz(Trim(lines[4])) == "ZOBRAZENI") {
      r.form = BrowserRequest::Form::HandOver;
      r.program_key = Trim(lines[2]);
      r.tables.push_back(
          {OnDataDisk(Trim(lines[0]), r.root), OnDataDisk(Trim(lines[1]), r.root), Trim(lines[3])});
    } else {
      r.form = BrowserRequest::Form::List;
      for (const std::string& line : lines) {
        if (Trim(line).empty()) continue;
        BrowserEntry entry = ListEntry(line, r.root);
        // A line that names no .Cds is dropped; the file is refused only if no line names one.
        if (!entry.table.empty()) r.tables.push_back(std::move(entry));
      }
      if (r.tables.empty()) {
        *error = "Soubor:  " + args[0] + "\r\r     - neobsahuje zadnou tabulku (*.Cds) !";
        return false;
      }
    }
  } else if (args.size() == 3 && UpperCz(args[2]) == "ZOBRAZENI") {
    r.form = BrowserRequest::Form::Words;
    r.tables.push_back({OnDataDisk(args[0], r.root), OnDataDisk(args[1], r.root), FileNameOf(args[0])});
  } else if (args.size() > 3 && UpperCz(args.back()) == "ZOBRAZENI") {
    // More than three words before the closing keyword's end usually mean a path split at a space,
    // so the words are joined again to show what was received.
    std::string all;
    for (const std::string& a : args) all += (all.empty() ? "" : " ") + a;
    *error = "Parametr:  " + all +
             "\r\rTabulka a jeji Def se predavaji jako slova oddelena mezerou; cesta obsahujici mezeru "
             "takto predat nelze. Pouzijte predavaci soubor Kvadra.Kvd.";
    return false;
  } else {
    *error =
        "Prohlizec tabulek se spousti s parametrem:\r\r  predavaci soubor (Kvadra.Kvd),\r  seznam tabulek "
        "(*.Kvd),\r  nebo TABULKA DEF Zobrazeni";
    return false;
  }
  *request = std::move(r);
  return true;
}

}  // namespace zorw
