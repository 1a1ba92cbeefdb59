/*
 * Case folding goes through one 256-entry table built at compile time: FoldText and SameFolded
 * both map byte by byte through FoldChar, so they agree on which names are equal. Name conversion
 * is delegated to the text codec, with a lossy fallback in one direction.
 */
#include "platform/internal/host_names.h"

#include <array>

#include "platform/text_codec.h"

namespace zorw::platform_detail {
namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  // š ś ť ž ź -> Š Ś Ť Ž Ź
  for (int c = 0x9A; c <= 0x9F; ++c) t[c] = static_cast<unsigned char>(c - 0x10);
  // The range loops above and below shift whole runs of codes, so this exception and the one for
  // 0xF7 must come after the loop that moved them.
  t[0x9B] = 0x9B;  // › is no letter
  t[0xB3] = 0xA3;  // ł
  t[0xB9] = 0xA5;  // ą
  t[0xBA] = 0xAA;  // ş
  t[0xBE] = 0xBC;  // ľ
  t[0xBF] = 0xAF;  // ż
  for (int c = 0xE0; c <= 0xFE; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  t[0xF7] = 0xF7;  // ÷ is no letter
  return t;
}
constexpr auto kFold = MakeFoldTable();

}  // namespace

char FoldChar(char c) {
  return static_cast<char>(kFold[static_cast<unsigned char>(c)]);
}

std::string FoldText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldChar(c);
  return out;
}

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

std::string HostName(std::string_view system_name) {
  return Cp1250ToUtf8(system_name);
}

std::string SystemName(std::string_view host_name) {
  // A host name with characters outside Windows-1250 still gets a system name, but that name may
  // not convert back to the same host name.
  if (auto converted = Utf8ToCp1250(host_name)) return *converted;
  return Utf8ToCp1250Lossy(host_name);
}

}  // namespace zorw::platform_detail
