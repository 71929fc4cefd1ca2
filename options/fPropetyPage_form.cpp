// The form's layout, as its designer drew it: pixels at 96 DPI.
#include "options/fPropetyPage.h"
#include "options/page_resources.h"

namespace pravel {
namespace {

using K = ControlKind;
// A row's last field is one flag, read according to the control's kind: wrapping for a label, a
// bitmap for an image, the default for a button, the tick for a check box. These four names are
// all true and only say which meaning a row uses.
constexpr bool kWordWrap = true;
constexpr bool kBitmap = true;
constexpr bool kDefault = true;
constexpr bool kChecked = true;

// The page's constructor finds controls by these names, so a row and its lookup must be renamed
// together. Tab positions are given apart from the row order: Note is the last row but comes
// third, at 2, between Button1 and Button2. Note ends at 96 + 17 = 113, where the policy line
// starts; that line ends at 126, just above Label4 at 128, so the gap must stay free.
const ControlLayout kControls[] = {
    {"Label1", K::Label, 8, 8, 74, 13, "Default Archive"},
    {"Bevel1", K::Bevel, 96, 13, 297, 9, nullptr},
    {"Image1", K::Image, 8, 24, 32, 32, kImage1Picture},
    {"Label2", K::Label, 56, 24, 337, 41,
     "Choose which archive type should be used in compressing attachments. ZIP is the most frequently used "
     "archive type, but has poor compression.",
     kNoTabStop, kWordWrap},
    {"Label4", K::Label, 8, 128, 98, 13, "Sample Compression"},
    {"Bevel2", K::Bevel, 120, 133, 273, 9, nullptr},
    {"Label5", K::Label, 56, 144, 337, 57,
     "If you are unsure about which archive type to use, run the Compression Sampler Tool. This tool will "
     "automatically test each of your available archive types for best speed and best compression results.",
     kNoTabStop, kWordWrap},
    {"Label6", K::Label, 8, 232, 29, 13, "About"},
    {"Bevel3", K::Bevel, 48, 237, 345, 9, nullptr},
    {"Image2", K::Image, 8, 144, 32, 32, kImage2Picture},
    {"Label8", K::Label, 56, 71, 138, 13, "Compress Attachments Into:"},
    {"Label9", K::Label, 136, 248, 256, 65,
     "Pravel Outlook Add-In is a free Pravel Gizmora allowing transparent compression of all outgoing "
     "attachments. Built using the RAD Pravel API. Full source code is installed in your setup location.",
     kNoTabStop, kWordWrap},
    {"Image4", K::Image, 6, 247, 117, 33, kImage4Picture, kNoTabStop, kBitmap},
    {"ArchiveTypes", K::ComboBox, 200, 64, 97, 21, nullptr, 0},
    {"Button1", K::Button, 304, 62, 89, 25, "&Settings...", 1, kDefault},
    {"Button2", K::Button, 224, 192, 169, 25, "&Run Compression Sampler", 3},
    {"Button4", K::Button, 232, 312, 161, 25, "About &Outlook Add-In...", 4},
    {"Note", K::CheckBox, 56, 96, 337, 17, "&Include information on how to extract the created attachment file",
     2, kChecked},
};

}  // namespace

// The header's extern declaration gives this constant external linkage; without that include it
// would be private to this source, as kControls is.
const FormLayout kToolsOptionsPageLayout = {"ToolsOptionsPage", 411, 376, "Tahoma", 8, kControls};

// Under the note's switch, at the end of the archive's section.
const ControlLayout kToolsOptionsPagePolicyLine = {"Policy", ControlKind::Label, 56, 113, 337, 13, kPolicyLineText};

}  // namespace pravel
