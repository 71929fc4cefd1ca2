#pragma once
// The options pages, one row each, in the order of their tabs in Outlook's
// options dialog: all that tells one page from another. The server makes a
// class factory of each row, and the add-in adds each row's tab by the
// ProgID its factory registers. A new page is its form and one row here
// (and its coclass and interface in the type library).
#include <windows.h>

#include <memory>
#include <span>
#include <string>

#include "options/page_form.h"

namespace pravel {

struct PageClass {
  // Its coclass, whose name in the type library makes the ProgID.
  const CLSID* clsid;
  // Its own dual interface, which the form answers besides PropertyPage.
  const IID* iid;
  // The tab's title.
  const wchar_t* title;
  // Its form, for the control that owns it.
  std::unique_ptr<PageForm> (*makeForm)(FormOwner& owner, IDispatch& control);
};

std::span<const PageClass> OptionsPages();

// The ProgID that the page's class factory registers, as the type library in
// this module names the class.
std::wstring PageProgId(const PageClass& page);

}  // namespace pravel
