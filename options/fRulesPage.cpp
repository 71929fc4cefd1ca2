/*
 * Shows the send rules in force and the statistics, and stores each edit of a rule as it is made.
 * Initialize fills the controls under a Loading guard; afterwards the change handlers read a field
 * and hand the write to Store, while the exit handlers rewrite the field in its normal form. The
 * never rule is one setting spread over two controls, tick boxes for the ready extensions and a
 * text field for the rest: ShowNever splits it and NeverShown joins it again, so both must agree
 * on the row order.
 */
#include "options/fRulesPage.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "shared/never_to.h"
#include "shared/rule_list.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/win/com_error.h"

namespace pravel {
namespace {

// A list view keeps its tick box as a state image number: 0 for no box, 1 for clear, 2 for ticked.
bool Checked(HWND list, int index) {
  const UINT state = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
  return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// Clearing sets image 1, since 0 would take the box away. The change comes back through OnNotify,
// so callers hold a Loading guard.
void SetChecked(HWND list, int index, bool checked) {
  LVITEMA item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

// A field shows a list easier to read than as it is stored.
constexpr std::string_view kShownSeparator = ", ";

// The comparison heeds letter case, so the extension must be spelled as in the ready list.
bool IsReady(const std::string& extension) {
  return std::any_of(std::begin(rules::kReadyNever), std::end(rules::kReadyNever),
                     [&](const char* ready) { return extension == ready; });
}

}  // namespace

// Counts 1,048,576 bytes to the megabyte: 1,572,864 gives "1.50", and 5,000 gives "0.00".
std::string MegabytesText(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// 2,000 bytes merged and 1,500 sent give "25.0 %". Both counts become doubles before the
// subtraction, because unsigned numbers would wrap when more was sent than merged; 1,000 and 1,100
// give "-10.0 %".
std::string ShareSavedText(const statistics::Statistics& s) {
  if (s.bytesMerged == 0) return "0.0 %";
  const double share = (static_cast<double>(s.bytesMerged) - static_cast<double>(s.bytesSent)) * 100.0 /
                       static_cast<double>(s.bytesMerged);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", share);
  return text;
}

TRulesPage::TRulesPage(FormOwner& owner, IDispatch& control)
    : PageForm(kRulesPageLayout, kRulesPagePolicyLine, owner),
      PageInterfaces(control),
      MinSaving(Control("MinSaving")),
      MinSavingUpDown(Control("MinSavingUpDown")),
      MinSize(Control("MinSize")),
      MinSizeUpDown(Control("MinSizeUpDown")),
      NeverTypes(Control("NeverTypes")),
      MoreTypes(Control("MoreTypes")),
      NeverTo(Control("NeverTo")),
      Compressed(Control("Compressed")),
      LeftAsTheyCame(Control("LeftAsTheyCame")),
      MegabytesBefore(Control("MegabytesBefore")),
      MegabytesAfter(Control("MegabytesAfter")),
      ShareSaved(Control("ShareSaved")),
      Reset(Control("Reset")) {
  // NeverTypes is missing here because its ticks arrive as notifications, which OnNotify handles.
  Connect<TRulesPage>({{MinSaving, EN_CHANGE, &TRulesPage::MinSavingChange},
                       {MinSize, EN_CHANGE, &TRulesPage::MinSizeChange},
                       {MoreTypes, EN_CHANGE, &TRulesPage::NeverTypesChange},
                       {NeverTo, EN_CHANGE, &TRulesPage::NeverToChange},
                       {MinSaving, EN_KILLFOCUS, &TRulesPage::MinSavingExit},
                       {MinSize, EN_KILLFOCUS, &TRulesPage::MinSizeExit},
                       {MoreTypes, EN_KILLFOCUS, &TRulesPage::MoreTypesExit},
                       {NeverTo, EN_KILLFOCUS, &TRulesPage::NeverToExit},
                       {Reset, BN_CLICKED, &TRulesPage::ResetClick}});
}

TRulesPage* TRulesPage::FromWindow(HWND window) { return dynamic_cast<TRulesPage*>(Form::FromWindow(window)); }

void TRulesPage::Initialize() {
  const settings::InForce minSaving = settings::Read(settings::kMinSaving);
  const settings::InForce minSize = settings::Read(settings::kMinSize);
  const settings::InForce never = settings::Read(settings::kNever);
  const settings::InForce neverTo = settings::Read(settings::kNeverTo);
  // Filling the controls raises the same notifications as a user's edits; while the guard lives,
  // OnNotify drops those of the tick boxes.
  Loading loading(*this);
  ShowPolicy(minSaving, {MinSaving, MinSavingUpDown});
  ShowPolicy(minSize, {MinSize, MinSizeUpDown});
  ShowPolicy(never, {NeverTypes, MoreTypes});
  ShowPolicy(neverTo, {NeverTo});
  SendMessageA(MinSavingUpDown, UDM_SETRANGE32, 0, rules::kMaxMinSaving);
  SendMessageA(MinSizeUpDown, UDM_SETRANGE32, 0, static_cast<LPARAM>(rules::kMaxMinSize));
  SendMessageA(MinSaving, EM_LIMITTEXT, 2, 0);
  // Ten digits can exceed 32 bits, which is why TypedNumber compares with the maximum before it
  // narrows the number.
  SendMessageA(MinSize, EM_LIMITTEXT, 10, 0);
  SetWindowTextA(MinSaving, std::to_string(rules::MinSavingOf(minSaving)).c_str());
  SetWindowTextA(MinSize, std::to_string(rules::MinSizeOf(minSize)).c_str());

  // Emptied first, so that another call does not double the rows. Row i must stay entry i of
  // kReadyNever, as ShowNever and NeverShown use the index for both.
  SendMessageA(NeverTypes, LVM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (const char* ready : rules::kReadyNever) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index++;
    item.pszText = const_cast<char*>(ready);
    SendMessageA(NeverTypes, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  ShowNever(rules::NeverOf(never));
  Show(NeverTo, rules::JoinList(rules::NeverToOf(neverTo), kShownSeparator));
  ShowStatistics();
}

void TRulesPage::ShowNever(const std::vector<std::string>& never) {
  // MoreTypesExit calls this outside Initialize, so it needs a guard of its own.
  Loading loading(*this);
  for (int i = 0; i < static_cast<int>(std::size(rules::kReadyNever)); ++i)
    SetChecked(NeverTypes, i, std::find(never.begin(), never.end(), rules::kReadyNever[i]) != never.end());
  std::vector<std::string> more;
  std::copy_if(never.begin(), never.end(), std::back_inserter(more), [](const std::string& e) { return !IsReady(e); });
  Show(MoreTypes, rules::JoinList(more, kShownSeparator));
}

// Ticked extensions come first, then the typed ones in their order; one that is both ticked and
// typed enters once.
std::vector<std::string> TRulesPage::NeverShown() const {
  std::vector<std::string> never;
  auto add = [&](const std::string& extension) {
    if (std::find(never.begin(), never.end(), extension) == never.end()) never.push_back(extension);
  };
  for (int i = 0; i < static_cast<int>(std::size(rules::kReadyNever)); ++i)
    if (Checked(NeverTypes, i)) add(rules::kReadyNever[i]);
  for (const std::string& extension : rules::ParseNever(TextOf(MoreTypes))) add(extension);
  return never;
}

void TRulesPage::OnNotify(const NMHDR& header) {
  // The code is checked before the cast, since only some notifications carry an NMLISTVIEW.
  if (IsLoading() || header.hwndFrom != NeverTypes || header.code != LVN_ITEMCHANGED) return;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  // Only a tick set or cleared is a change of the rule, not a selection.
  if (!(change.uChanged & LVIF_STATE) || !((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK)) return;
  // A new item gets its first tick box without being ticked.
  if ((change.uOldState & LVIS_STATEIMAGEMASK) == 0) return;
  NeverTypesChange(NeverTypes);
}

// A number above the maximum is replaced in the field as well as in the result: with a maximum of
// 50, typing 75 shows and returns 50.
std::optional<uint32_t> TRulesPage::TypedNumber(HWND field, uint32_t max) {
  // Empty, as while the user types, the field stores nothing.
  auto n = rules::ParseDigits(TextOf(field));
  if (!n) return std::nullopt;
  if (*n > max) {
    const std::string text = std::to_string(max);
    Show(field, text);
    // Setting the text moves the caret to the start; this puts it back behind the last digit.
    SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
    return max;
  }
  return static_cast<uint32_t>(*n);
}

// Without a number nothing is written, so the earlier setting stays while the field is empty.
void TRulesPage::MinSavingChange(HWND) {
  const auto percent = TypedNumber(MinSaving, rules::kMaxMinSaving);
  if (percent) Store(settings::kMinSaving, [&] { rules::WriteMinSaving(static_cast<int>(*percent)); });
}

void TRulesPage::MinSizeChange(HWND) {
  const auto kilobytes = TypedNumber(MinSize, rules::kMaxMinSize);
  if (kilobytes) Store(settings::kMinSize, [&] { rules::WriteMinSize(*kilobytes); });
}

// A field left without a number shows the setting in force again.
void TRulesPage::MinSavingExit(HWND) {
  const auto percent = TypedNumber(MinSaving, rules::kMaxMinSaving);
  Show(MinSaving, std::to_string(percent ? static_cast<int>(*percent) : rules::MinSavingOf(settings::Read(settings::kMinSaving))));
}

void TRulesPage::MinSizeExit(HWND) {
  const auto kilobytes = TypedNumber(MinSize, rules::kMaxMinSize);
  Show(MinSize, std::to_string(kilobytes ? *kilobytes : rules::MinSizeOf(settings::Read(settings::kMinSize))));
}

// Writes the union of both controls, whichever of them changed; writing one alone would lose the
// other's extensions.
void TRulesPage::NeverTypesChange(HWND) {
  Store(settings::kNever, [&] { rules::WriteNever(NeverShown()); });
}

// A typed extension that has a tick box moves there: its row is ticked and it leaves the field.
void TRulesPage::MoreTypesExit(HWND) { ShowNever(NeverShown()); }

// Stores the parsed list but leaves the text alone, so typing is not disturbed; NeverToExit tidies
// it.
void TRulesPage::NeverToChange(HWND) {
  Store(settings::kNeverTo, [&] { rules::WriteNeverTo(rules::ParseNeverTo(TextOf(NeverTo))); });
}

void TRulesPage::NeverToExit(HWND) {
  Show(NeverTo, rules::JoinList(rules::ParseNeverTo(TextOf(NeverTo)), kShownSeparator));
}

void TRulesPage::ResetClick(HWND) {
  // The counters are the user's own, below HKEY_CURRENT_USER: no rights are asked for.
  const bool reset = statistics::Reset();
  // Refreshed before the error is raised, so the figures shown are the current ones even when the
  // reset failed.
  ShowStatistics();
  if (!reset) throw Error("The statistics could not be reset");
}

// All five figures come from a single read, so the share matches the megabytes beside it.
void TRulesPage::ShowStatistics() {
  const statistics::Statistics s = statistics::Read();
  SetWindowTextA(Compressed, std::to_string(s.compressed).c_str());
  SetWindowTextA(LeftAsTheyCame, std::to_string(s.leftAsTheyCame).c_str());
  SetWindowTextA(MegabytesBefore, MegabytesText(s.bytesMerged).c_str());
  SetWindowTextA(MegabytesAfter, MegabytesText(s.bytesSent).c_str());
  SetWindowTextA(ShareSaved, ShareSavedText(s).c_str());
}

}  // namespace pravel
