#pragma once
// The options pages as ActiveX controls, the objects Outlook creates by the
// ProgIDs "PvOutlook.ToolsOptionsPage" and "PvOutlook.RulesPage": each owns
// one form (TToolsOptionsPage, TRulesPage), created with it and freed with
// it, and gives a container what it needs to place, activate, size, draw and
// tear the control down. Queries for anything but IUnknown are answered from
// the form's interfaces (PropertyPage, IToolsOptionsPage or IRulesPage) first.
#include <ole2.h>

#include "options/page_table.h"

namespace pravel {

// The misc status both controls are created with, and the one it reports (and
// the registration writes): the platform adds the flags of an inside-out
// control that is activated as soon as it is visible.
inline constexpr DWORD kPageMiscStatusAtCreation = OLEMISC_SIMPLEFRAME | OLEMISC_ACTSLIKELABEL;
inline constexpr DWORD kPageMiscStatus = kPageMiscStatusAtCreation | OLEMISC_RECOMPOSEONRESIZE |
                                         OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
static_assert(kPageMiscStatus == 0x32191);
// Each control's one verb, OLEIVERB_PRIMARY (0).
inline constexpr char kPageVerbName[] = "Properties";

// Creates the control of the page `pageClass` with its form, runs the form's
// initialization and returns the control's interface `iid` (E_NOINTERFACE
// frees it again). With an outer object the control is aggregated, and only
// IUnknown may be asked for (else CLASS_E_NOAGGREGATION, and nothing is
// created). Raises pravel::Error when the creation fails: the class factory
// shows it.
HRESULT CreatePageControl(const PageClass& pageClass, IUnknown* outer, REFIID iid, void** object);

}  // namespace pravel
