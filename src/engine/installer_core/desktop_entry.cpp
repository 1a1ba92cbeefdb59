// Desktop entries: quoting of Exec arguments and string values, and the entry's text.
#include "installer_core/desktop_entry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorw {

namespace {

// Characters that force an Exec argument into double quotes.
constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped by a backslash inside the double quotes.
constexpr char kQuotedEscapes[] = "\"`$\\";

// The lead byte tells how many continuation bytes follow, and each adds six bits. C3 A9 gives 3,
// then 3 * 64 + 41 = 233, which is at least 0x80 and so accepted; C0 80 gives 0 and is refused as
// overlong.
bool ValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int more = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte would stand at i + more, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + more >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMin[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

bool HasControl(const std::string& text) {
  for (const char ch : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool Usable(const std::string& field) {
  return ValidUtf8(field) && !HasControl(field);
}

}  // namespace

// The first pass decides on the quotes, because they open before any character is written. Each
// character of kQuotedEscapes is also in kReserved, so whatever needs a backslash brings the
// quotes with it. An argument a$b% comes out as "a\$b%%".
std::string QuoteExecArgument(const std::string& argument) {
  // An empty argument must appear as a pair of quotes, or it would vanish from the command line.
  bool quote = argument.empty();
  for (const char ch : argument) {
    if (std::string_view(kReserved).find(ch) != std::string_view::npos) quote = true;
  }
  std::string out;
  if (quote) out += '"';
  for (const char ch : argument) {
    if (ch == '%') {
      out += "%%";
      continue;
    }
    if (quote && std::string_view(kQuotedEscapes).find(ch) != std::string_view::npos) out += '\\';
    out += ch;
  }
  if (quote) out += '"';
  return out;
}

std::string EscapeStringValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      out += "\\\\";
    } else if (i == 0 && value[i] == ' ') {
      out += "\\s";
    } else {
      out += value[i];
    }
  }
  return out;
}

std::optional<std::string> DesktopEntryText(const DesktopShortcut& shortcut) {
  for (const std::string* field :
       {&shortcut.name, &shortcut.program, &shortcut.argument, &shortcut.working_dir, &shortcut.drive_map}) {
    // A line break inside a field would start a new line of the entry, so all fields are checked
    // before any text is built.
    if (!Usable(*field)) return std::nullopt;
  }
  std::vector<std::string> words;
  if (!shortcut.drive_map.empty()) {
    std::string program = shortcut.program;
    if (program.find('=') != std::string::npos) {
      const std::string base = shortcut.working_dir + "/";
      // A prefix test: the program must lie below the working directory to be named relative to
      // it. With working directory /a=b/QZorW the program /a=b/QZorW/Programy/ZorW.Exe becomes
      // ./Programy/ZorW.Exe.
      if (program.rfind(base, 0) != 0) return std::nullopt;
      program = "./" + program.substr(base.size());
      if (program.find('=') != std::string::npos) return std::nullopt;
    }
    // An "=" inside the drive map path does no harm, since env splits the assignment at its first
    // "=".
    words = {"env", "ZORW_DRIVES=" + shortcut.drive_map, program, shortcut.argument};
  } else {
    words = {shortcut.program, shortcut.argument};
  }
  // The words are quoted first and the joined line is escaped as a string value afterwards, the
  // reverse of how a reader undoes them. One backslash in a path is thus written as four.
  std::string exec;
  for (const std::string& word : words) {
    if (!exec.empty()) exec += ' ';
    exec += QuoteExecArgument(word);
  }
  const std::string name = EscapeStringValue(shortcut.name);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" +
         name + "\nComment=" + name + "\nExec=" + EscapeStringValue(exec) +
         "\nPath=" + EscapeStringValue(shortcut.working_dir) +
         "\nTerminal=false\n"
         "Categories=Office;\n";
}

}  // namespace zorw
