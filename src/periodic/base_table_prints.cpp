/*
 * Hands the periodic units to base_table_print for two forms, which differ in caption, action text
 * and report layout: ld/b2 for form 101-1 and ld/b3 for form QAN202-2.
 */
#include "annual/base_table_print.h"
#include "periodic/commands.h"

namespace vemo {

void vemoxsd1(Context& context) {
  base_table_print(context, {.caption = "法人基本情况基层表打印",
                             .background = "icon/grey.jpg",
                             .action = "打印101-1表",
                             .report = "ld/b2",
                             .units = kPeriodicUnits});
}

void vemoxsd(Context& context) {
  base_table_print(context, {.caption = "QAN202-2表基层表打印",
                             .background = "icon/grey.jpg",
                             .action = "打印QAN202-2表",
                             .report = "ld/b3",
                             .units = kPeriodicUnits});
}

}  // namespace vemo
