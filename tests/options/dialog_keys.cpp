/*
 * Turns keys and text into SendInput events, which go to the window with the keyboard focus, and
 * runs the dialog's message loop to handle them. SendKeys and SendText only queue input, so the
 * caller must pump messages afterwards, as PressKeys does.
 */
#include "tests/options/dialog_keys.h"

#include <iterator>
#include <vector>

namespace pravel::test {
namespace {

INPUT Key(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  return input;
}

}  // namespace

void PumpDialog(standin::OptionsDialog& dialog) {
  const DWORD until = GetTickCount() + 150;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!dialog.PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    Sleep(5);
  } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

void SendKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(Key(key, 0));
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) inputs.push_back(Key(*k, KEYEVENTF_KEYUP));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendText(std::string_view text) {
  for (char c : text) {
    const SHORT key = VkKeyScanA(c);
    const WORD vk = LOBYTE(key);
    // Bit 0 of the high byte means Shift: on a US layout '@' becomes VK_SHIFT with '2'.
    if (HIBYTE(key) & 1)
      SendKeys({VK_SHIFT, vk});
    else
      SendKeys({vk});
  }
}

void PressKeys(standin::OptionsDialog& dialog, std::initializer_list<WORD> keys) {
  SendKeys(keys);
  PumpDialog(dialog);
}

}  // namespace pravel::test
