/*
 * Copies a menu resource into the menu list's own form, turning the resource's disabled flag into
 * an enabled one.
 */
#include "platform/menuresource.h"

#include "platform/resources.h"

bool oLoadMenuResource(int16_t id, oMenu* menu) {
  const oMenuResource* resource = oGetMenu(id);
  if (!resource) return false;
  menu->id = id;
  menu->title = resource->title;
  menu->enabled = true;
  // Items from an earlier load would otherwise stay in front.
  menu->items.clear();
  for (const oMenuItem& r : resource->items) {
    oMenuEntry item;
    item.text = r.text;
    item.key = r.key;
    item.submenu = r.submenu;
    item.enabled = !r.disabled;
    item.separator = r.separator;
    menu->items.push_back(item);
  }
  return true;
}
