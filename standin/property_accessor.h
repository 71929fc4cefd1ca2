#pragma once
// PropertyAccessor (Outlook 2007 and later) of an item, an attachment or a
// recipient: GetProperty(SchemaName) and SetProperty(SchemaName, Value) of
// MAPI properties named as Outlook names them,
//   http://schemas.microsoft.com/mapi/proptag/0x3712001F        (a tag)
//   http://schemas.microsoft.com/mapi/string/{GUID}/Name         (a named one)
// Each owner keeps its properties in a PropertyStore of its own.
#include <memory>
#include <string>

#include "shared/win/com_ptr.h"
#include "standin/item_dispatch.h"
#include "standin/item_state.h"

namespace pravel::standin {

// What Outlook answers for a property the owner lacks.
inline constexpr HRESULT kPropertyNotFound = static_cast<HRESULT>(0x8004010F);  // MAPI_E_NOT_FOUND

class PropertyStore {
 public:
  virtual ~PropertyStore() = default;
  // How the log and planned faults name the owner: an attachment's file
  // name, "item", "recipient 1".
  virtual std::string Owner() const = 0;
  // The value into `value` (empty on entry), or kPropertyNotFound.
  virtual HRESULT Get(const std::wstring& schemaName, VARIANT& value) const = 0;
  // Owners whose properties the stand-in keeps fixed refuse every write.
  virtual HRESULT Set(const std::wstring&, const VARIANT&) { return E_NOTIMPL; }
};

// Whether two schema names are the same; letter case is ignored, as Outlook
// ignores it in tags and GUIDs.
bool SameSchemaName(const std::wstring& name, const wchar_t* other);
// Whether `name` is a schema name of one of the two forms above, or of a
// numbered named property (".../mapi/id/{GUID}/0x8001001F").
bool IsSchemaName(const std::wstring& name);

class PropertyAccessorObject final : public ItemDispatch {
 public:
  static ComPtr<PropertyAccessorObject> Create(std::shared_ptr<ItemState> state, std::unique_ptr<PropertyStore> store);

 private:
  PropertyAccessorObject(std::shared_ptr<ItemState> state, std::unique_ptr<PropertyStore> store);
  ~PropertyAccessorObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  std::shared_ptr<ItemState> state_;
  std::unique_ptr<PropertyStore> store_;
};

}  // namespace pravel::standin
