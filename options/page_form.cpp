/*
 * Keeps a page's controls and its settings in step. Control notifications reach OnCommand, which
 * runs the first matching handler; handlers save through Store. Two flags silence notifications
 * that the page itself causes.
 */
#include "options/page_form.h"

#include <utility>


namespace pravel {

// Remembers the earlier state, so an inner Loading that ends leaves an outer one in force.
PageForm::Loading::Loading(PageForm& page) : page_(page), was_(std::exchange(page.loading_, true)) {}

PageForm::Loading::~Loading() { page_.loading_ = was_; }

void PageForm::Show(HWND control, const std::string& text) {
  // Text put back as it was would move the caret of a field being typed in.
  if (TextOf(control) == text) return;
  Loading loading(*this);
  SetWindowTextA(control, text.c_str());
}

std::string PageForm::SelectedText(HWND comboBox) {
  const LRESULT index = SendMessageA(comboBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  LRESULT length = SendMessageA(comboBox, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  // CB_GETLBTEXT also writes a terminating null, hence one character more, trimmed below.
  std::string text(length + 1, '\0');
  length = SendMessageA(comboBox, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length == CB_ERR ? 0 : length);
  return text;
}

void PageForm::ShowPolicy(const settings::InForce& value, std::initializer_list<HWND> controls) {
  const bool fixed = value.SetByPolicy();
  for (HWND control : controls) EnableWindow(control, !fixed);
  if (fixed && !policyLineWindow_) policyLineWindow_ = AddControl(policyLine_);
}

void PageForm::Store(const settings::Value& value, const std::function<void()>& write) {
  if (settings::Read(value).SetByPolicy()) return;
  try {
    write();
  } catch (const RegistryError&) {
    // The message box takes the focus, and the resulting EN_KILLFOCUS would otherwise run the
    // handler again and repeat the failed write.
    const bool refusing = std::exchange(refusing_, true);
    MessageBoxA(Handle(), kRefusalText, kRefusalCaption, MB_OK | MB_ICONERROR);
    refusing_ = refusing;
  }
}

void PageForm::OnCommand(HWND control, int code) {
  if (loading_ || (refusing_ && code == EN_KILLFOCUS)) return;
  for (const Connection& c : events_) {
    if (c.control == control && c.code == code) {
      c.handler(control);
      return;
    }
  }
}

}  // namespace pravel
