// The page as its designer drew it: every control where the table puts it,
// with its text and access key, its kind, the font, the pictures, the tab
// order and the default button.
#include <gtest/gtest.h>
#include <windows.h>

#include "options/page_control.h"
#include "options/page_resources.h"
#include "tests/dialogs/window_driver.h"
#include "tests/options/page_fixture.h"

namespace pravel::test {
namespace {

// Checks the windows of a freshly created page against a table of names, classes, rectangles and
// texts. The fixture first gives the engine and the settings fixed contents; each test that needs
// a page then creates its own and questions its windows through Win32 messages and styles. The
// table drives the rectangle and font tests, while the others name the controls they look at.
// One-line labels are told apart by their style, because they may be wider than their row says.
bool IsOneLineLabel(HWND w) {
  return ClassOf(w) == "Static" && (GetWindowLongA(w, GWL_STYLE) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
}

// The width the control's text takes in the control's font.
int TextWidth(HWND w) {
  const std::string text = TextOf(w);
  HDC dc = GetDC(w);
  // A window's device context starts out with the system font, so the control's own font is
  // selected before measuring; otherwise the width would be that of other letters. The old font
  // goes back in before the context is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return extent.cx;
}

// The rectangle is in pixels at 96 DPI, relative to the form's client area, and goes through
// Scaled before it is compared: at 120 DPI a left of 8 is expected at 10.
struct Expected {
  const char* name;
  const char* windowClass;
  int left, top, width, height;
  // Found by this text; controls without one are found by their name.
  const char* text;
};

// The number of rows must equal the number of the form's child windows, so a control added to the
// page needs a row here. The "&" of an access key is part of the window's text and belongs in the
// row.
const Expected kControls[] = {
    {"Label1", "Static", 8, 8, 74, 13, "Default Archive"},
    {"Bevel1", "Static", 96, 13, 297, 9, nullptr},
    {"Image1", "Static", 8, 24, 32, 32, nullptr},
    {"Label2", "Static", 56, 24, 337, 41,
     "Choose which archive type should be used in compressing attachments. ZIP is the most frequently used "
     "archive type, but has poor compression."},
    {"Label4", "Static", 8, 128, 98, 13, "Sample Compression"},
    {"Bevel2", "Static", 120, 133, 273, 9, nullptr},
    {"Label5", "Static", 56, 144, 337, 57,
     "If you are unsure about which archive type to use, run the Compression Sampler Tool. This tool will "
     "automatically test each of your available archive types for best speed and best compression results."},
    {"Label6", "Static", 8, 232, 29, 13, "About"},
    {"Bevel3", "Static", 48, 237, 345, 9, nullptr},
    {"Image2", "Static", 8, 144, 32, 32, nullptr},
    {"Label8", "Static", 56, 71, 138, 13, "Compress Attachments Into:"},
    {"Label9", "Static", 136, 248, 256, 65,
     "Pravel Outlook Add-In is a free Pravel Gizmora allowing transparent compression of all outgoing "
     "attachments. Built using the RAD Pravel API. Full source code is installed in your setup location."},
    {"Image4", "Static", 6, 247, 117, 33, nullptr},
    {"ArchiveTypes", "ComboBox", 200, 64, 97, 21, nullptr},
    {"Button1", "Button", 304, 62, 89, 25, "&Settings..."},
    {"Button2", "Button", 224, 192, 169, 25, "&Run Compression Sampler"},
    {"Button4", "Button", 232, 312, 161, 25, "About &Outlook Add-In..."},
    {"Note", "Button", 56, 96, 337, 17, "&Include information on how to extract the created attachment file"},
};

class PageLayout : public testing::Test {
 protected:
  // With the note at "yes", opening a page stores nothing, so the settings stay as they are set
  // here.
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    SetSettings("ZIP", "yes");
  }
};

TEST_F(PageLayout, EveryControlIsAtItsRectangleWithItsText) {
  Page page;
  RECT form;
  GetClientRect(page.window, &form);
  EXPECT_EQ(form.right, Scaled(411));
  EXPECT_EQ(form.bottom, Scaled(376));
  EXPECT_EQ(TextOf(page.window), "ToolsOptionsPage");

  int children = 0;
  // Counts direct children only. A control that has no row shows up here, since the loop over the
  // table cannot notice it.
  for (HWND w = GetWindow(page.window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++children;
  EXPECT_EQ(children, static_cast<int>(std::size(kControls)));

  for (const Expected& c : kControls) {
    SCOPED_TRACE(c.name);
    // A row with a text is looked up by that text and must then prove to be the control of that
    // name. For a row without one both lookups are the same.
    HWND w = c.text ? page.Find(c.text) : page[c.name];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, page[c.name]);
    EXPECT_EQ(ClassOf(w), c.windowClass);
    // IsWindowVisible is also false for a child of a hidden parent, so a control has to be visible
    // only when the form is.
    EXPECT_TRUE(IsWindowVisible(w) || !IsWindowVisible(page.window));
    RECT r = RectInParent(w);
    EXPECT_EQ(r.left, Scaled(c.left));
    EXPECT_EQ(r.top, Scaled(c.top));
    EXPECT_EQ(r.bottom - r.top, Scaled(c.height));
    if (IsOneLineLabel(w)) {
      // Sized to its text: the designer's width, or wider where the font is.
      EXPECT_GE(r.right - r.left, Scaled(c.width));
      EXPECT_GE(r.right - r.left, TextWidth(w));
    } else {
      EXPECT_EQ(r.right - r.left, Scaled(c.width));
    }
  }
}

TEST_F(PageLayout, KindsOfControls) {
  Page page;
  auto style = [&](const char* name) { return GetWindowLongA(page[name], GWL_STYLE); };
  // Headings keep to one line; the three descriptions wrap inside their fixed size.
  for (const char* heading : {"Label1", "Label4", "Label6", "Label8"})
    EXPECT_EQ(style(heading) & SS_TYPEMASK, SS_LEFTNOWORDWRAP) << heading;
  for (const char* wrapped : {"Label2", "Label5", "Label9"}) EXPECT_EQ(style(wrapped) & SS_TYPEMASK, SS_LEFT) << wrapped;
  for (const char* bevel : {"Bevel1", "Bevel2", "Bevel3"}) EXPECT_EQ(style(bevel) & SS_TYPEMASK, SS_OWNERDRAW);
  // Pick only, no typing, in the engine's order.
  EXPECT_EQ(style("ArchiveTypes") & 3, CBS_DROPDOWNLIST);
  EXPECT_EQ(style("ArchiveTypes") & CBS_SORT, 0);
  EXPECT_EQ(style("Note") & BS_TYPEMASK, BS_AUTOCHECKBOX);
  // Button1 is left out because the default button has a type of its own, BS_DEFPUSHBUTTON, which
  // the tab order test checks.
  for (const char* button : {"Button2", "Button4"}) EXPECT_EQ(style(button) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(PageLayout, TahomaEightPointsEverywhere) {
  Page page;
  // The form, and every control that shows text (pictures and bevels show none).
  std::vector<HWND> windows{page.window};
  for (const Expected& c : kControls)
    if (c.text || std::string_view(c.name) == "ArchiveTypes") windows.push_back(page[c.name]);
  for (HWND w : windows) {
    SCOPED_TRACE(TextOf(w));
    auto font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA log{};
    GetObjectA(font, sizeof log, &log);
    EXPECT_STREQ(log.lfFaceName, "Tahoma");
    // A negative height asks for the height of the characters instead of the whole cell. At 96
    // DPI, 8 points are 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so -11 is expected.
    EXPECT_EQ(log.lfHeight, -MulDiv(8, Dpi(), 72));
    EXPECT_EQ(log.lfCharSet, ANSI_CHARSET);
  }
}

TEST_F(PageLayout, PicturesAtTheirSizes) {
  Page page;
  for (const char* name : {"Image1", "Image2"}) {
    SCOPED_TRACE(name);
    auto icon = reinterpret_cast<HICON>(SendMessageA(page[name], STM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates new bitmaps that the caller has to delete, whereas the icon from
    // STM_GETIMAGE is not the test's to destroy.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    // The mask is measured because every icon has one, while a monochrome icon has no colour
    // bitmap. Only the width is compared, as such an icon's mask is twice as high.
    EXPECT_EQ(mask.bmWidth, Scaled(32));
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  auto logo = reinterpret_cast<HBITMAP>(SendMessageA(page["Image4"], STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(logo, nullptr);
  BITMAP bitmap{};
  GetObjectA(logo, sizeof bitmap, &bitmap);
  // Unlike the icons, the logo's bitmap is expected at the same pixel size whatever the DPI.
  EXPECT_EQ(bitmap.bmWidth, 117);
  EXPECT_EQ(bitmap.bmHeight, 33);
}

TEST_F(PageLayout, TheToolboxBitmapIsSixteenByFifteenInSixteenColours) {
  // The null module means the running program, so the bitmap must be linked into it. A bitmap
  // resource has no file header and begins directly with the BITMAPINFOHEADER.
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(kToolboxBitmapId), RT_BITMAP);
  ASSERT_NE(resource, nullptr);
  auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, resource)));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, 16);
  EXPECT_EQ(header->biHeight, 15);
  EXPECT_EQ(header->biBitCount, 4);
}

TEST_F(PageLayout, TabOrderAndDefaultButton) {
  Page page;
  // The dialog manager's order: the list, Settings, the note switch, the sampler, About, round again.
  std::vector<std::string> order;
  HWND w = page["ArchiveTypes"];
  // Five tab stops and a sixth step that must land on the list again, which shows that the order
  // closes. The list is recognised by its id, because its text would be the selected type.
  for (int i = 0; i < 6; ++i) {
    order.push_back(GetDlgCtrlID(w) == GetDlgCtrlID(page["ArchiveTypes"]) ? "ArchiveTypes" : TextOf(w));
    w = GetNextDlgTabItem(page.window, w, FALSE);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ArchiveTypes", "&Settings...",
                                             "&Include information on how to extract the created attachment file",
                                             "&Run Compression Sampler", "About &Outlook Add-In...",
                                             "ArchiveTypes"}));
  // The high word says whether there is a default button and the low word holds its id; the
  // button's own style has to agree.
  LRESULT defId = SendMessageA(page.window, DM_GETDEFID, 0, 0);
  EXPECT_EQ(HIWORD(defId), DC_HASDEFID);
  EXPECT_EQ(static_cast<int>(LOWORD(defId)), GetDlgCtrlID(page["Button1"]));
  EXPECT_EQ(GetWindowLongA(page["Button1"], GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(PageLayout, DrawnWithSunkenRulesUnderTheHeadings) {
  Page page;
  auto view = ComPtr<IViewObject>::Query(page.control.Get());
  ASSERT_TRUE(view);
  RECT client;
  GetClientRect(page.window, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and one
  // compatible with it would have no colours to compare.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECTL bounds{0, 0, client.right, client.bottom};
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  for (const char* bevel : {"Bevel1", "Bevel2", "Bevel3"}) {
    SCOPED_TRACE(bevel);
    RECT r = RectInParent(page[bevel]);
    // Samples the middle column: a shadow row, a highlight row below it, and the plain face again
    // by the fourth row. For Bevel1 at 96 DPI that is x = (96 + 393) / 2 = 244 and the rows 13, 14
    // and 16.
    const int x = (r.left + r.right) / 2;
    EXPECT_EQ(GetPixel(dc, x, r.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, x, r.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, x, r.top + 3), GetSysColor(COLOR_BTNFACE));
  }
  // The logo is drawn too: its middle is not the page's background.
  RECT logo = RectInParent(page["Image4"]);
  EXPECT_NE(GetPixel(dc, (logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2), GetSysColor(COLOR_BTNFACE));
  // The bitmap has to leave the context first, since a selected bitmap cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
}  // namespace pravel::test
