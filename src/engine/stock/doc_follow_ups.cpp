// Follow-up documents: the rules of GenPoh.Def, their numbering in the partner unit and the saving
// of a chain under one hold of the movement file's writer lock.
#include <cctype>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "tables/table_rows.h"

namespace zorw {

namespace {

constexpr int kMaxRules = 20;

}  // namespace

std::vector<FollowUpRule> ParseFollowUpRules(const std::string& text) {
  std::vector<FollowUpRule> rules;
  const std::vector<std::string> lines = SplitTextLines(text);
  for (size_t i = 1; i < lines.size() && static_cast<int>(rules.size()) < kMaxRules; ++i) {
    const std::string& line = lines[i];
    if (line.size() < 10) continue;
    FollowUpRule rule;
    rule.source_type = line.substr(0, 3);
    size_t p = 3;
    for (;;) {
      while (p < line.size() && line[p] == ' ') ++p;
      if (p + 3 > line.size()) break;
      FollowUpStep step;
      step.type = line.substr(p, 3);
      p += 3;
      while (p < line.size() && line[p] == ' ') ++p;
      if (p >= line.size()) break;
      const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line[p])));
      if (kind != 'O' && kind != 'P' && kind != 'S') break;
      step.kind = kind;
      ++p;
      rule.steps.push_back(step);
    }
    rules.push_back(rule);
  }
  return rules;
}

int TZorDokl::NavPoh() const {
  for (size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].source_type == header[kDocType].substr(0, 3)) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string TZorDokl::CisDoklNav() {
  const std::string path = held_.IsOpen() ? held_.Path() : MovementFileName(CurrentPeriod().period);
  // Documents of the partner unit in this document's month.
  const std::vector<std::string> lead{header[kDocYear], header[kDocMonth], header[kDocPartnerCompany],
                                      header[kDocPartnerAdministration], header[kDocPartnerCentre]};
  const std::string highest = HighestNumber(path, held_.IsOpen(), lead, "90000", "");
  return IntTextZ(TextToInt(highest) + 1, 5);
}

bool TZorDokl::UlozDoklNav(const std::string& target) {
  if (!changed && IsCurrentFile(target)) return true;
  const int rule_index = NavPoh();
  if (rule_index == 0 || (!follow_ups_chosen && !AskYesNo("Vytvorit nebo opravit navazujici doklady ?"))) {
    return UlozDokl(target);
  }
  const FollowUpRule& rule = rules[rule_index - 1];
  follow_ups.clear();

  // The whole chain is numbered and saved under one hold of the target's writer lock.
  const bool own_hold = !(held_.IsOpen() && SamePathText(held_.Path(), target));
  if (own_hold && !Hold(target)) return false;
  bool ok = true;
  const std::string first = CisDoklNav();
  // The own unit, the type and the partner unit of the source (header cells 2..9).
  const std::vector<std::string> saved(header.begin() + kDocCompany, header.begin() + kDocPartnerCentre + 1);
  constexpr int kSavedPartner = kDocPartnerCompany - kDocCompany;
  header[kDocFollowUp] = first;
  changed = true;
  ok = UlozDokl(target);
  const std::string source_ident = remembered;
  std::string number = first;
  for (size_t s = 0; ok && s < rule.steps.size(); ++s) {
    const FollowUpStep& step = rule.steps[s];
    header[kDocNumber] = number;
    header[kDocType] = step.type;
    if (step.kind == 'O') {
      for (int c = 0; c < 3; ++c) header[kDocCompany + c] = saved[kSavedPartner + c];
    } else if (step.kind == 'P') {
      for (int c = 0; c < 3; ++c) {
        header[kDocCompany + c] = saved[c];
        header[kDocPartnerCompany + c] = saved[kSavedPartner + c];
      }
    }
    // No rows of the source or of the documents before go with this save.
    remembered.clear();
    changed = true;
    ok = UlozDokl(target);
    if (!ok) break;
    follow_ups.push_back(number);
    const std::string next = CisDoklNav();
    header[kDocFollowUp] = s + 1 < rule.steps.size() ? next : "00000";
    remembered = Identification();
    changed = true;
    ok = UlozDokl(target);
    number = next;
  }
  for (size_t c = 0; c < saved.size(); ++c) header[kDocCompany + c] = saved[c];
  header[kDocFollowUp] = first;
  remembered = source_ident;
  changed = !ok;
  if (own_hold && !Release()) ok = false;
  return ok;
}

}  // namespace zorw
