#pragma once
// A window's command bars as Office hands them out: CommandBars (Item by
// name or position, also as its default member, as in CommandBars("Standard")),
// each CommandBar with its Name and Controls, and Controls with Count, Item
// and Add(Type, Id, Parameter, Before, Temporary). Add makes buttons only
// (Type 1, msoControlButton).
#include <memory>
#include <string>
#include <vector>

#include "standin/command_bar_button.h"
#include "standin/host_object.h"

namespace pravel::standin {

class CommandBar;

class CommandBarControls final : public HostObject {
 public:
  CommandBarControls(HostState& host, CommandBar& bar);

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  HRESULT Add(const DISPPARAMS& params, VARIANT* result);

  CommandBar& bar_;
};

class CommandBar final : public HostObject {
 public:
  CommandBar(HostState& host, std::string name);

  const std::string& Name() const { return name_; }
  // The buttons on the bar now, in order.
  const std::vector<CommandBarButton*>& Buttons() const { return onBar_; }
  // Every button the bar ever had, deleted ones too, in the order they came.
  std::vector<CommandBarButton*> Made() const;
  // A new button before position `before` (1 is the first; past the end is
  // at the end).
  CommandBarButton& AddButton(long before, bool temporary);
  // Takes a button off the bar; it then fails every call.
  void Remove(CommandBarButton& button);
  // Takes every button off, as its window closes.
  void RemoveAll();
  // References held outside on the bar, its Controls and every button it made.
  long AllReferences() const;

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  std::string name_;
  CommandBarControls controls_;
  std::vector<std::unique_ptr<CommandBarButton>> made_;
  std::vector<CommandBarButton*> onBar_;
};

class CommandBars final : public HostObject {
 public:
  explicit CommandBars(HostState& host);

  // The bar of that name ("Standard", "Formatting", "Menu Bar"), letter case ignored; null when none.
  CommandBar* Find(const std::string& name) const;
  const std::vector<std::unique_ptr<CommandBar>>& Bars() const { return bars_; }
  // References held outside on the collection and everything on its bars.
  long AllReferences() const;

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  std::vector<std::unique_ptr<CommandBar>> bars_;
};

}  // namespace pravel::standin
