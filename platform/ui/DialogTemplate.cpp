/*
 * Keeps dialog templates in one map by id; registering copies the template in, and finding hands
 * out a pointer into the map.
 */
#include "platform/ui/DialogTemplate.h"

#include <map>

static std::map<UINT, DialogTemplate>& Registry() {
  static std::map<UINT, DialogTemplate> registry;
  return registry;
}

void RegisterDialogTemplate(const DialogTemplate& tmpl) { Registry()[tmpl.id] = tmpl; }

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : &it->second;
}
