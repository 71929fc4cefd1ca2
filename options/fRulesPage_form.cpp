// The rules page's layout: pixels at 96 DPI, in the first page's manner.
#include "options/fRulesPage.h"

namespace pravel {
namespace {

using K = ControlKind;
// Goes in the option field of a label, after the tab order. It selects SS_LEFT and skips FitText,
// so the label keeps its laid-out size and longer text is cut off.
constexpr bool kWordWrap = true;
// The same field, read for an edit as ES_NUMBER. That blocks typed letters only: the field can
// still be empty or receive pasted text.
constexpr bool kDigits = true;

// Names are the keys Form::Control looks up, so each must be unique. An up-down has to follow its
// edit, because AddControl looks up the buddy at once; labels may precede their partner, which
// CreateControls resolves after all controls exist. Tab orders 0 to 5 set the focus order whatever
// the position here. An up-down starts where its edit ends: 160 + 41 = 201 for MinSaving.
const ControlLayout kControls[] = {
    {"Label1", K::Label, 8, 8, 94, 13, "When to Compress"},
    {"Bevel1", K::Bevel, 112, 13, 281, 9, nullptr},
    {"Label2", K::Label, 56, 24, 337, 28,
     "A message goes as it came when its attachments are too small to be worth it, or when their archive "
     "would save too little.",
     kNoTabStop, kWordWrap},
    {"Label3", K::Label, 56, 60, 85, 13, "Minimum &saving:", kNoTabStop, false, "MinSaving"},
    {"MinSaving", K::Edit, 160, 56, 41, 21, nullptr, 0, kDigits},
    {"MinSavingUpDown", K::UpDown, 201, 56, 16, 21, nullptr, kNoTabStop, false, "MinSaving"},
    {"Label4", K::Label, 224, 60, 12, 13, "%"},
    {"Label5", K::Label, 56, 88, 85, 13, "Minimum si&ze:", kNoTabStop, false, "MinSize"},
    {"MinSize", K::Edit, 160, 84, 65, 21, nullptr, 1, kDigits},
    {"MinSizeUpDown", K::UpDown, 225, 84, 16, 21, nullptr, kNoTabStop, false, "MinSize"},
    {"Label6", K::Label, 248, 88, 16, 13, "KB"},
    {"Label7", K::Label, 8, 120, 87, 13, "Never Compress"},
    {"Bevel2", K::Bevel, 104, 125, 289, 9, nullptr},
    {"Label8", K::Label, 56, 136, 145, 13, "&Types:", kNoTabStop, false, "NeverTypes"},
    {"NeverTypes", K::CheckList, 56, 152, 145, 73, nullptr, 2},
    {"Label9", K::Label, 216, 136, 177, 13, "&More types, separated by commas:", kNoTabStop, false, "MoreTypes"},
    {"MoreTypes", K::Edit, 216, 152, 177, 21, nullptr, 3},
    {"Label10", K::Label, 216, 180, 177, 45,
     "Attachments of these types stay on the message as they are, like archives of the chosen type.",
     kNoTabStop, kWordWrap},
    {"Label16", K::Label, 56, 232, 337, 13, "Never compress for these re&cipients:", kNoTabStop, false, "NeverTo"},
    {"NeverTo", K::Edit, 56, 248, 337, 21, nullptr, 4},
    {"SpaceSavedGroup", K::GroupBox, 8, 274, 385, 100, "Space saved"},
    {"Label11", K::Label, 24, 290, 150, 13, "Messages compressed:"},
    {"Compressed", K::Label, 184, 290, 97, 13, "0"},
    {"Label12", K::Label, 24, 306, 150, 13, "Messages left as they came:"},
    {"LeftAsTheyCame", K::Label, 184, 306, 97, 13, "0"},
    {"Label13", K::Label, 24, 322, 150, 13, "Megabytes before:"},
    {"MegabytesBefore", K::Label, 184, 322, 97, 13, "0.00"},
    {"Label14", K::Label, 24, 338, 150, 13, "Megabytes after:"},
    {"MegabytesAfter", K::Label, 184, 338, 97, 13, "0.00"},
    {"Label15", K::Label, 24, 354, 150, 13, "Share saved:"},
    {"ShareSaved", K::Label, 184, 354, 97, 13, "0.0 %"},
    {"Reset", K::Button, 296, 338, 81, 25, "&Reset", 5},
};

}  // namespace

// Sizes are scaled by DPI / 96, so at 144 DPI the width 411 becomes 617. The height leaves 2
// pixels below the group box, which ends at 274 + 100 = 374.
const FormLayout kRulesPageLayout = {"RulesPage", 411, 376, "Tahoma", 8, kControls};

// Under the minimum size, at the end of the section of when to compress.
const ControlLayout kRulesPagePolicyLine = {"Policy", ControlKind::Label, 56, 106, 337, 13, kPolicyLineText};

}  // namespace pravel
