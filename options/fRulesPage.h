#pragma once
// The "Pravel Rules" page of Outlook's options dialog: when a message is
// worth compressing (the minimum saving, the minimum size, the types never
// compressed, the recipients never sent an archive) and the space the add-in
// has saved. It shows the rules in force; every change of a rule is stored
// as the user's own the moment it is made, and a rule a policy fixes is
// shown disabled, as on the "Pravel" page.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "PvOutlook_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "options/page_form.h"
#include "shared/statistics.h"

namespace pravel {

// The form's layout: its components in creation order, and the line made
// when a policy fixes a rule.
extern const FormLayout kRulesPageLayout;
extern const ControlLayout kRulesPagePolicyLine;

// How the page shows the statistics: megabytes with two decimals, the share
// saved in percent with one ("0.0 %" before anything was merged).
std::string MegabytesText(uint64_t bytes);
std::string ShareSavedText(const statistics::Statistics& s);

class TRulesPage final : public PageForm, public PageInterfaces<IRulesPage, IID_IRulesPage> {
 public:
  TRulesPage(FormOwner& owner, IDispatch& control);

  // Shows the rules in force (the default where no layer holds a value of
  // its kind) and the statistics; writes nothing.
  void Initialize() override;
  bool FindInterface(REFIID iid, void** object) override { return FindPageInterface(iid, object); }
  static TRulesPage* FromWindow(HWND window);

  // A number field is stored whenever it holds a number, one beyond the
  // field's range as the range's end, which the field then shows; left
  // without a number, it shows the one in force again.
  void MinSavingChange(HWND sender);
  void MinSizeChange(HWND sender);
  void MinSavingExit(HWND sender);
  void MinSizeExit(HWND sender);
  void NeverTypesChange(HWND sender);
  // The field for more types, when left, shows the list as the send reads it.
  void MoreTypesExit(HWND sender);
  // The recipients' field is stored as the send reads it whenever it
  // changes, and shown so when left.
  void NeverToChange(HWND sender);
  void NeverToExit(HWND sender);
  void ResetClick(HWND sender);

  // The never list as the controls show it: the ticked ready types in their
  // order, then the extensions of the field for more as the send reads
  // them, each once.
  std::vector<std::string> NeverShown() const;

 private:
  void OnNotify(const NMHDR& header) override;
  // The number a field holds; one beyond `max` is put back as `max`, which
  // the field then shows. Nothing when it holds no number.
  std::optional<uint32_t> TypedNumber(HWND field, uint32_t max);
  void ShowNever(const std::vector<std::string>& never);
  void ShowStatistics();

  HWND MinSaving;
  HWND MinSavingUpDown;
  HWND MinSize;
  HWND MinSizeUpDown;
  HWND NeverTypes;
  HWND MoreTypes;
  HWND NeverTo;
  HWND Compressed;
  HWND LeftAsTheyCame;
  HWND MegabytesBefore;
  HWND MegabytesAfter;
  HWND ShareSaved;
  HWND Reset;
};

}  // namespace pravel
