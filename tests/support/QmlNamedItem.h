#pragma once

// QML source of `named(item, name)`, the first item at or below `item` whose objectName is
// `name` (null if none), to splice between the raw-string parts of a test's inline QML.
#define OSTREL_QML_NAMED_ITEM_FUNCTION                   \
  "\n"                                                   \
  "function named(item, name) {\n"                       \
  "  if (item.objectName === name) return item;\n"       \
  "  for (let i = 0; i < item.children.length; ++i) {\n" \
  "    const found = named(item.children[i], name);\n"   \
  "    if (found) return found;\n"                       \
  "  }\n"                                                \
  "  return null;\n"                                     \
  "}\n"
