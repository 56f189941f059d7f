/*
 * Finds the handler entry for a message by walking static tables from the object's class up to the
 * root, whose empty table ends the chain.
 */
#include "platform/ui/MessageMap.h"

const MessageMap* CCmdTarget::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, int id) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr;
       map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
      if (entry->message != message) continue;
      // Code and id count only for WM_COMMAND; for other messages they are ignored.
      if (message == WM_COMMAND && (entry->code != code || entry->id != id)) continue;
      return entry;
    }
  }
  return nullptr;
}
