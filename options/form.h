#pragma once
// A form: a borderless child dialog window laid out in pixels at 96 DPI
// (scaled with the system's setting), with labels, bevels, pictures, a
// drop-down list, buttons and check boxes. Until a container places it, it
// lives hidden in a parking window of its own, so that it exists (and can own
// message boxes) from its creation on. Besides the first page's kinds there
// are number fields with up-down arrows, check lists and group boxes for the
// rules page.
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "shared/win/gdi.h"

namespace pravel {

enum class ControlKind { Label, Bevel, Image, ComboBox, Button, CheckBox, Edit, UpDown, CheckList, GroupBox };

inline constexpr int kNoTabStop = -1;

struct ControlLayout {
  const char* name;
  ControlKind kind;
  int left, top, width, height;
  // Labels, buttons, check boxes and group boxes: the text, "&" before the
  // access key. Images: the picture's resource name.
  const char* text;
  int tabOrder = kNoTabStop;
  // Labels: fixed size with word wrap (else one line). Images: a bitmap (else
  // an icon). Buttons: the form's default button. Check boxes: checked.
  // Edits: digits only.
  bool option = false;
  // Labels: the control their access key moves to (as a designer's
  // FocusControl). Up-downs: the edit they count in. Made before this one.
  const char* partner = nullptr;
};

struct FormLayout {
  const char* caption;
  int width, height;
  const char* fontName;
  int fontPoints;
  std::span<const ControlLayout> controls;
};

// What a form needs from the object that owns it.
class FormOwner {
 public:
  // Focus went to a control of the form from outside it, or left the form.
  virtual void FormFocusEntered() = 0;
  virtual void FormFocusLeft() = 0;

 protected:
  ~FormOwner() = default;
};

class Form {
 public:
  Form(const FormLayout& layout, FormOwner& owner);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  HWND Handle() const { return window_.Get(); }
  // The form whose window that is, or null.
  static Form* FromWindow(HWND window);
  // The control of that name from the layout.
  HWND Control(const char* name) const;
  // The text a window shows.
  static std::string TextOf(HWND window);
  // The form's size in pixels at the system's DPI.
  SIZE Size() const;

  // Moves the form into a container's window at pos (in that window's client
  // coordinates) and shows it; Park takes it back out and hides it.
  void Place(HWND parent, const RECT& pos);
  void Park();
  // Shows only the part of the form inside clip (both in the parent's client coordinates).
  void Clip(const RECT& pos, const RECT& clip);

  bool Contains(HWND window) const;
  // Focuses the first control in tab order, unless the focus is already inside.
  void FocusFirst();
  // The access-key characters of the form's buttons, check boxes and the
  // labels of other controls, lower case.
  std::vector<char> AccessKeys() const;
  // Tab would leave the form: forward from the last control in tab order, or
  // backward from the first.
  bool TabLeaves(bool backward) const;
  // Draws the form with its controls into dc at (0, 0), as it looks.
  void Print(HDC dc) const;

 protected:
  // A control made from its layout after those the form has; one that
  // takes part in the tab order comes from the form's layout.
  HWND AddControl(const ControlLayout& c);

  // WM_COMMAND from one of the form's controls.
  virtual void OnCommand(HWND control, int code) = 0;
  // WM_NOTIFY from one of them.
  virtual void OnNotify(const NMHDR&) {}
  // Shows a failure of an event handler, as the platform does.
  void ShowError(const std::exception& e) const;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(const FormLayout& layout);
  void FitText(HWND label, const char* text);
  static void FitSelectionField(HWND comboBox, int height);
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  std::vector<HWND> TabStops() const;

  FormOwner& owner_;
  int dpi_ = 96;
  SIZE size_{};
  GdiObject font_;
  std::vector<IconHandle> icons_;
  std::vector<GdiObject> bitmaps_;
  struct Entry {
    const char* name;
    ControlKind kind;
    HWND window;
    bool labelsAControl;
  };
  std::vector<Entry> controls_;
  WindowHandle parking_;
  // Destroyed before the parking window, which is its parent while parked,
  // and before the font and pictures its controls show.
  WindowHandle window_;
};

}  // namespace pravel
