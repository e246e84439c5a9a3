/*
 * Sorts a window width into a size class; a width of exactly 700 is regular.
 */
#include "ui/SizeClass.h"

namespace ostrel {

HorizontalSizeClass horizontalSizeClassForWidth(double width) {
  return width >= regularWidthThreshold ? HorizontalSizeClass::Regular
                                        : HorizontalSizeClass::Compact;
}

}  // namespace ostrel
