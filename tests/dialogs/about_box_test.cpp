// PravelAbout as the options page calls it: every text shown, readable, and
// the box closed by the keyboard as by the mouse.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "hostapi/OstrelAPI.h"
#include "tests/dialogs/window_driver.h"

namespace pravel::test {
namespace {

// What was read from the box while it was open, kept for checks after it has closed. Entry i of
// texts, rects and styles describes the same control; the button is kept apart in ok.
struct Shown {
  std::vector<std::string> texts;  // of the visible static controls, top to bottom
  std::vector<RECT> rects;         // theirs, in client coordinates
  std::vector<LONG> styles;
  RECT client{};
  RECT ok{};
  std::string face;
  int lineHeight = 0;
};

// Must run while the box is open, since all of it is read from live windows.
Shown Inspect(HWND box) {
  Shown shown;
  GetClientRect(box, &shown.client);
  for (HWND child : Children(box)) {
    RECT r;
    GetWindowRect(child, &r);
    // Treats the rectangle as two points and moves both from screen to client coordinates, to
    // compare them with the client area.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    if (ClassOf(child) == "Button") {
      shown.ok = r;
      continue;
    }
    shown.texts.push_back(WindowText(child));
    shown.rects.push_back(r);
    shown.styles.push_back(GetWindowLongA(child, GWL_STYLE));
  }
  // The font belongs to the box, so it is selected for measuring but not deleted here.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
  LOGFONTA logFont{};
  GetObjectA(font, sizeof logFont, &logFont);
  shown.face = logFont.lfFaceName;
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The old font has to be back in the device context before it is released.
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  shown.lineHeight = metrics.tmHeight;
  return shown;
}

// Shared edges count as inside, so a control may reach right up to the border.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// IntersectRect reports only a common area, so rectangles that merely touch do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b);
}

TEST(PravelAbout, ShowsAllFiveTextsInOrderWithoutOverlap) {
  const std::array<std::string, 5> texts{"Pravel Outlook Add-In", "Copyright (C) 2003 Tolvane Research Labs",
                                         "Designed and engineered at Tolvane Research Labs.",
                                         "http://www.tolvane.example/pravel/", "Version: 2.0.0.1"};
  Shown shown;
  // The driver has to be waiting before PravelAbout is called, because that call returns only once
  // the box is closed.
  WhenShown driver("About Pravel Outlook Add-In", [&](HWND box) {
    // Inspect comes before the click, which destroys the windows it reads.
    shown = Inspect(box);
    Click(box, IDOK);
  });
  EXPECT_EQ(PravelAbout(0, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str(),
                        texts[4].c_str()),
            1);
  ASSERT_TRUE(driver.Shown());
  // Title, version, copyright, credits, web address.
  EXPECT_EQ(shown.texts, (std::vector<std::string>{texts[0], texts[4], texts[1], texts[2], texts[3]}));
  for (size_t i = 0; i < shown.rects.size(); ++i) {
    SCOPED_TRACE(shown.texts[i]);
    EXPECT_TRUE(Inside(shown.rects[i], shown.client));
    // A control lower than one line of its font would cut the text off.
    EXPECT_GE(shown.rects[i].bottom - shown.rects[i].top, shown.lineHeight);
    EXPECT_FALSE(Overlap(shown.rects[i], shown.ok));
    if (i) {
      // Each text starts at or below the end of the one before, which proves both the order and
      // the absence of overlap.
      EXPECT_GE(shown.rects[i].top, shown.rects[i - 1].bottom);
    }
  }
  EXPECT_TRUE(Inside(shown.ok, shown.client));
  EXPECT_EQ(shown.face, "Tahoma");
}

TEST(PravelAbout, LongTextsWrapAmpersandsShowAndEscCloses) {
  // The text starts at 46 characters and grows by 39 at a time until it has at least 300, which
  // takes seven rounds and gives 319.
  std::string credits = "Designed & engineered at Tolvane Research Labs";
  while (credits.size() < 300) credits += ", with thanks to everyone who tested it";
  Shown shown;
  WhenShown driver("About Pravel", [&](HWND box) {
    shown = Inspect(box);
    PressKey(box, VK_ESCAPE);
  });
  EXPECT_EQ(PravelAbout(0, "Pravel", "(C) R&D", credits.c_str(), "", "Version: 1.0.0.0"), 1);
  ASSERT_TRUE(driver.Shown());
  // The search is for the exact text, with its single ampersand, so a control that got a doubled
  // one would not be found.
  const auto at = std::find(shown.texts.begin(), shown.texts.end(), credits);
  ASSERT_NE(at, shown.texts.end());
  const size_t i = static_cast<size_t>(at - shown.texts.begin());
  // At least three lines high: the long text must wrap and its control must grow with it, still
  // within the client area.
  EXPECT_GE(shown.rects[i].bottom - shown.rects[i].top, 3 * shown.lineHeight);
  EXPECT_TRUE(Inside(shown.rects[i], shown.client));
  // Without SS_NOPREFIX a static control drops an ampersand and underlines the character after it.
  for (LONG style : shown.styles) EXPECT_TRUE(style & SS_NOPREFIX);
}

TEST(PravelAbout, MissingTextsShowAnEmptyBox) {
  // Enter closes the box here, where the tests above use the mouse and Esc. All three ways return
  // 1.
  WhenShown driver("About", [](HWND box) { PressKey(box, VK_RETURN); });
  EXPECT_EQ(PravelAbout(0, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(driver.Shown());
}

}  // namespace
}  // namespace pravel::test
